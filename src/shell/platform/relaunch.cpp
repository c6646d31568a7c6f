#include "shell/platform/relaunch.hpp"

#include "base/error.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <spawn.h>

extern char** environ;

namespace quillforge {

Executable own_executable()
{
    Executable executable;
    std::error_code error;
    executable.path = std::filesystem::read_symlink("/proc/self/exe", error);
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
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
    std::vector<char*> argv;
    for (auto const& argument : executable.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    if (argv.empty())
        argv.push_back(const_cast<char*>(executable.path.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (int error = posix_spawn(&pid, executable.path.c_str(), nullptr, nullptr, argv.data(), environ); error != 0)
        std::fprintf(stderr, "unable to restart %s: %s\n", executable.path.c_str(), os_error(error).message.c_str());
}

}
