#pragma once

#include "base/process.hpp"
#include "library/records.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace quillforge {

// Whether `folder` lies in iCloud Drive and how many of its items are not downloaded; all false and 0 without one.
ICloudStatus icloud_status_of(std::optional<std::string> const& folder);

// Asks the system to download every pending item of `folder`, one after the other.
class ICloudDownloader {
public:
    // `run` starts the tool, which is the system's; tests point it at a stand-in.
    explicit ICloudDownloader(ProcessRunner run, std::string tool_path = "/usr/bin/brctl")
        : m_run(std::move(run))
        , m_tool_path(std::move(tool_path))
    {
    }

    // Answers how many items were found and asked for, whatever each download's outcome.
    std::uint32_t download_pending(std::optional<std::string> const& folder) const;

private:
    void download(std::string const& path) const;

    ProcessRunner m_run;
    std::string m_tool_path;
};

}
