/*
 * Turns the host part of a URL into its serialised form. parse_host picks a path by the input's
 * shape. Bracketed input goes to the IPv6 parser and serialiser. Non-special hosts are only
 * checked for forbidden bytes and then percent-encoded. Any other host is percent-decoded,
 * converted by domain_to_ascii, and handed to the IPv4 parser when its last label looks numeric.
 */
#include "base/url/host.hpp"

#include "base/ascii.hpp"
#include "base/url/idna.hpp"
#include "base/url/percent_encoding.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace quillforge::url {

namespace {

constexpr std::string_view invalid_ipv4 = "invalid IPv4 address";
constexpr std::string_view invalid_ipv6 = "invalid IPv6 address";


// Always returns at least one part: "a." gives "a" plus an empty part, and "" gives one empty
// part.
std::vector<std::string_view> split_dots(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        auto dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return parts;
        start = dot + 1;
    }
}

// A number of an IPv4 address in decimal, octal (leading 0) or hex (0x); values past 2^32 saturate, which is
// enough to refuse them.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input)
{
    // An empty part is refused. "0x" with no digits reads as 0, and a lone "0" is decimal. Digits
    // at or above the radix fail, so "08" and "0xg" are refused.
    if (input.empty())
        return std::nullopt;
    int radix = 10;
    if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
        input.remove_prefix(2);
        radix = 16;
    } else if (input.size() >= 2 && input[0] == '0') {
        input.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : input) {
        int digit = hex_digit_value(c);
        if (digit < 0 || digit >= radix)
            return std::nullopt;
        // The cap at 2^40 keeps long inputs from overflowing while still exceeding any value a
        // part may hold.
        value = std::min<std::uint64_t>(value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit), std::uint64_t { 1 } << 40);
    }
    return value;
}

bool ends_in_a_number(std::string_view domain)
{
    auto parts = split_dots(domain);
    // One trailing dot is ignored, as in "1.2.3.4."; an empty domain has nothing to test.
    if (parts.back().empty()) {
        if (parts.size() == 1)
            return false;
        parts.pop_back();
    }
    auto last = parts.back();
    // A last label of plain digits counts even when too large, so the IPv4 parser refuses it
    // instead of it being kept as a domain.
    if (!last.empty() && std::ranges::all_of(last, is_ascii_digit))
        return true;
    // Otherwise the label counts only if it reads as an octal or hex number, as "0x7f" does.
    return parse_ipv4_number(last).has_value();
}

Result<std::string> parse_ipv4(std::string_view input)
{
    auto parts = split_dots(input);
    if (parts.back().empty() && parts.size() > 1)
        parts.pop_back();
    if (parts.size() > 4)
        return fail(std::string(invalid_ipv4));
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto number = parse_ipv4_number(part);
        if (!number)
            return fail(std::string(invalid_ipv4));
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > 255)
            return fail(std::string(invalid_ipv4));
    // The last number fills every byte the earlier ones left. It must be below 2^32 for one
    // number, 2^24 for two, 2^16 for three and 256 for four.
    if (numbers.back() >= (std::uint64_t { 1 } << (8 * (5 - numbers.size()))))
        return fail(std::string(invalid_ipv4));
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        address += numbers[i] << (8 * (3 - i));
    return fmt::format("{}.{}.{}.{}", address >> 24, (address >> 16) & 0xff, (address >> 8) & 0xff, address & 0xff);
}

std::optional<std::array<std::uint16_t, 8>> parse_ipv6_pieces(std::string_view input)
{
    std::array<std::uint16_t, 8> address {};
    std::size_t piece = 0;
    // compress holds the piece index where "::" stood; the pieces parsed after it are moved to the
    // end below.
    std::optional<std::size_t> compress;
    std::size_t p = 0;
    // at answers '\0' past the end, so lookahead needs no bounds checks; end tests the real
    // position.
    auto at = [&](std::size_t i) { return i < input.size() ? input[i] : '\0'; };
    auto end = [&] { return p >= input.size(); };
    // A leading colon must begin "::", which consumes both colons and leaves piece 0 as zero.
    if (at(p) == ':') {
        if (at(p + 1) != ':')
            return std::nullopt;
        p += 2;
        compress = ++piece;
    }
    while (!end()) {
        if (piece == 8)
            return std::nullopt;
        if (at(p) == ':') {
            if (compress)
                return std::nullopt;
            ++p;
            compress = ++piece;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        // At most four hex digits make one piece. A fifth digit is then neither '.', ':' nor the
        // end, and fails below.
        while (length < 4 && !end() && hex_digit_value(at(p)) >= 0) {
            value = value * 16 + static_cast<unsigned>(hex_digit_value(at(p)));
            ++p;
            ++length;
        }
        if (at(p) == '.' && !end()) {
            if (length == 0)
                return std::nullopt;
            // Rewinds over the digits just read so they are read again as the first decimal number
            // of an embedded IPv4 address, which needs two free pieces.
            p -= length;
            if (piece > 6)
                return std::nullopt;
            int numbers_seen = 0;
            while (!end()) {
                std::optional<unsigned> ipv4_piece;
                if (numbers_seen > 0) {
                    if (at(p) == '.' && numbers_seen < 4)
                        ++p;
                    else
                        return std::nullopt;
                }
                if (end() || !is_ascii_digit(at(p)))
                    return std::nullopt;
                while (!end() && is_ascii_digit(at(p))) {
                    unsigned number = static_cast<unsigned>(at(p) - '0');
                    // A number may not have a leading zero: "01" fails, while a lone "0" is
                    // allowed.
                    if (!ipv4_piece)
                        ipv4_piece = number;
                    else if (*ipv4_piece == 0)
                        return std::nullopt;
                    else
                        ipv4_piece = *ipv4_piece * 10 + number;
                    if (*ipv4_piece > 255)
                        return std::nullopt;
                    ++p;
                }
                // Two numbers fill one 16-bit piece, high byte first.
                address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + *ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4)
                    ++piece;
            }
            if (numbers_seen != 4)
                return std::nullopt;
            // The dotted part must end the address.
            break;
        }
        if (at(p) == ':' && !end()) {
            ++p;
            // A colon at the very end, as in "1:", fails. The second colon of "::" is met as a new
            // piece on the next turn.
            if (end())
                return std::nullopt;
        } else if (!end()) {
            return std::nullopt;
        }
        address[piece++] = static_cast<std::uint16_t>(value);
    }
    if (compress) {
        // "1::2" leaves piece 0 as 1, compress at 2 and piece 2 as 2. The single swap moves the 2
        // into piece 7, giving 1:0:0:0:0:0:0:2.
        auto swaps = piece - *compress;
        piece = 7;
        while (piece != 0 && swaps > 0) {
            std::swap(address[piece], address[*compress + swaps - 1]);
            --piece;
            --swaps;
        }
    } else if (piece != 8) {
        // Without "::", all eight pieces must have been written.
        return std::nullopt;
    }
    return address;
}

std::string serialize_ipv6(std::array<std::uint16_t, 8> const& address)
{
    // The first longest run of two or more zero pieces is written as "::".
    std::size_t best_start = 8;
    // Starting at 1 means a lone zero piece is never compressed; the strict > keeps the first of
    // equally long runs.
    std::size_t best_length = 1;
    for (std::size_t i = 0; i < 8;) {
        if (address[i] != 0) {
            ++i;
            continue;
        }
        auto j = i;
        while (j < 8 && address[j] == 0)
            ++j;
        if (j - i > best_length) {
            best_start = i;
            best_length = j - i;
        }
        i = j;
    }
    std::string out = "[";
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == best_start) {
            // Away from the start, the ':' after the previous piece is already written, so one
            // more gives "::". Seven zeros followed by 1 give "[::1]".
            out += i == 0 ? "::" : ":";
            i += best_length - 1;
            continue;
        }
        out += fmt::format("{:x}", address[i]);
        if (i != 7)
            out += ':';
    }
    out += ']';
    return out;
}

bool is_forbidden_host_byte(char c)
{
    // The explicit length keeps the leading NUL inside the set.
    return std::string_view("\0\t\n\r #/:<>?@[\\]^|", 17).find(c) != std::string_view::npos;
}

}

Result<std::string> parse_host(std::string_view input, bool opaque)
{
    if (input.starts_with('[')) {
        if (!input.ends_with(']'))
            return fail(std::string(invalid_ipv6));
        auto pieces = parse_ipv6_pieces(input.substr(1, input.size() - 2));
        if (!pieces)
            return fail(std::string(invalid_ipv6));
        return serialize_ipv6(*pieces);
    }
    if (opaque) {
        // Opaque hosts keep their text: only forbidden bytes are refused, and control and
        // non-ASCII bytes are percent-encoded.
        if (std::ranges::any_of(input, is_forbidden_host_byte))
            return fail("invalid domain character");
        std::string out;
        append_percent_encoded(out, input, EncodeSet::C0Control);
        return out;
    }
    // Percent-decoding comes first, so an escaped letter or dot counts as that character here.
    auto ascii = TRY(domain_to_ascii(percent_decode(input)));
    if (ends_in_a_number(ascii))
        return parse_ipv4(ascii);
    return ascii;
}

}
