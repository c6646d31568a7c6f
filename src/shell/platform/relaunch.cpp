/*
 * Reads this process's executable and command line from /proc, and can start that executable again
 * as a new process.
 */
#include "shell/platform/relaunch.hpp"

#include "base/process.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace quillforge {

Executable own_executable()
{
    Executable executable;
    std::error_code error;
    // The error-code overload keeps a failed read from throwing and leaves the path empty.
    executable.path = std::filesystem::read_symlink("/proc/self/exe", error);
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    // Each argument ends in a NUL, and a last piece without one is still taken: "app\0-x\0" gives
    // "app" and "-x".
    for (std::size_t start = 0; start < all.size();) {
        auto end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        executable.arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return executable;
}

void relaunch(Executable const& executable)
{
    auto arguments = executable.arguments;
    // With no arguments read, argv[0] becomes the executable path.
    if (arguments.empty())
        arguments.push_back(executable.path.string());
    if (auto started = spawn_process(executable.path, arguments); !started)
        std::fprintf(stderr, "unable to restart %s: %s\n", executable.path.c_str(), started.error().message.c_str());
}

}
