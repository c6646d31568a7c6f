#include "library/access_check.hpp"

#include "base/fs.hpp"
#include "base/open_file.hpp"

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace quillforge {

namespace {

constexpr char const* missing_text = "Folder does not exist.";
constexpr char const* read_denied_text = "Read permission denied. On macOS, you may need to grant Full Disk Access in "
                                         "System Settings > Privacy & Security.";
constexpr char const* write_denied_text = "Write permission denied. On macOS, you may need to grant Full Disk Access "
                                          "in System Settings > Privacy & Security.";

bool can_list(std::string const& folder) { return fs::DirectoryReader::open(folder).has_value(); }

// The probe's name is predictable, so a name already taken (perhaps by a planted link) is never opened: another
// name is tried instead, and the file written is always one this call created.
bool can_write_test_file(std::string const& base_path)
{
    constexpr int attempts = 100;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string path = attempt == 0 ? base_path : base_path + "-" + std::to_string(attempt);
        auto file = fs::create_new_file(path, 0666);
        if (!file) {
            if (file.error().os_code == EEXIST)
                continue;
            return false;
        }
        bool written = fs::write_all(*file, "test").has_value();
        written = fs::close(std::move(*file)) && written;
        // The removal may fail; the answer stays what the write found.
        fs::remove_file(path);
        return written;
    }
    return false;
}

}

AccessCheckResult check_access(std::string const& folder, std::string const& timestamp)
{
    if (!fs::status(folder))
        return { .error = missing_text, .error_code = "ENOENT" };

    AccessCheckResult result;
    result.can_read = can_list(folder);
    if (!result.can_read) {
        result.error = read_denied_text;
        result.error_code = "EACCES";
    }

    std::string name = ".quillforge-access-test-" + timestamp;
    std::ranges::replace(name, ':', '-');
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    result.can_write = can_write_test_file(path + name);
    if (!result.can_write) {
        result.error = write_denied_text;
        result.error_code = "EACCES";
    }
    result.accessible = result.can_read && result.can_write;
    return result;
}

}
