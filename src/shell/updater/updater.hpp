#pragma once

#include "base/error.hpp"
#include "base/json.hpp"
#include "base/semver.hpp"
#include "base/url/url.hpp"
#include "shell/updater/found_update.hpp"
#include "shell/updater/settings.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

namespace quillforge::updater {

// One message of a download's progress channel: {"event":"Started","data":{"contentLength":n|null}},
// {"event":"Progress","data":{"chunkLength":n}} or {"event":"Finished"}.
using ProgressSink = std::function<void(Json const& message)>;

// What the updater takes in from a server before anything is verified; larger answers are refused.
struct UpdateLimits {
    std::size_t max_feed_bytes = std::size_t { 1 } << 20;
    std::size_t max_package_bytes = std::size_t { QF_UPDATE_MAX_PACKAGE_MIB } << 20;
};

// Reads the update feed and installs verified packages over the running program. Safe to use from several
// workers at once; each call blocks its worker until done.
class Updater {
public:
    // `executable` is the file an install replaces; `roots` the PEM roots the servers' certificates are checked
    // against: the built-in set, which only tests replace.
    Updater(UpdaterSettings settings, SemVer current_version, std::filesystem::path executable, std::string roots,
        UpdateLimits limits = {});

    // Null when no newer version is offered, else the update's metadata with a handle for download_and_install.
    Result<Json> check();

    // Downloads the update's package, verifies it against the configured key, then replaces the executable;
    // nothing on disk changes unless every step succeeds.
    Result<void> download_and_install(std::uint64_t handle, ProgressSink const& progress);

private:
    Result<std::optional<FoundUpdate>> check_endpoint(std::string const& endpoint);
    Result<std::string> download(std::string const& url, ProgressSink const& progress);
    // One GET of at most `max_bytes` (`what` names it in the refusal); `on_head` may refuse the response, which
    // ends the transfer with its error.
    Result<void> get(Url url, std::size_t max_bytes, std::string_view what,
        std::function<Result<void>(long status, std::optional<std::uint64_t> content_length)> const& on_head,
        std::function<void(std::string_view)> const& on_chunk);

    UpdaterSettings m_settings;
    SemVer m_current_version;
    std::filesystem::path m_executable;
    std::string m_roots;
    UpdateLimits m_limits;
    std::mutex m_mutex;
    std::map<std::uint64_t, FoundUpdate> m_updates;
    std::uint64_t m_next_handle = 1;
};

}
