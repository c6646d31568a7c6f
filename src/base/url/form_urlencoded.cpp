/*
 * Splits application/x-www-form-urlencoded text into decoded name and value pairs, keeping their
 * order and any duplicates.
 */
#include "base/unicode.hpp"
#include "base/url/percent_encoding.hpp"
#include "base/url/url.hpp"

#include <algorithm>

namespace quillforge {

namespace {

std::string decode_form_text(std::string_view text)
{
    // Each '+' becomes a space before percent-decoding, so "%2B" still yields a literal plus.
    // Decoded bytes that are not UTF-8 become U+FFFD.
    std::string spaced(text);
    for (auto& c : spaced)
        if (c == '+')
            c = ' ';
    return decode_utf8_lossy(url::percent_decode(spaced));
}

}

std::vector<std::pair<std::string, std::string>> parse_form_urlencoded(std::string_view input)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    // The bound includes input.size(), so the part after the last '&' is read too. Empty
    // sequences, as in "a=1&&b", are skipped, and "b" without '=' gets an empty value.
    for (std::size_t start = 0; start <= input.size();) {
        auto amp = std::min(input.find('&', start), input.size());
        auto sequence = input.substr(start, amp - start);
        if (!sequence.empty()) {
            auto eq = sequence.find('=');
            auto name = sequence.substr(0, eq);
            auto value = eq == std::string_view::npos ? std::string_view() : sequence.substr(eq + 1);
            pairs.emplace_back(decode_form_text(name), decode_form_text(value));
        }
        start = amp + 1;
    }
    return pairs;
}

}
