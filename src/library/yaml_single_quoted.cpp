/*
 * Turns the source of a single-quoted YAML scalar into its value: it splits the source into lines,
 * trims white space at the inner line edges, then joins the lines by folding and collapses each
 * doubled quote.
 */
#include "library/yaml_single_quoted.hpp"

#include <vector>

namespace quillforge {

namespace {

bool is_white(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> lines_of(std::string_view text)
{
    // Splits at \n, \r or \r\n, each counted as one break; the result always holds at least one
    // line, so lines.front() exists even for empty text.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

void append_unescaped(std::string& out, std::string_view line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        out.push_back(line[i]);
        if (line[i] == '\'' && i + 1 < line.size() && line[i + 1] == '\'')
            ++i;
    }
}

}

std::string single_quoted_value(std::string_view source)
{
    auto lines = lines_of(source);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto& line = lines[i];
        while (i > 0 && !line.empty() && is_white(line.front()))
            line.remove_prefix(1);
        while (i + 1 < lines.size() && !line.empty() && is_white(line.back()))
            line.remove_suffix(1);
    }
    std::string out;
    append_unescaped(out, lines.front());
    std::size_t empty_lines = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // An empty line that is not the last adds one line feed in place of the joining space:
        // lines "a", "", "b" give "a\nb", and "a", "b" give "a b". A final empty line still adds a
        // space, so "a\n" gives "a ".
        if (i + 1 < lines.size() && lines[i].empty()) {
            ++empty_lines;
            continue;
        }
        out.append(empty_lines ? empty_lines : 1, empty_lines ? '\n' : ' ');
        empty_lines = 0;
        append_unescaped(out, lines[i]);
    }
    return out;
}

}
