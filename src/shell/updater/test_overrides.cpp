#include "shell/updater/test_overrides.hpp"

#if QF_UPDATER_TEST_OVERRIDES

#include "base/error.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quillforge::updater {

// QF_TEST_UPDATE_FEED_URL replaces the feed, QF_TEST_UPDATER_PUBKEY the key (base64 of the .pub file), and the PEM
// file named by QF_TEST_UPDATER_EXTRA_ROOTS is trusted beside the built-in roots.
void apply_test_overrides(Json& updater_settings, std::string& roots)
{
    if (char const* feed = std::getenv("QF_TEST_UPDATE_FEED_URL"))
        updater_settings["endpoints"] = Json::array({ feed });
    if (char const* key = std::getenv("QF_TEST_UPDATER_PUBKEY"))
        updater_settings["pubkey"] = key;
    if (char const* path = std::getenv("QF_TEST_UPDATER_EXTRA_ROOTS")) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            fatal(std::string("cannot read the extra root certificates ") + path);
        roots += '\n';
        roots.append(std::istreambuf_iterator<char>(in), {});
    }
}

}

#else

namespace quillforge::updater {

void apply_test_overrides(Json&, std::string&) { }

}

#endif
