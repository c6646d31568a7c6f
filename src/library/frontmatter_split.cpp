// Splitting by hand, equal to matching (?s)^---\s*\n(.*?)\n---\s*\n?(.*)$ with \s as Unicode White_Space; the
// tests compare the two. A regex engine would backtrack over the same two choices spelled out below.

#include "base/unicode.hpp"
#include "library/frontmatter.hpp"

namespace quillforge {

std::optional<std::pair<std::string_view, std::string_view>> split_frontmatter(std::string_view text)
{
    if (!text.starts_with("---"))
        return std::nullopt;

    // The opening line's white space ends with its last line feed; the pattern may give back line feeds of that run
    // only if the front matter cannot start after the last one.
    std::size_t run_end = skip_white_space(text, 3);
    if (run_end == 3)
        return std::nullopt;
    // The dashes hold no line feed, so what rfind finds lies in the run.
    std::size_t last_line_feed = text.rfind('\n', run_end - 1);
    if (last_line_feed == std::string_view::npos)
        return std::nullopt;

    std::size_t front_begin = last_line_feed + 1;
    std::size_t closing = text.find("\n---", front_begin);
    if (closing == std::string_view::npos) {
        // Giving back a line feed helps only when the run ends in one that is followed by the closing dashes: the
        // front matter is then the blanks between the run's last two line feeds.
        if (last_line_feed + 1 != run_end || !text.substr(run_end).starts_with("---"))
            return std::nullopt;
        std::size_t previous = text.rfind('\n', last_line_feed - 1);
        if (previous == std::string_view::npos)
            return std::nullopt;
        front_begin = previous + 1;
        closing = last_line_feed;
    }

    std::size_t body_begin = skip_white_space(text, closing + 4);
    return std::pair { text.substr(front_begin, closing - front_begin), text.substr(body_begin) };
}

bool frontmatter_settled(std::string_view start)
{
    if (!start.starts_with("---"))
        return !std::string_view("---").starts_with(start);
    // A White_Space character takes at most three bytes: with three more, the opening run ends here whatever
    // follows, and split_frontmatter sees all it looks at past the run.
    std::size_t run_end = skip_white_space(start, 3);
    if (start.size() < run_end + 3)
        return false;
    if (run_end == 3)
        return true;
    // The first closing line after the opening one is the end, however the text goes on; without one yet, a later
    // one may still come.
    std::size_t last_line_feed = start.rfind('\n', run_end - 1);
    return last_line_feed == std::string_view::npos || start.find("\n---", last_line_feed + 1) != std::string_view::npos;
}

}
