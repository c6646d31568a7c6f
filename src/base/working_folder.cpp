/*
 * Asks getcwd for the working folder, doubling the buffer from PATH_MAX while it reports ERANGE,
 * and trims the result at its first NUL.
 */
#include "base/working_folder.hpp"

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace quillforge {

Result<std::string> working_folder()
{
    std::string folder(PATH_MAX, '\0');
    for (;;) {
        if (::getcwd(folder.data(), folder.size())) {
            folder.resize(folder.find('\0'));
            return folder;
        }
        if (errno != ERANGE)
            return last_os_error("getcwd");
        folder.resize(folder.size() * 2);
    }
}

}
