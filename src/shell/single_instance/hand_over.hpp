#pragma once

#include "base/error.hpp"
#include "base/unique_fd.hpp"

#include <filesystem>
#include <string>
#include <sys/un.h>
#include <vector>

// The later process's side of the single-instance socket. Kept apart from the listener and free of GUI libraries,
// so that the launcher can hand a launch over without loading the program.
namespace quillforge {

// What a later start of the program hands to the running one.
struct SecondLaunch {
    std::vector<std::string> args; // as the later process received them, its program path first
    std::string cwd;
};

// This process's launch: `args` and its working folder, empty when that cannot be told (the running instance does
// not need it to take the links).
SecondLaunch this_launch(std::vector<std::string> args);

// The working directory and each argument, each followed by a NUL byte: neither can hold one.
std::string encode(SecondLaunch const& launch);

Result<sockaddr_un> socket_address(std::filesystem::path const& path);
Result<UniqueFd> unix_stream_socket();

enum class HandOver { Done, NobodyListening };

// Connects to the socket and sends the launch; NobodyListening when no process listens there.
Result<HandOver> hand_over(sockaddr_un const& address, SecondLaunch const& launch);

}
