/*
 * Turns a composed YAML document into JSON by the YAML 1.2 core schema. yaml_to_json walks the
 * nodes from an index. Plain scalars go through resolve_plain_scalar, which tries null, booleans,
 * hex, octal and decimal integers, then floats, before it falls back to a string. Sequences become
 * arrays, and mappings are gathered in a JsonObjectBuilder so that a repeated key keeps its first
 * place. Integers past 64 bits and all floats are converted by strtod_l in the C locale, and a
 * non-finite result becomes null. yaml_is_json checks for the one failure, a non-scalar key,
 * without building anything.
 */
#include "library/yaml_core_schema.hpp"

#include "base/ascii.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace quillforge {

namespace {

bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }
bool is_hex_digit(char c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

template<typename Predicate>
bool all_of(std::string_view text, Predicate predicate)
{
    // An empty run counts as no match, so a bare 0x or 0o is not taken for a number.
    if (text.empty())
        return false;
    for (char c : text)
        if (!predicate(c))
            return false;
    return true;
}

bool is_bool_true(std::string_view t) { return t == "true" || t == "True" || t == "TRUE"; }
bool is_bool_false(std::string_view t) { return t == "false" || t == "False" || t == "FALSE"; }

// [-+]? ( \. [0-9]+ | [0-9]+ ( \. [0-9]* )? ) ( [eE] [-+]? [0-9]+ )?
bool is_core_float(std::string_view t)
{
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    std::size_t integer_digits = 0;
    while (i < t.size() && is_ascii_digit(t[i]))
        ++i, ++integer_digits;
    std::size_t fraction_digits = 0;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && is_ascii_digit(t[i]))
            ++i, ++fraction_digits;
    }
    // There must be at least one digit on either side of the point: .5 and 5. pass, but a lone .
    // does not.
    if (integer_digits == 0 && fraction_digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+'))
            ++i;
        std::size_t exponent_digits = 0;
        while (i < t.size() && is_ascii_digit(t[i]))
            ++i, ++exponent_digits;
        // An e with no digits after it, as in 1e, refuses the whole text rather than leaving it
        // partly read.
        if (exponent_digits == 0)
            return false;
    }
    // Trailing characters make the text a string, so 1.5x is not a float.
    return i == t.size();
}

bool is_infinity(std::string_view t)
{
    if (!t.empty() && (t[0] == '-' || t[0] == '+'))
        t.remove_prefix(1);
    return t == ".inf" || t == ".Inf" || t == ".INF";
}

bool is_nan(std::string_view t) { return t == ".nan" || t == ".NaN" || t == ".NAN"; }

// Decimal conversion in the C locale whatever the process's locale is; overflow gives infinity, as strtod does.
double parse_double(std::string_view text)
{
    // The locale is created once, on the first call, and kept for the process. strtod_l needs a
    // null-terminated text, hence the copy below.
    static locale_t const c_locale = newlocale(LC_ALL_MASK, "C", locale_t {});
    std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, c_locale);
}

Json finite_or_null(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

// Octal digits as the same number in hexadecimal, for the C library's correctly rounded conversion.
std::string octal_as_hex(std::string_view digits)
{
    std::string bits;
    // Each octal digit gives exactly three bits, most significant first.
    for (char c : digits)
        for (int shift = 2; shift >= 0; --shift)
            bits.push_back(((c - '0') >> shift) & 1 ? '1' : '0');
    // The bits are left-padded to a multiple of four. Octal 17 gives 001111, padded to 00001111,
    // which reads as 0x0f, fifteen.
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    std::string hex = "0x";
    for (std::size_t i = 0; i < bits.size(); i += 4)
        hex.push_back("0123456789abcdef"[std::stoi(bits.substr(i, 4), nullptr, 2)]);
    return hex;
}

// An integer that no 64-bit JSON number holds becomes the nearest floating-point number.
Json resolve_integer(std::string_view digits, int base, bool negative)
{
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // A magnitude past 2^64 - 1 sets an error, so it takes the floating-point path below.
    if (error == std::errc {} && end == digits.data() + digits.size()) {
        constexpr std::uint64_t int64_limit = std::uint64_t(1) << 63;
        // Values from 2^63 up to 2^64 - 1 fit only as unsigned, so they are stored that way.
        if (!negative)
            return magnitude < int64_limit ? Json(static_cast<std::int64_t>(magnitude)) : Json(magnitude);
        // The negation is done in unsigned arithmetic. For -9223372036854775808 the magnitude is
        // 2^63, 0 - 2^63 wraps to 2^63, and the cast gives the int64 minimum.
        if (magnitude <= int64_limit)
            return Json(static_cast<std::int64_t>(0 - magnitude));
    }
    // strtod reads hex when it has a 0x prefix. Octal is rewritten as hex first, and decimal is
    // passed as it is.
    std::string text = base == 16 ? "0x" + std::string(digits) : base == 8 ? octal_as_hex(digits) : std::string(digits);
    double value = parse_double(text);
    // A value beyond the range of double is infinite and becomes null.
    return finite_or_null(negative ? -value : value);
}

}

void JsonObjectBuilder::set(std::string_view key, Json value)
{
    // A repeated key overwrites the value where the key first stood, so the order follows first
    // appearance. For example, a:1, b:2, a:3 builds {a:3, b:2}.
    if (auto found = m_positions.find(key); found != m_positions.end()) {
        m_members[found->second].second = std::move(value);
        return;
    }
    m_positions.emplace(key, m_members.size());
    m_members.emplace_back(std::string(key), std::move(value));
}

Json JsonObjectBuilder::build() &&
{
    Json object = Json::object();
    // The keys are unique by now, so the members go straight into the object's vector.
    auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    members.reserve(m_members.size());
    for (auto& [key, value] : m_members)
        members.emplace_back(std::move(key), std::move(value));
    return object;
}

bool is_core_null(std::string_view t) { return t.empty() || t == "~" || t == "null" || t == "Null" || t == "NULL"; }

Json resolve_plain_scalar(std::string_view t)
{
    if (is_core_null(t))
        return nullptr;
    if (is_bool_true(t))
        return true;
    if (is_bool_false(t))
        return false;
    if (t.starts_with("0x") && all_of(t.substr(2), is_hex_digit))
        return resolve_integer(t.substr(2), 16, false);
    if (t.starts_with("0o") && all_of(t.substr(2), is_octal_digit))
        return resolve_integer(t.substr(2), 8, false);
    {
        std::string_view digits = t;
        bool negative = false;
        // t is not empty here, because the empty text was already taken as null above.
        if (digits[0] == '-' || digits[0] == '+') {
            negative = digits[0] == '-';
            digits.remove_prefix(1);
        }
        // A lone sign leaves no digits, so it falls through and ends as a string.
        if (all_of(digits, is_ascii_digit))
            return resolve_integer(digits, 10, negative);
    }
    // Decimal integers were taken above, so only texts with a point or an exponent get here. A
    // text such as 1e400 overflows and becomes null.
    if (is_core_float(t))
        return finite_or_null(parse_double(t));
    if (is_infinity(t) || is_nan(t))
        return nullptr;
    return std::string(t);
}

std::optional<Json> yaml_to_json(YamlDocument const& document, std::size_t index)
{
    YamlNode const& node = document.node(index);
    switch (node.kind) {
    case YamlNode::Kind::Scalar:
        return node.plain ? resolve_plain_scalar(node.text) : Json(node.text);
    case YamlNode::Kind::Sequence: {
        Json array = Json::array();
        // A node reached through several aliases is converted again at each place it appears. The
        // composer's expansion limit bounds how many places that can be.
        for (std::size_t child : node.children) {
            auto item = yaml_to_json(document, child);
            if (!item)
                return std::nullopt;
            array.push_back(std::move(*item));
        }
        return array;
    }
    case YamlNode::Kind::Mapping: {
        JsonObjectBuilder object;
        // Children alternate key and value. Each key must be a scalar and is used as its raw text
        // without being resolved, so a key written true stays the string "true".
        for (std::size_t i = 0; i + 1 < node.children.size(); i += 2) {
            YamlNode const& key = document.node(node.children[i]);
            if (key.kind != YamlNode::Kind::Scalar)
                return std::nullopt;
            auto value = yaml_to_json(document, node.children[i + 1]);
            if (!value)
                return std::nullopt;
            object.set(key.text, std::move(*value));
        }
        return std::move(object).build();
    }
    }
    return std::nullopt;
}

bool yaml_is_json(YamlDocument const& document, std::size_t index)
{
    YamlNode const& node = document.node(index);
    bool mapping = node.kind == YamlNode::Kind::Mapping;
    // In a mapping, the children at even positions are keys and need only be scalars. Every other
    // child must pass in turn, and a scalar has no children, so it always passes.
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        bool key = mapping && i % 2 == 0;
        if (key ? document.node(node.children[i]).kind != YamlNode::Kind::Scalar : !yaml_is_json(document, node.children[i]))
            return false;
    }
    return true;
}

}
