/*
 * Implements the updater. check asks each feed endpoint in turn, and a found update is stored
 * under a new numeric handle that download_and_install later takes. Installing copies the stored
 * update, parses its signature, downloads the package, verifies the package and the version in the
 * trusted comment, unpacks the program and replaces the executable. Feed and package transfers
 * both go through get, which caps the bytes taken and lets a head callback refuse the response.
 * m_mutex guards only the handle map and counter, so the network work runs outside it.
 */
#include "shell/updater/updater.hpp"

#include "base/atomic_file.hpp"
#include "base/http/http_get.hpp"
#include "shell/updater/https_url.hpp"
#include "shell/updater/minisign.hpp"
#include "shell/updater/package.hpp"
#include "shell/updater/target.hpp"

#include <fmt/format.h>

namespace quillforge::updater {

namespace {

// Views the string's bytes as unsigned bytes for the verifier and the unpacker.
std::span<std::uint8_t const> bytes_of(std::string const& text)
{
    return { reinterpret_cast<std::uint8_t const*>(text.data()), text.size() };
}

// The publisher's script writes "version:X.Y.Z" among the trusted comment's fields, which the signature covers,
// so an older signed package cannot be served as a newer one.
bool names_version(std::string_view trusted_comment, SemVer const& version)
{
    std::string wanted = "version:" + version.to_string();
    std::size_t start = 0;
    // Fields are split on spaces and tabs and compared whole. With version 1.2.0, "version:1.2.0"
    // matches but "version:1.2.0-rc" does not. Using `<=` lets the last field, which ends at the
    // text's end, be compared too.
    while (start <= trusted_comment.size()) {
        std::size_t end = trusted_comment.find_first_of(" \t", start);
        if (end == std::string_view::npos)
            end = trusted_comment.size();
        if (trusted_comment.substr(start, end - start) == wanted)
            return true;
        start = end + 1;
    }
    return false;
}

}

Updater::Updater(UpdaterSettings settings, SemVer current_version, std::filesystem::path executable, std::string roots,
    UpdateLimits limits)
    : m_settings(std::move(settings))
    , m_current_version(std::move(current_version))
    , m_executable(std::move(executable))
    , m_roots(std::move(roots))
    , m_limits(limits)
{
}

Result<Json> Updater::check()
{
    Error last_error;
    // The endpoints are tried in order; the first that answers decides.
    for (auto const& endpoint : m_settings.endpoints) {
        // An error moves on to the next endpoint and is kept, so when all endpoints fail the last
        // error is returned. An answer with no update means no newer version.
        auto found = check_endpoint(endpoint);
        if (!found) {
            last_error = found.error();
            continue;
        }
        if (!*found)
            return Json(nullptr);
        // The handle is taken and the update stored under the lock, so concurrent checks get
        // distinct handles counting from 1. The metadata is built before the update is moved into
        // the map.
        std::lock_guard lock(m_mutex);
        auto handle = m_next_handle++;
        auto metadata = update_metadata(handle, **found);
        m_updates.emplace(handle, std::move(**found));
        return metadata;
    }
    return std::unexpected(last_error);
}

Result<std::optional<FoundUpdate>> Updater::check_endpoint(std::string const& endpoint)
{
    auto url = TRY(parse_https_url(endpoint, "the update feed"));
    long status = 0;
    std::string body;
    TRY(get(
        std::move(url), m_limits.max_feed_bytes, "the update feed",
        [&](long response_status, std::optional<std::uint64_t>) -> Result<void> {
            status = response_status;
            return {};
        },
        [&](std::string_view chunk) { body.append(chunk); }));
    return read_feed_response(status, body, m_current_version, current_target);
}

Result<void> Updater::download_and_install(std::uint64_t handle, ProgressSink const& progress)
{
    std::optional<FoundUpdate> update;
    {
        // The update is copied out so that the lock is not held during the download.
        std::lock_guard lock(m_mutex);
        if (auto it = m_updates.find(handle); it != m_updates.end())
            update = it->second;
    }
    if (!update)
        return fail(fmt::format("no update with the handle {}; check for updates again", handle));

    // Both are read before the download so that a broken signature costs no transfer.
    auto signature = TRY(parse_minisign_signature(update->package.signature));
    auto package = TRY(download(update->package.url, progress));
    TRY(verify_minisign(m_settings.public_key, signature, bytes_of(package)));
    // This runs after verify_minisign, which checks the global signature over the trusted comment,
    // so the version read here is one the key signed.
    if (!names_version(signature.trusted_comment, update->feed.version))
        return fail(fmt::format("the update signature is not for version {}", update->feed.version.to_string()));
    auto program = TRY(read_package_program(bytes_of(package)));
    // The temporary file beside the executable is renamed over it, so a failure leaves the old program in place.
    return replace_file(m_executable, program, 0755);
}

Result<std::string> Updater::download(std::string const& url, ProgressSink const& progress)
{
    auto parsed = TRY(parse_https_url(url, "the update package URL"));
    std::string package;
    TRY(get(
        std::move(parsed), m_limits.max_package_bytes, "the update package",
        [&](long status, std::optional<std::uint64_t> content_length) -> Result<void> {
            // Refusing a non-200 response here stops the transfer before any body is taken or any
            // progress is sent.
            if (status != 200)
                return fail(fmt::format("the update package download answered with HTTP status {}", status));
            progress({ { "event", "Started" },
                { "data", { { "contentLength", content_length ? Json(*content_length) : Json(nullptr) } } } });
            return {};
        },
        [&](std::string_view chunk) {
            package.append(chunk);
            progress({ { "event", "Progress" }, { "data", { { "chunkLength", chunk.size() } } } });
        }));
    // Reached only when get succeeded, so a failed download sends no Finished event.
    progress({ { "event", "Finished" } });
    return package;
}

Result<void> Updater::get(Url url, std::size_t max_bytes, std::string_view what,
    std::function<Result<void>(long status, std::optional<std::uint64_t> content_length)> const& on_head,
    std::function<void(std::string_view)> const& on_chunk)
{
    // Holds the first reason a callback stopped the transfer; it is returned in place of whatever
    // http::get reports after the stop.
    std::optional<Error> refused;
    auto too_large = [&] { return Error { fmt::format("{} is larger than {} bytes", what, max_bytes) }; };
    std::size_t received = 0;
    http::GetRequest request {
        .url = std::move(url),
        .root_certificates = m_roots,
        .on_head = [&](http::ResponseHead const& head) {
            // An announced length says it before any byte arrives; the count below holds without one.
            if (head.status == 200 && head.content_length && *head.content_length > max_bytes) {
                refused = too_large();
                return http::Flow::Stop;
            }
            auto accepted = on_head(head.status, head.content_length);
            if (accepted)
                return http::Flow::Continue;
            refused = accepted.error();
            return http::Flow::Stop;
        },
        .on_body = [&](std::string_view chunk) {
            // Bytes are counted before they are forwarded, so on_chunk never sees bytes past the
            // cap. With a cap of 1048576 and chunks of 600000, the second chunk brings the count
            // to 1200000 and is dropped.
            received += chunk.size();
            if (received > max_bytes) {
                refused = too_large();
                return http::Flow::Stop;
            }
            on_chunk(chunk);
            return http::Flow::Continue;
        },
    };
    auto done = http::get(request);
    if (refused)
        return std::unexpected(*refused);
    if (!done)
        return fail(done.error().message());
    return {};
}

}
