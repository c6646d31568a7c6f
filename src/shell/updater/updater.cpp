#include "shell/updater/updater.hpp"

#include "base/atomic_file.hpp"
#include "shell/updater/minisign.hpp"
#include "shell/updater/package.hpp"
#include "shell/updater/target.hpp"

#include <fmt/format.h>

namespace quillforge::updater {

namespace {

std::span<std::uint8_t const> bytes_of(std::string const& text)
{
    return { reinterpret_cast<std::uint8_t const*>(text.data()), text.size() };
}

}

Updater::Updater(UpdaterSettings settings, SemVer current_version, std::filesystem::path executable, std::string roots)
    : m_settings(std::move(settings))
    , m_current_version(std::move(current_version))
    , m_executable(std::move(executable))
    , m_get { std::move(roots) }
{
}

Result<Json> Updater::check()
{
    Error last_error;
    // The endpoints are tried in order; the first that answers decides.
    for (auto const& endpoint : m_settings.endpoints) {
        auto found = check_endpoint(endpoint);
        if (!found) {
            last_error = found.error();
            continue;
        }
        if (!*found)
            return Json(nullptr);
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
    if (!endpoint.starts_with("https://"))
        return fail(fmt::format("the update feed is not an https URL: {}", endpoint));
    ResponseHead head;
    std::string body;
    auto fetched = m_get(
        endpoint,
        [&](ResponseHead const& response) -> Result<void> {
            head = response;
            return {};
        },
        [&](std::string_view chunk) { body.append(chunk); });
    if (!fetched)
        return std::unexpected(fetched.error());
    return read_feed_response(head.status, body, m_current_version, current_target);
}

Result<void> Updater::download_and_install(std::uint64_t handle, ProgressSink const& progress)
{
    std::optional<FoundUpdate> update;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_updates.find(handle); it != m_updates.end())
            update = it->second;
    }
    if (!update)
        return fail(fmt::format("no update with the handle {}; check for updates again", handle));

    // Both are read before the download so that a broken signature costs no transfer.
    auto signature = parse_minisign_signature(update->package.signature);
    if (!signature)
        return std::unexpected(signature.error());
    auto package = download(update->package.url, progress);
    if (!package)
        return std::unexpected(package.error());
    if (auto verified = verify_minisign(m_settings.public_key, *signature, bytes_of(*package)); !verified)
        return verified;
    auto program = read_package_program(bytes_of(*package));
    if (!program)
        return std::unexpected(program.error());
    // The temporary file beside the executable is renamed over it, so a failure leaves the old program in place.
    return replace_file(m_executable, *program, 0755);
}

Result<std::string> Updater::download(std::string const& url, ProgressSink const& progress)
{
    std::string package;
    auto fetched = m_get(
        url,
        [&](ResponseHead const& head) -> Result<void> {
            if (head.status != 200)
                return fail(fmt::format("the update package download answered with HTTP status {}", head.status));
            progress({ { "event", "Started" },
                { "data", { { "contentLength", head.content_length ? Json(*head.content_length) : Json(nullptr) } } } });
            return {};
        },
        [&](std::string_view chunk) {
            package.append(chunk);
            progress({ { "event", "Progress" }, { "data", { { "chunkLength", chunk.size() } } } });
        });
    if (!fetched)
        return std::unexpected(fetched.error());
    progress({ { "event", "Finished" } });
    return package;
}

}
