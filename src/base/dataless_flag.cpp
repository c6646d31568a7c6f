/*
 * On Apple platforms reads the file's flags with lstat, so a link itself is checked; elsewhere
 * always false.
 */
#include "base/dataless_flag.hpp"

#include <sys/stat.h>

namespace quillforge {

bool has_dataless_flag([[maybe_unused]] std::string const& path)
{
#ifdef __APPLE__
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && (st.st_flags & 0x40000000u) != 0;
#else
    return false;
#endif
}

}
