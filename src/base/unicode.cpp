/*
 * Reads, checks, trims and repairs UTF-8 text one code point at a time. decode_utf8_at is the
 * single decoder: the whitespace helpers, the validator and the lossy converter all advance by the
 * length it reports, so an invalid sequence is consumed as one unit everywhere. ASCII White_Space
 * is tested inline and every other code point through ICU's u_isUWhiteSpace. without_cut_character
 * lets a caller hold back an incomplete trailing sequence when text arrives in pieces, and
 * append_utf8 writes the encoded bytes of one code point.
 */
#include "base/unicode.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unicode/uchar.h>

namespace quillforge {

namespace {

// Continuation bytes have the bit pattern 10xxxxxx, 0x80 through 0xBF.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}

// Requires position < text.size(), since the lead byte is read without a bounds check. On failure,
// length counts the bytes inspected before the fault. For example, "\xE2\x82" at the end of the
// text gives U+FFFD with length 2. "\xE0\x80" gives length 1, because 0x80 is below the 0xA0 that
// E0 requires.
DecodedCodePoint decode_utf8_at(std::string_view text, std::size_t position)
{
    auto byte_at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte_at(position);
    if (lead < 0x80)
        return { lead, 1, true };

    // Well-formed sequences by the Unicode table of UTF-8 byte ranges: the second byte's range depends on the lead
    // byte, which excludes overlong forms, surrogates and code points past U+10FFFF.
    std::size_t length;
    // These bounds are narrowed only for the leads E0, ED, F0 and F4; every other lead accepts any
    // continuation byte as its second.
    unsigned char second_low = 0x80, second_high = 0xBF;
    char32_t code_point;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        if (lead == 0xE0)
            second_low = 0xA0;
        else if (lead == 0xED)
            second_high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        if (lead == 0xF0)
            second_low = 0x90;
        else if (lead == 0xF4)
            second_high = 0x8F;
    } else {
        // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF never start a sequence; C0 and C1 could only begin
        // overlong two-byte forms.
        return { replacement_character, 1, false };
    }

    for (std::size_t i = 1; i < length; ++i) {
        if (position + i >= text.size())
            return { replacement_character, i, false };
        unsigned char byte = byte_at(position + i);
        bool in_range = i == 1 ? byte >= second_low && byte <= second_high : is_continuation(byte);
        if (!in_range)
            return { replacement_character, i, false };
        // Each continuation byte adds six payload bits. For E2 82 AC the value goes 0x2, then
        // 0x82, then 0x20AC.
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    return { code_point, length, true };
}

bool is_white_space(char32_t code_point)
{
    // Tab, line feed, vertical tab, form feed and carriage return are 0x09 to 0x0D.
    if (code_point < 0x80)
        return code_point == ' ' || (code_point >= '\t' && code_point <= '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(code_point));
}

std::size_t skip_white_space(std::string_view text, std::size_t position)
{
    while (position < text.size()) {
        auto decoded = decode_utf8_at(text, position);
        // An invalid sequence ends the run, so skipping stops at the first malformed byte.
        if (!decoded.valid || !is_white_space(decoded.code_point))
            break;
        position += decoded.length;
    }
    return position;
}

std::string_view trim_white_space(std::string_view text)
{
    std::size_t begin = skip_white_space(text, 0);
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the start of the last character; at most three continuation bytes belong to one lead byte.
        std::size_t start = end - 1;
        // Capping the walk at four bytes keeps a long run of stray continuation bytes from being
        // stepped over; the decode below then rejects it.
        while (start > begin && end - start < 4 && is_continuation(static_cast<unsigned char>(text[start])))
            --start;
        auto decoded = decode_utf8_at(text, start);
        // The decoded character must end exactly at end. Otherwise start sits on a character that
        // does not reach it; for example, "a" followed by a stray 0x80 keeps the 0x80.
        if (!decoded.valid || start + decoded.length != end || !is_white_space(decoded.code_point))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

bool is_valid_utf8(std::string_view text)
{
    // The outer loop alternates fast ASCII scanning with one decoded sequence per non-ASCII lead
    // byte.
    for (std::size_t i = 0; i < text.size();) {
        // Prompts are mostly ASCII: 32 bytes at a time, then eight, while no byte has its high bit set.
        while (i + 32 <= text.size()) {
            std::uint64_t words[4];
            // memcpy loads the bytes whatever their alignment. The mask tests the high bit of all
            // eight bytes of each word at once.
            std::memcpy(words, text.data() + i, sizeof words);
            if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u)
                break;
            i += 32;
        }
        while (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (word & 0x8080808080808080u)
                break;
            i += 8;
        }
        if (i >= text.size())
            break;
        // This point is reached when a word held a high bit or fewer than eight bytes remain;
        // ASCII bytes are then stepped over singly.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        auto decoded = decode_utf8_at(text, i);
        // A sequence cut short by the end of the text also fails here.
        if (!decoded.valid)
            return false;
        i += decoded.length;
    }
    return true;
}

std::size_t without_cut_character(std::string_view text)
{
    // Only the last three bytes are examined, since a cut four-byte sequence has at most three of
    // its bytes present.
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
        auto byte = static_cast<unsigned char>(text[text.size() - back]);
        // If an ASCII byte is met first, the last character is not a cut sequence.
        if (byte < 0x80)
            break;
        if (byte >= 0xC0) {
            std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            // A text ending E2 82 finds the lead E2 (length 3) two bytes back, so the answer is
            // size - 2. A text ending in the whole sequence E2 82 AC finds E2 three bytes back; 3
            // is not greater than 3, so the full size is kept.
            return length > back ? text.size() - back : text.size();
        }
    }
    return text.size();
}

// Expects a code point up to U+10FFFF. The branch is chosen by how many payload bits the code
// point needs: 7, 11, 16 or 21.
void append_utf8(std::string& out, char32_t code_point)
{
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

std::string decode_utf8_lossy(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    // Valid bytes are copied in whole runs rather than re-encoded; run_start marks the first byte
    // not yet appended.
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        auto decoded = decode_utf8_at(bytes, i);
        if (decoded.valid) {
            i += decoded.length;
            continue;
        }
        out.append(bytes, run_start, i - run_start);
        append_utf8(out, replacement_character);
        // Skips exactly the bytes decode_utf8_at judged invalid (at least one), so each maximal
        // invalid prefix becomes one U+FFFD.
        i += decoded.length;
        run_start = i;
    }
    // Appends the trailing valid run, or the whole input when nothing was invalid.
    out.append(bytes, run_start, bytes.size() - run_start);
    return out;
}

}
