// The program the desktop entry and the installed "quillforge" start. A second launch only has to hand its
// arguments to the running instance; this does so without loading the full program and its GUI libraries, and
// otherwise replaces itself with the full program, which then claims the single-instance lock as usual.

#include "shell/single_instance/hand_over.hpp"
#include "shell/single_instance/socket_path.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

using namespace quillforge;

namespace {

bool handed_over(int argc, char** argv)
{
    auto socket_path = single_instance_socket_path(QF_APP_IDENTIFIER);
    if (!socket_path)
        return false;
    auto address = socket_address(*socket_path);
    if (!address)
        return false;
    auto handed = hand_over(*address, this_launch({ argv, argv + argc }));
    return handed && *handed == HandOver::Done;
}

}

int main(int argc, char** argv)
{
    if (handed_over(argc, argv))
        return 0;
    // Any failure here is left to the full program, which reports it.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto program = (self.parent_path() / QF_FULL_PROGRAM).lexically_normal();
    argv[0] = const_cast<char*>(program.c_str());
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}
