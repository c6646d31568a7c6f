#include "library/yaml_flow_depth.hpp"

#include <algorithm>

namespace quillforge {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_break(char c)
{
    return c == '\n' || c == '\r';
}

// The index just past the quoted scalar that opens at `at`, or the text's end when it never closes: a single-quoted
// one escapes its quote by doubling it, a double-quoted one by a backslash.
std::size_t past_quoted(std::string_view text, std::size_t at)
{
    char quote = text[at];
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (quote == '"' && text[i] == '\\')
            ++i;
        else if (text[i] == quote && quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'')
            ++i;
        else if (text[i] == quote)
            return i + 1;
    }
    return text.size();
}

std::size_t line_end(std::string_view text, std::size_t at)
{
    while (at < text.size() && !is_break(text[at]))
        ++at;
    return at;
}

// The deepest flow nesting the text opens, counted as a reader would: brackets inside quoted scalars, comments and
// block plain scalars are text, not nesting. It stops once past the limit. Only the flow indicators and what starts
// a node are told apart; the rest of YAML is not needed for a bound.
std::size_t flow_depth(std::string_view text, std::size_t limit)
{
    std::size_t depth = 0;
    // Where a node may start: a bracket or quote there opens a collection or a quoted scalar.
    bool node_start = true;
    for (std::size_t i = 0; i < text.size() && depth <= limit;) {
        char c = text[i];
        bool after_blank = i == 0 || is_blank(text[i - 1]) || is_break(text[i - 1]);
        if (is_break(c)) {
            node_start = node_start || depth == 0;
            ++i;
        } else if (is_blank(c)) {
            ++i;
        } else if (c == '#' && after_blank) {
            i = line_end(text, i);
        } else if ((c == '\'' || c == '"') && node_start) {
            i = past_quoted(text, i);
            node_start = false;
        } else if (c == '[' || c == '{') {
            if (depth > 0 || node_start)
                ++depth;
            node_start = depth > 0;
            ++i;
        } else if (depth > 0) {
            if (c == ']' || c == '}')
                --depth;
            node_start = c == ',' || c == ':' || c == '?';
            ++i;
        } else if ((c == ':' || (node_start && (c == '-' || c == '?')))
            && (i + 1 == text.size() || is_blank(text[i + 1]) || is_break(text[i + 1]))) {
            // A key's colon ends a plain scalar; a dash or question mark inside one is text.
            node_start = true;
            ++i;
        } else {
            // A block plain scalar, a property or what follows a closed node, up to a key's colon or the line's end.
            node_start = false;
            ++i;
        }
    }
    return depth;
}

}

// The parser queues every token of an open flow collection until it knows whether the collection is a key, and
// keeps about half a kilobyte for each open level: a megabyte of "[" costs it seconds and gigabytes before the first
// event. So a text that nests deeper than the limit is refused before the parser starts. The count above is not the
// parser's own reading; every bracket, wherever it stands, is still held to a bound the parser bears in milliseconds,
// so no text the two read differently can cost more.
bool flow_depth_within(std::string_view text, std::size_t limit)
{
    constexpr std::size_t any_bracket_limit = 16'384;
    std::size_t open = 0;
    for (char c : text) {
        if (c == '[' || c == '{') {
            if (++open > std::max(limit, any_bracket_limit))
                return false;
        } else if ((c == ']' || c == '}') && open > 0) {
            --open;
        }
    }
    return flow_depth(text, limit) <= limit;
}

}
