/*
 * Turns errno into an Error carrying the system's text, the code and the call's name, and ends the
 * process on fatal failures after flushing the message.
 */
#include "base/error.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillforge {

Error os_error(int error_number, std::string_view os_call)
{
    return Error { std::string(std::strerror(error_number)) + " (os error " + std::to_string(error_number) + ")",
        os_call, error_number };
}

std::unexpected<Error> last_os_error(std::string_view os_call) { return std::unexpected(os_error(errno, os_call)); }

void fatal(std::string_view message)
{
    // %.*s prints the view by its length, since a string_view need not end in a null.
    std::fprintf(stderr, "quillforge: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

}
