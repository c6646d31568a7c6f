#include "library/download.hpp"

#include "base/http/http_get.hpp"
#include "base/http/reason_phrase.hpp"
#include "base/unicode.hpp"
#include "base/url/url.hpp"
#include "library/frontmatter.hpp"

#include <fmt/format.h>

namespace quillforge {

namespace {

constexpr std::string_view too_large = "Template file exceeds 1MB size limit";

// Why the transfer was ended early, if it was.
enum class Refusal { None, Status, TooLarge };

}

Result<ParsedTemplate> fetch_template_from_url(
    std::string_view text, std::string_view root_certificates, std::chrono::seconds deadline)
{
    auto url = TRY(parse_url(text));
    if (url.scheme() != "https" && url.scheme() != "http")
        return fail("Only http and https URLs are supported");

    long status = 0;
    Refusal refusal = Refusal::None;
    std::string body;
    http::GetRequest request { url, root_certificates };
    request.deadline = deadline;
    request.on_head = [&](http::ResponseHead const& head) {
        status = head.status;
        if (status < 200 || status > 299)
            refusal = Refusal::Status;
        else if (head.content_length && *head.content_length > template_size_limit)
            refusal = Refusal::TooLarge;
        else if (head.content_length)
            body.reserve(*head.content_length);
        return refusal == Refusal::None ? http::Flow::Continue : http::Flow::Stop;
    };
    request.on_body = [&](std::string_view piece) {
        // Checked before keeping the piece, so no more than the limit is ever held.
        if (body.size() + piece.size() > template_size_limit) {
            refusal = Refusal::TooLarge;
            return http::Flow::Stop;
        }
        body += piece;
        return http::Flow::Continue;
    };
    // The client's own limits hold too: 30 s to connect, and 60 s without a byte ends a stalled transfer; both
    // answer "error sending request for url (…)".
    auto outcome = http::get(request);
    if (!outcome && outcome.error().kind == http::FailureKind::Deadline)
        return fail(fmt::format("Template download did not finish within {} seconds", deadline.count()));
    if (!outcome)
        return fail(outcome.error().message());
    if (refusal == Refusal::Status)
        return fail(fmt::format("Failed to fetch template: {} {}", status, http::reason_phrase(status)));
    if (refusal == Refusal::TooLarge)
        return fail(std::string(too_large));

    auto decoded = decode_utf8_lossy(body);
    // Each replaced byte grows to three, so a body within the limit can decode past it.
    if (decoded.size() > template_size_limit)
        return fail(std::string(too_large));
    return parse_template_text(decoded);
}

}
