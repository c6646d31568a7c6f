#pragma once

#include "base/error.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillforge::updater {

// The head of a response, before its body.
struct ResponseHead {
    long status = 0;
    std::optional<std::uint64_t> content_length;
};

// What the updater asks of the HTTP client: one GET of an https URL, certificates checked against `roots` (PEM).
// `on_head` may refuse the response (its error ends the transfer); `on_chunk` sees each piece of the body.
struct HttpsGet {
    std::string roots;

    Result<void> operator()(std::string const& url, std::function<Result<void>(ResponseHead const&)> const& on_head,
        std::function<void(std::string_view)> const& on_chunk) const;
};

}
