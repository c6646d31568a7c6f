/*
 * Reads the file's flags with lstat, so a link is checked, not its target.
 */
#include "base/dataless_flag.hpp"

#include <sys/stat.h>

namespace quillforge {

bool has_dataless_flag(std::string const& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && (st.st_flags & 0x40000000u) != 0;
}

}
