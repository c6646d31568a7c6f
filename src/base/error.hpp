#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace quillforge {

// The failure of an operation, carrying the text the user (or the page) sees.
struct Error {
    std::string message;
};

template<typename T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) { return std::unexpected(Error { std::move(message) }); }

// "No such file or directory (os error 2)": the one place where errno becomes text.
Error os_error(int error_number);

// Internal failures that ordinary input cannot cause end the process at once.
[[noreturn]] void fatal(std::string_view message);

}
