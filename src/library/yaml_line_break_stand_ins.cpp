#include "library/yaml_line_break_stand_ins.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillforge {

namespace {

struct StandIn {
    std::string_view line_break;
    // Private-use letters where the length allows (3 bytes); the 2-byte U+0085 takes two Latin letters.
    std::string_view first;
    std::string_view second;
};

constexpr std::array<StandIn, 3> stand_ins { {
    { "\xC2\x85", "\xC3\x80", "\xC3\x81" }, // U+0085 as U+00C0, U+00C1
    { "\xE2\x80\xA8", "\xEE\x80\x80", "\xEE\x80\x82" }, // U+2028 as U+E000, U+E002
    { "\xE2\x80\xA9", "\xEE\x80\x81", "\xEE\x80\x83" }, // U+2029 as U+E001, U+E003
} };

// In valid UTF-8 a lead byte is never a continuation byte, so a byte match is a character match.
StandIn const* line_break_at(std::string_view text, std::size_t position)
{
    // Every break in the table starts with one of these two bytes, so any other position is
    // rejected without a comparison.
    if (text[position] != '\xC2' && text[position] != '\xE2')
        return nullptr;
    for (auto const& s : stand_ins)
        if (text.substr(position, s.line_break.size()) == s.line_break)
            return &s;
    return nullptr;
}

[[noreturn]] void unlike_compositions()
{
    std::fputs("the two compositions of a front matter differ in shape\n", stderr);
    std::abort();
}

std::size_t utf8_length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

}

bool holds_yaml11_line_breaks(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (line_break_at(text, i))
            return true;
    return false;
}

std::string with_line_break_stand_ins(std::string_view text, LineBreakStandIns set)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (auto const* s = line_break_at(out, i)) {
            auto replacement = set == LineBreakStandIns::first ? s->first : s->second;
            // The replacement is as long as the break, so the text keeps its length and later
            // offsets stay the same.
            out.replace(i, replacement.size(), replacement);
            // Skips the rest of the replaced character.
            i += replacement.size() - 1;
        }
    }
    return out;
}

void restore_line_breaks(YamlDocument& first, YamlDocument const& second)
{
    // Both documents come from the same text with only letters swapped, so their shapes must
    // match, and any other case stops the process.
    if (first.nodes.size() != second.nodes.size())
        unlike_compositions();
    for (std::size_t n = 0; n < first.nodes.size(); ++n) {
        std::string& text = first.nodes[n].text;
        std::string const& other = second.nodes[n].text;
        if (text.size() != other.size())
            unlike_compositions();
        if (text == other)
            continue;
        for (std::size_t i = 0; i < text.size();) {
            // Characters are compared whole, by the length their lead byte gives, capped at the
            // text's end.
            std::size_t length = std::min(utf8_length(static_cast<unsigned char>(text[i])), text.size() - i);
            if (std::memcmp(text.data() + i, other.data() + i, length) != 0) {
                auto const* s = std::find_if(stand_ins.begin(), stand_ins.end(),
                    [&](StandIn const& candidate) { return std::string_view(text).substr(i, length) == candidate.first; });
                if (s == stand_ins.end())
                    unlike_compositions();
                text.replace(i, length, s->line_break);
            }
            i += length;
        }
    }
}

}
