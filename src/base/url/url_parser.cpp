/*
 * Turns a URL string, optionally resolved against a base Url, into a Url by running a byte-wise
 * state machine. parse_url limits the size, replaces invalid UTF-8, and strips surrounding
 * controls and embedded tabs and line breaks before UrlParser sees the text. UrlParser::run feeds
 * each byte, then one eof marker, to step. step appends to m_buffer or straight into m_url's
 * fields, switches m_state, and moves m_pointer back or forward to reread or skip bytes. Helper
 * predicates recognise dot segments and drive letters so that path building can resolve "..", "."
 * and drive paths in file URLs.
 */
#include "base/ascii.hpp"
#include "base/unicode.hpp"
#include "base/url/host.hpp"
#include "base/url/percent_encoding.hpp"
#include "base/url/scheme.hpp"
#include "base/url/url.hpp"

#include <cstdint>
#include <limits>

namespace quillforge {

namespace {

// Marker passed to step for the end of input; bytes arrive as 0..255, so it never matches a real
// byte.
constexpr int eof = -1;

bool is_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Only ASCII capitals change; every other byte, including non-ASCII ones, comes back as it is.
char lower(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

// Compares byte by byte, folding ASCII case only; strings of different length never match.
bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The percent form matches in either case, so "%2E" counts as a single dot too.
bool is_single_dot(std::string_view s) { return s == "." || equals_ignoring_case(s, "%2e"); }

// Every mix of a literal dot and "%2e" in either case counts, for example ".%2E".
bool is_double_dot(std::string_view s)
{
    return s == ".." || equals_ignoring_case(s, ".%2e") || equals_ignoring_case(s, "%2e.")
        || equals_ignoring_case(s, "%2e%2e");
}

// Accepts '|' as well as ':' after the letter; the path state rewrites '|' to ':' when the letter
// opens a file path.
bool is_windows_drive_letter(std::string_view s) { return s.size() == 2 && is_alpha(s[0]) && (s[1] == ':' || s[1] == '|'); }
bool is_normalized_windows_drive_letter(std::string_view s) { return s.size() == 2 && is_alpha(s[0]) && s[1] == ':'; }

// Example: "c|/x" and "C:" qualify, while "c:x" does not, because the third byte must end the
// segment.
bool starts_with_windows_drive_letter(std::string_view s)
{
    return s.size() >= 2 && is_windows_drive_letter(s.substr(0, 2))
        && (s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#');
}

// Leading and trailing C0 controls and spaces go; tabs and line breaks go wherever they stand.
std::string clean_input(std::string_view input)
{
    // Bytes at or below 0x20 cover both the C0 controls and the space.
    while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20)
        input.remove_prefix(1);
    while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20)
        input.remove_suffix(1);
    std::string out;
    out.reserve(input.size());
    for (char c : input)
        if (c != '\t' && c != '\n' && c != '\r')
            out += c;
    return out;
}

enum class State {
    SchemeStart,
    Scheme,
    NoScheme,
    SpecialRelativeOrAuthority,
    PathOrAuthority,
    Relative,
    RelativeSlash,
    SpecialAuthoritySlashes,
    SpecialAuthorityIgnoreSlashes,
    Authority,
    Host,
    Port,
    File,
    FileSlash,
    FileHost,
    PathStart,
    Path,
    OpaquePath,
    Query,
    Fragment,
};

}

// The state machine of the basic URL parser, over the bytes of the input: every non-ASCII code point ends up
// percent-encoded byte by byte or handed whole to the host parser, so code points need not be decoded here.
class UrlParser {
public:
    // The base may be null; states that use it either check it first or are reached only when it
    // is set.
    UrlParser(std::string input, Url const* base)
        : m_input(std::move(input))
        , m_base(base)
    {
    }

    Result<Url> run();

private:
    // Signed, so that m_pointer can drop to -1 when the scheme state starts over.
    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(m_input.size()); }
    // Reads the byte as unsigned, so 0x80..0xFF stay positive and only the end of input yields
    // eof.
    int at(std::ptrdiff_t i) const { return i < size() ? static_cast<unsigned char>(m_input[static_cast<std::size_t>(i)]) : eof; }
    std::string_view from(std::ptrdiff_t i) const
    {
        return i < size() ? std::string_view(m_input).substr(static_cast<std::size_t>(i)) : std::string_view();
    }
    // The bytes after the current one, used to look ahead for a second slash.
    std::string_view remaining() const { return from(m_pointer + 1); }
    std::string_view from_pointer() const { return from(m_pointer); }
    bool special() const { return m_url.is_special(); }
    bool is_special_slash(int c) const { return c == '/' || (c == '\\' && special()); }
    // Bytes that close a path segment, host or port; a backslash closes one only under a special
    // scheme.
    bool ends_segment(int c) const { return c == eof || c == '/' || c == '?' || c == '#' || (c == '\\' && special()); }
    // The pointer moves back one byte; the loop's increment brings it to the same byte again.
    void again() { --m_pointer; }
    void shorten_path();
    void copy_base_authority();
    Result<void> step(int c);

    std::string m_input;
    Url const* m_base;
    Url m_url;
    State m_state = State::SchemeStart;
    // Collects the scheme, the authority, the host, the port or the current path segment; each
    // state clears it when it hands the text on.
    std::string m_buffer;
    // Set after the first '@' of the authority, so that each later '@' is carried into the
    // userinfo as "%40".
    bool m_at_sign_seen = false;
    // True between '[' and ']' in the host, so that the colons of an IPv6 literal do not start the
    // port.
    bool m_inside_brackets = false;
    // Set at the first ':' of the userinfo; after it, every byte goes to the password, later
    // colons included.
    bool m_password_token_seen = false;
    // Index of the byte being read; it equals size() while eof is handled.
    std::ptrdiff_t m_pointer = 0;
};

// Drops the last path segment, except that a file URL whose only segment is a normalized drive
// letter keeps it: [C:] stays [C:], while [a, b] becomes [a].
void UrlParser::shorten_path()
{
    auto& path = m_url.m_path;
    if (m_url.m_scheme == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path.front()))
        return;
    if (!path.empty())
        path.pop_back();
}

// Needs a non-null m_base; only the relative states call it, and those are reached only when a
// base exists.
void UrlParser::copy_base_authority()
{
    m_url.m_username = m_base->m_username;
    m_url.m_password = m_base->m_password;
    m_url.m_host = m_base->m_host;
    m_url.m_port = m_base->m_port;
}

Result<Url> UrlParser::run()
{
    // Each state also sees the end of the input; the machine stops once a step leaves the pointer there.
    for (m_pointer = 0;; ++m_pointer) {
        TRY(step(at(m_pointer)));
        // A step that calls again() at eof moves the pointer below size, so the loop runs eof once
        // more in the new state.
        if (m_pointer >= size())
            break;
    }
    return std::move(m_url);
}

Result<void> UrlParser::step(int c)
{
    switch (m_state) {
    case State::SchemeStart:
        if (is_alpha(c)) {
            m_buffer += lower(c);
            m_state = State::Scheme;
        } else {
            m_state = State::NoScheme;
            again();
        }
        return {};

    case State::Scheme:
        if (is_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
            m_buffer += lower(c);
        } else if (c == ':') {
            // The collected lowercase scheme picks the next state: file, a special scheme matching
            // the base's, another special scheme, a non-special scheme followed by '/', or an
            // opaque path.
            m_url.m_scheme = std::move(m_buffer);
            m_buffer.clear();
            if (m_url.m_scheme == "file") {
                m_state = State::File;
            } else if (special() && m_base && m_base->m_scheme == m_url.m_scheme) {
                m_state = State::SpecialRelativeOrAuthority;
            } else if (special()) {
                m_state = State::SpecialAuthoritySlashes;
            } else if (remaining().starts_with('/')) {
                m_state = State::PathOrAuthority;
                ++m_pointer;
            } else {
                // The path becomes one string that OpaquePath appends every later byte to.
                m_url.m_opaque_path = true;
                m_url.m_path.assign(1, std::string());
                m_state = State::OpaquePath;
            }
        } else {
            // Not a scheme after all: start over without one.
            m_buffer.clear();
            m_state = State::NoScheme;
            // The loop's increment brings the pointer to 0, so the input is read again from its
            // first byte; eof before any ':' also ends up here.
            m_pointer = -1;
        }
        return {};

    case State::NoScheme:
        if (!m_base)
            return fail("relative URL without a base");
        // A base with an opaque path only accepts a fragment: "#x" keeps the base's scheme, path
        // and query and sets a new fragment.
        if (m_base->m_opaque_path && c != '#')
            return fail("relative URL with a cannot-be-a-base base");
        if (m_base->m_opaque_path) {
            m_url.m_scheme = m_base->m_scheme;
            m_url.m_opaque_path = true;
            m_url.m_path = m_base->m_path;
            m_url.m_query = m_base->m_query;
            m_url.m_fragment = "";
            m_state = State::Fragment;
        } else {
            // A file base sends relative input through the file states, which keep the host and
            // drive letters.
            m_state = m_base->m_scheme != "file" ? State::Relative : State::File;
            again();
        }
        return {};

    case State::SpecialRelativeOrAuthority:
        if (c == '/' && remaining().starts_with('/')) {
            m_state = State::SpecialAuthorityIgnoreSlashes;
            ++m_pointer;
        } else {
            m_state = State::Relative;
            again();
        }
        return {};

    case State::PathOrAuthority:
        if (c == '/') {
            m_state = State::Authority;
        } else {
            m_state = State::Path;
            again();
        }
        return {};

    case State::Relative:
        // The scheme always comes from the base; a first byte that is not a slash keeps the base's
        // userinfo, host and port as well.
        m_url.m_scheme = m_base->m_scheme;
        if (is_special_slash(c)) {
            m_state = State::RelativeSlash;
        } else {
            copy_base_authority();
            m_url.m_path = m_base->m_path;
            m_url.m_query = m_base->m_query;
            if (c == '?') {
                m_url.m_query = "";
                m_state = State::Query;
            } else if (c == '#') {
                m_url.m_fragment = "";
                m_state = State::Fragment;
            } else if (c != eof) {
                // Example: for base path [a, b] and input "c", the query is dropped, b is removed,
                // and the path state adds c, giving [a, c].
                m_url.m_query.reset();
                shorten_path();
                m_state = State::Path;
                again();
            }
        }
        return {};

    case State::RelativeSlash:
        if (special() && (c == '/' || c == '\\')) {
            m_state = State::SpecialAuthorityIgnoreSlashes;
        } else if (c == '/') {
            m_state = State::Authority;
        } else {
            // A single slash followed by a path keeps the base's authority, but the path starts
            // fresh from the input.
            copy_base_authority();
            m_state = State::Path;
            again();
        }
        return {};

    case State::SpecialAuthoritySlashes:
        m_state = State::SpecialAuthorityIgnoreSlashes;
        // Without "//" the byte is reread; either way, the next state skips any run of slashes and
        // backslashes.
        if (c == '/' && remaining().starts_with('/'))
            ++m_pointer;
        else
            again();
        return {};

    case State::SpecialAuthorityIgnoreSlashes:
        if (c != '/' && c != '\\') {
            m_state = State::Authority;
            again();
        }
        return {};

    case State::Authority:
        if (c == '@') {
            if (m_at_sign_seen)
                m_buffer.insert(0, "%40");
            m_at_sign_seen = true;
            // Each byte is encoded on its own; the first ':' is dropped and switches the target
            // from the username to the password.
            for (std::size_t i = 0; i < m_buffer.size(); ++i) {
                if (m_buffer[i] == ':' && !m_password_token_seen) {
                    m_password_token_seen = true;
                    continue;
                }
                auto& target = m_password_token_seen ? m_url.m_password : m_url.m_username;
                url::append_percent_encoded(target, std::string_view(m_buffer).substr(i, 1), url::EncodeSet::Userinfo);
            }
            m_buffer.clear();
        } else if (ends_segment(c)) {
            // An '@' with nothing after it leaves no host.
            if (m_at_sign_seen && m_buffer.empty())
                return fail("empty host");
            // Rewinds to the first byte after the last '@' or after the slashes, so the host state
            // reads the host again; for buffer "host" the pointer moves back 5, and the increment
            // lands on 'h'.
            m_pointer -= static_cast<std::ptrdiff_t>(m_buffer.size()) + 1;
            m_buffer.clear();
            m_state = State::Host;
        } else {
            m_buffer += static_cast<char>(c);
        }
        return {};

    case State::Host:
        if (c == ':' && !m_inside_brackets) {
            if (m_buffer.empty())
                return fail("empty host");
            // A failure of the host parser ends the whole parse through TRY.
            auto host = TRY(url::parse_host(m_buffer, !special()));
            m_url.m_host = std::move(host);
            m_buffer.clear();
            m_state = State::Port;
        } else if (ends_segment(c)) {
            // The terminator is reread by PathStart; the rewind does not affect the checks below.
            again();
            // Only special schemes demand a host here; a non-special one passes even an empty
            // buffer to the host parser.
            if (special() && m_buffer.empty())
                return fail("empty host");
            auto host = TRY(url::parse_host(m_buffer, !special()));
            m_url.m_host = std::move(host);
            m_buffer.clear();
            m_state = State::PathStart;
        } else {
            if (c == '[')
                m_inside_brackets = true;
            if (c == ']')
                m_inside_brackets = false;
            m_buffer += static_cast<char>(c);
        }
        return {};

    case State::Port:
        if (is_ascii_digit(c)) {
            m_buffer += static_cast<char>(c);
        } else if (ends_segment(c)) {
            // An empty buffer, as in "h:/", leaves the port as it was.
            if (!m_buffer.empty()) {
                std::uint32_t port = 0;
                // Checking after each digit keeps the value below 655360, so it fits in 32 bits;
                // "99999" fails at its fifth digit.
                for (char digit : m_buffer) {
                    port = port * 10 + static_cast<std::uint32_t>(digit - '0');
                    if (port > 65535)
                        return fail("invalid port number");
                }
                // Leading zeros vanish in the arithmetic, so "0080" reads as 80, and it is not
                // stored if 80 is the scheme's default.
                if (url::default_port(m_url.m_scheme) == port)
                    m_url.m_port.reset();
                else
                    m_url.m_port = static_cast<std::uint16_t>(port);
                m_buffer.clear();
            }
            m_state = State::PathStart;
            again();
        } else {
            return fail("invalid port number");
        }
        return {};

    case State::File:
        m_url.m_scheme = "file";
        // Every file URL starts with an empty host; only the branches that use the base replace
        // it.
        m_url.m_host = "";
        if (c == '/' || c == '\\') {
            m_state = State::FileSlash;
        } else if (m_base && m_base->m_scheme == "file") {
            m_url.m_host = m_base->m_host;
            m_url.m_path = m_base->m_path;
            m_url.m_query = m_base->m_query;
            if (c == '?') {
                m_url.m_query = "";
                m_state = State::Query;
            } else if (c == '#') {
                m_url.m_fragment = "";
                m_state = State::Fragment;
            } else if (c != eof) {
                m_url.m_query.reset();
                // Input that starts with a drive letter replaces the base path instead of being
                // resolved against it.
                if (!starts_with_windows_drive_letter(from_pointer()))
                    shorten_path();
                else
                    m_url.m_path.clear();
                m_state = State::Path;
                again();
            }
        } else {
            m_state = State::Path;
            again();
        }
        return {};

    case State::FileSlash:
        if (c == '/' || c == '\\') {
            m_state = State::FileHost;
        } else {
            if (m_base && m_base->m_scheme == "file") {
                m_url.m_host = m_base->m_host;
                // A path without its own drive letter takes on the base's leading drive letter.
                if (!starts_with_windows_drive_letter(from_pointer()) && !m_base->m_path.empty()
                    && is_normalized_windows_drive_letter(m_base->m_path.front()))
                    m_url.m_path.push_back(m_base->m_path.front());
            }
            m_state = State::Path;
            again();
        }
        return {};

    case State::FileHost:
        // Unlike ends_segment, this check ends the host at a backslash whether or not the scheme
        // is special.
        if (c == eof || c == '/' || c == '\\' || c == '?' || c == '#') {
            again();
            if (is_windows_drive_letter(m_buffer)) {
                // "file://C:/x": the drive letter is the path's first segment, not a host; the buffer goes on
                // into the path state.
                m_state = State::Path;
            } else if (m_buffer.empty()) {
                m_url.m_host = "";
                m_state = State::PathStart;
            } else {
                auto host = TRY(url::parse_host(m_buffer, !special()));
                // The name "localhost" from the host parser becomes the empty host.
                m_url.m_host = host == "localhost" ? std::string() : std::move(host);
                m_buffer.clear();
                m_state = State::PathStart;
            }
        } else {
            m_buffer += static_cast<char>(c);
        }
        return {};

    case State::PathStart:
        // A special URL consumes one leading slash or backslash; any other byte is reread as the
        // first byte of the path.
        if (special()) {
            m_state = State::Path;
            if (c != '/' && c != '\\')
                again();
        } else if (c == '?') {
            m_url.m_query = "";
            m_state = State::Query;
        } else if (c == '#') {
            m_url.m_fragment = "";
            m_state = State::Fragment;
        } else if (c != eof) {
            m_state = State::Path;
            if (c != '/')
                again();
        }
        return {};

    case State::Path:
        if (ends_segment(c)) {
            // slash is true when another segment follows; it decides whether "." and ".." leave an
            // empty last segment.
            bool slash = is_special_slash(c);
            // A trailing ".." leaves an empty last segment: "a/b/.." gives [a, ""], while
            // "a/b/../c" gives [a, c].
            if (is_double_dot(m_buffer)) {
                shorten_path();
                if (!slash)
                    m_url.m_path.emplace_back();
            } else if (is_single_dot(m_buffer) && !slash) {
                m_url.m_path.emplace_back();
            } else if (!is_single_dot(m_buffer)) {
                // Only the first segment of a file path is normalized, for example "C|" becomes
                // "C:".
                if (m_url.m_scheme == "file" && m_url.m_path.empty() && is_windows_drive_letter(m_buffer))
                    m_buffer[1] = ':';
                m_url.m_path.push_back(std::move(m_buffer));
            }
            m_buffer.clear();
            if (c == '?') {
                m_url.m_query = "";
                m_state = State::Query;
            } else if (c == '#') {
                m_url.m_fragment = "";
                m_state = State::Fragment;
            }
        } else {
            char byte = static_cast<char>(c);
            // Bytes are encoded one at a time as they arrive, so the dot checks see the encoded
            // text, which is why "%2e" spellings are matched.
            url::append_percent_encoded(m_buffer, std::string_view(&byte, 1), url::EncodeSet::Path);
        }
        return {};

    case State::OpaquePath:
        if (c == '?') {
            m_url.m_query = "";
            m_state = State::Query;
        } else if (c == '#') {
            m_url.m_fragment = "";
            m_state = State::Fragment;
        } else if (c != eof) {
            char byte = static_cast<char>(c);
            // The opaque path is the single string that the scheme state put into m_path.
            url::append_percent_encoded(m_url.m_path.front(), std::string_view(&byte, 1), url::EncodeSet::C0Control);
        }
        return {};

    case State::Query:
        if (c == '#') {
            m_url.m_fragment = "";
            m_state = State::Fragment;
        } else if (c != eof) {
            char byte = static_cast<char>(c);
            // The query was set to an empty string when this state was entered, so it always holds
            // a value here; the encode set depends on whether the scheme is special.
            url::append_percent_encoded(*m_url.m_query, std::string_view(&byte, 1),
                special() ? url::EncodeSet::SpecialQuery : url::EncodeSet::Query);
        }
        return {};

    case State::Fragment:
        if (c != eof) {
            char byte = static_cast<char>(c);
            url::append_percent_encoded(*m_url.m_fragment, std::string_view(&byte, 1), url::EncodeSet::Fragment);
        }
        return {};
    }
    return {};
}

Result<Url> parse_url(std::string_view input, Url const* base)
{
    // Inputs longer than 2^32 - 1 bytes are refused before any copy is made.
    if (input.size() > std::numeric_limits<std::uint32_t>::max())
        return fail("URLs more than 4 GB are not supported");
    // The standard parses Unicode text; bytes that are not UTF-8 stand for U+FFFD.
    if (!is_valid_utf8(input))
        return UrlParser(clean_input(decode_utf8_lossy(input)), base).run();
    return UrlParser(clean_input(input), base).run();
}

}
