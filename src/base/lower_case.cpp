#include "base/lower_case.hpp"

#include "base/error.hpp"

#include <algorithm>
#include <unicode/ucasemap.h>

namespace quillforge {

namespace {

// Built once and then only read: ICU allows concurrent use of a const case map.
UCaseMap const* root_case_map()
{
    static UCaseMap const* map = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCaseMap* made = ucasemap_open("", 0, &status);
        if (U_FAILURE(status))
            fatal("cannot open the Unicode case map");
        return made;
    }();
    return map;
}

}

std::string to_lower_full(std::string_view utf8)
{
    // Most names are ASCII, whose full mapping is the plain one; sorting a large library lower-cases every name.
    if (std::ranges::all_of(utf8, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(utf8);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    // Most text keeps its length; when it grows, ICU reports the exact size and the second pass fits.
    std::string out(utf8.size() + utf8.size() / 2 + 4, '\0');
    for (int pass = 0; pass < 2; ++pass) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = ucasemap_utf8ToLower(root_case_map(), out.data(), static_cast<int32_t>(out.size()),
            utf8.data(), static_cast<int32_t>(utf8.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status))
            fatal("Unicode lower-casing failed");
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    fatal("Unicode lower-casing failed");
}

}
