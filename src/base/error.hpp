#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace quillforge {

// The failure of an operation, carrying the text the user (or the page) sees.
struct Error {
    std::string message;
    // For a failed OS call: its name ("openat") and errno, for callers that act on the cause. Never part of the
    // message.
    std::string_view os_call {};
    int os_code = 0;
};

template<typename T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) { return std::unexpected(Error { std::move(message) }); }

// Evaluates a Result; on failure the enclosing function returns its error, otherwise the expression yields the value
// (nothing for Result<void>); an lvalue given to it is moved from. A GNU statement expression, which g++ and clang
// both accept; __extension__ keeps -Wpedantic quiet about it.
#define TRY(expression)                                                                                                \
    __extension__({                                                                                                    \
        auto&& try_result_ = (expression);                                                                             \
        if (!try_result_) [[unlikely]]                                                                                 \
            return std::unexpected(std::move(try_result_).error());                                                    \
        std::move(try_result_).value();                                                                                \
    })

// "No such file or directory (os error 2)": the one place where errno becomes text.
Error os_error(int error_number, std::string_view os_call = {});

// The failure of the OS call just made, from errno.
std::unexpected<Error> last_os_error(std::string_view os_call);

// Internal failures that ordinary input cannot cause end the process at once.
[[noreturn]] void fatal(std::string_view message);

}
