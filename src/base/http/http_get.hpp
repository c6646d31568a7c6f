#pragma once

#include "base/url/url.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillforge::http {

// The final response's head, after any redirects.
struct ResponseHead {
    long status = 0;
    // The reason phrase as the server wrote it.
    std::string reason;
    // The Content-Length the server announced, if any.
    std::optional<std::uint64_t> content_length;
    // Where the response came from, without user information.
    std::string url;
};

// A callback's answer: go on with the transfer or end it here.
enum class Flow { Continue, Stop };

// One GET with a fresh client: HTTP/1.1, Accept "*/*", no User-Agent, no content decoding, proxies from the
// environment, user information of the URL sent as Basic authorization (and dropped when a redirect leaves the
// origin), certificates checked against `root_certificates` (PEM) alone.
struct GetRequest {
    Url url;
    std::string_view root_certificates;
    int max_redirects = 10;
    // A connection that cannot be made in time, or a transfer with no byte for `stall_timeout`, fails as a send error.
    std::chrono::seconds connect_timeout { 30 };
    std::chrono::seconds stall_timeout { 60 };
    // The whole chain, redirects included, ends within this or fails as a deadline failure.
    std::optional<std::chrono::milliseconds> deadline;
    // Called once, for the final response; Stop ends the transfer before its body.
    std::function<Flow(ResponseHead const&)> on_head;
    // Called for each piece of the body as it arrives; Stop ends the transfer at once.
    std::function<Flow(std::string_view)> on_body;
};

enum class FailureKind {
    Builder,  // the request could not be made at all
    Send,     // name resolution, connection, TLS, time limits, a malformed response head
    Redirect, // too many redirects, or a redirect to nowhere usable
    Body,     // the body broke off while it was received
    Deadline, // the request's deadline passed
};

struct Failure {
    FailureKind kind;
    // The URL concerned (for a redirect failure, the redirect's target), without user information.
    std::string url;
    // The transport's own words, for logs.
    std::string detail;

    // "error sending request for url (https://a.example/x)" and its kin.
    std::string message() const;
};

enum class Completion {
    Finished, // the body was received to its end
    Stopped,  // a callback said Stop
};

std::expected<Completion, Failure> get(GetRequest const& request);

}
