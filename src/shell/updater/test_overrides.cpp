#include "shell/updater/test_overrides.hpp"

#if QF_UPDATER_TEST_OVERRIDES

#include "base/environment.hpp"
#include "base/error.hpp"

#include <fstream>
#include <iterator>

namespace quillforge::updater {

// QF_TEST_UPDATE_FEED_URL replaces the feed, QF_TEST_UPDATER_PUBKEY the key (base64 of the .pub file), and the PEM
// file named by QF_TEST_UPDATER_EXTRA_ROOTS is trusted beside the built-in roots.
void apply_test_overrides(Json& updater_settings, std::string& roots)
{
    if (auto feed = environment_value("QF_TEST_UPDATE_FEED_URL"))
        updater_settings["endpoints"] = Json::array({ *feed });
    if (auto key = environment_value("QF_TEST_UPDATER_PUBKEY"))
        updater_settings["pubkey"] = *key;
    if (auto path = environment_value("QF_TEST_UPDATER_EXTRA_ROOTS")) {
        std::ifstream in(std::string(*path), std::ios::binary);
        if (!in)
            fatal("cannot read the extra root certificates " + std::string(*path));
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
