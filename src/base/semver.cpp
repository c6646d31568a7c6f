/*
 * Parses, prints and orders semantic versions. parse_semver peels off the build after the first
 * '+', then the pre-release after the first '-', and then reads three dot-separated numbers;
 * split_identifiers and parse_number check each piece. The ordering compares the three numbers,
 * then the pre-release identifiers one by one through compare_identifier, and ignores the build.
 */
#include "base/semver.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace quillforge {

namespace {

bool is_identifier_char(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_numeric(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// A numeric part: digits without a leading zero, fitting 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text)
{
    // "0" is accepted but "01" is not; from_chars fails on values above 2^64-1, so those are
    // refused too.
    if (!is_numeric(text) || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::vector<std::string>> split_identifiers(std::string_view text, bool numeric_without_leading_zero)
{
    std::vector<std::string> parts;
    while (true) {
        auto dot = text.find('.');
        auto part = text.substr(0, dot);
        // Empty parts are refused, so "1.2.3-" and "1.2.3-rc..1" fail.
        if (part.empty() || !std::ranges::all_of(part, is_identifier_char))
            return std::nullopt;
        // Only the pre-release applies the leading-zero rule: build "001" passes while pre-release
        // "001" fails, and "0a" passes in both because it is not numeric.
        if (numeric_without_leading_zero && is_numeric(part) && !parse_number(part))
            return std::nullopt;
        parts.emplace_back(part);
        if (dot == std::string_view::npos)
            return parts;
        text.remove_prefix(dot + 1);
    }
}

std::strong_ordering compare_identifier(std::string const& a, std::string const& b)
{
    bool a_numeric = is_numeric(a);
    bool b_numeric = is_numeric(b);
    if (a_numeric && b_numeric)
        return a.size() != b.size() ? a.size() <=> b.size() : a.compare(b) <=> 0;
    if (a_numeric != b_numeric)
        return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

}

std::string SemVer::to_string() const
{
    auto text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    for (std::size_t i = 0; i < pre_release.size(); ++i)
        text += (i == 0 ? "-" : ".") + pre_release[i];
    if (!build.empty())
        text += "+" + build;
    return text;
}

std::strong_ordering operator<=>(SemVer const& a, SemVer const& b)
{
    if (auto order = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); order != 0)
        return order;
    // A pre-release comes before its release.
    if (a.pre_release.empty() != b.pre_release.empty())
        return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    for (std::size_t i = 0; i < std::min(a.pre_release.size(), b.pre_release.size()); ++i)
        if (auto order = compare_identifier(a.pre_release[i], b.pre_release[i]); order != 0)
            return order;
    // When the shared identifiers are equal, more identifiers is greater: 1.0.0-alpha <
    // 1.0.0-alpha.1.
    return a.pre_release.size() <=> b.pre_release.size();
}

std::optional<SemVer> parse_semver(std::string_view text)
{
    if (text.starts_with('v'))
        text.remove_prefix(1);
    SemVer version;
    // The build is split off first, so a '-' inside the build is never taken as the start of a
    // pre-release.
    if (auto plus = text.find('+'); plus != std::string_view::npos) {
        auto build = text.substr(plus + 1);
        if (!split_identifiers(build, false))
            return std::nullopt;
        version.build = std::string(build);
        text = text.substr(0, plus);
    }
    // Identifiers may themselves contain '-': "1.2.3-rc-1" gives the single pre-release identifier
    // "rc-1".
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        auto pre_release = split_identifiers(text.substr(dash + 1), true);
        if (!pre_release)
            return std::nullopt;
        version.pre_release = std::move(*pre_release);
        text = text.substr(0, dash);
    }
    std::uint64_t* fields[] = { &version.major, &version.minor, &version.patch };
    for (std::size_t i = 0; i < 3; ++i) {
        auto dot = text.find('.');
        if ((i < 2) == (dot == std::string_view::npos))
            return std::nullopt;
        auto number = parse_number(text.substr(0, dot));
        if (!number)
            return std::nullopt;
        *fields[i] = *number;
        text = i < 2 ? text.substr(dot + 1) : std::string_view();
    }
    return version;
}

}
