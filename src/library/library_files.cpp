#include "library/library_files.hpp"

#include "base/atomic_file.hpp"
#include "base/fs.hpp"

namespace quillforge {

bool path_exists(std::filesystem::path const& path) { return fs::status(path).has_value(); }

bool entry_exists(std::filesystem::path const& path) { return fs::link_status(path).has_value(); }

Result<void> remove_if_present(std::filesystem::path const& path)
{
    if (!path_exists(path))
        return {};
    return fs::remove_tree(path);
}

Result<void> write_library_file(std::filesystem::path const& path, std::string_view text)
{
    return replace_file(path, text, 0666, FinalLink::Refuse);
}

}
