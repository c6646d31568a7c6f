#include "library/yaml_document.hpp"

#include "base/unicode.hpp"
#include "library/yaml_flow_depth.hpp"
#include "library/yaml_single_quoted.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libfyaml.h>
#include <limits>
#include <unordered_map>

namespace quillforge {

namespace {

[[noreturn]] void out_of_memory(char const* what)
{
    std::fprintf(stderr, "cannot create %s\n", what);
    std::abort();
}

// The parser's messages would go to stderr; nothing of them reaches the page anyway. One per thread, since a
// diagnostics object counts its users without atomics.
fy_diag* silent_diagnostics()
{
    struct Silent {
        fy_diag* diag;
        Silent()
        {
            fy_diag_cfg config;
            fy_diag_cfg_default(&config);
            config.fp = nullptr;
            config.output_fn = [](fy_diag*, void*, char const*, std::size_t) {};
            config.level = FYET_MAX;
            diag = fy_diag_create(&config);
            if (!diag)
                out_of_memory("YAML diagnostics");
            // Errors are kept rather than printed: printing draws the offending lines, and for a token that spans
            // lines wider than the drawing's 80 columns the library writes the underline past its stack buffer.
            fy_diag_set_collect_errors(diag, true);
        }
        ~Silent() { fy_diag_destroy(diag); }
    };
    thread_local Silent silent;
    return silent.diag;
}

// A fresh parser per text: a reset parser has been seen to free its old input twice after a syntax error.
class Parser {
public:
    // The text must outlive the parser.
    explicit Parser(std::string_view text)
    {
        // YAML 1.2 unless the text asks otherwise; never JSON mode. The library's own nesting limit is lower than
        // ours, and the composer checks depth itself.
        fy_parse_cfg config { .search_path = nullptr,
            .flags = static_cast<fy_parse_cfg_flags>(
                FYPCF_QUIET | FYPCF_DEFAULT_VERSION_1_2 | FYPCF_DISABLE_DEPTH_LIMIT | FYPCF_JSON_NONE),
            .userdata = nullptr,
            .diag = silent_diagnostics() };
        m_parser = fy_parser_create(&config);
        if (!m_parser)
            out_of_memory("a YAML parser");
        // The library reads a null pointer as no input; an empty text is still a text.
        m_ready = fy_parser_set_string(m_parser, text.empty() ? "" : text.data(), text.size()) == 0;
    }
    ~Parser()
    {
        fy_parser_destroy(m_parser);
        // Drops the kept errors, and the error flag that would otherwise mark the next text's parser as failed at
        // its first warning.
        fy_diag_reset_error(silent_diagnostics());
    }
    Parser(Parser const&) = delete;
    Parser& operator=(Parser const&) = delete;

    bool ready() const { return m_ready; }
    fy_parser* get() { return m_parser; }

private:
    fy_parser* m_parser;
    bool m_ready;
};

class Event {
public:
    explicit Event(Parser& parser)
        : m_parser(parser)
    {
    }
    ~Event() { reset(); }
    Event(Event const&) = delete;
    Event& operator=(Event const&) = delete;

    // False at the end of the stream and on a syntax error; the stream end event itself is delivered.
    bool next()
    {
        reset();
        m_event = fy_parser_parse(m_parser.get());
        return m_event != nullptr;
    }
    fy_event const* operator->() const { return m_event; }

private:
    void reset()
    {
        fy_parser_event_free(m_parser.get(), m_event);
        m_event = nullptr;
    }

    Parser& m_parser;
    fy_event* m_event = nullptr;
};

std::string_view token_text(fy_token* token)
{
    if (!token)
        return {};
    std::size_t length = 0;
    char const* text = fy_token_get_text(token, &length);
    return text ? std::string_view(text, length) : std::string_view {};
}

// A scalar's value; none on an error. A single-quoted one is read from the text between its quotes: the library's
// own reading loses its buffer on a run of five or more '' escapes and folds some that span lines wrongly. The
// library answers an empty block scalar that ends the text with a lone NUL, which no text holds (they are refused).
std::optional<std::string> scalar_value(fy_token* token, std::string_view text)
{
    auto style = fy_token_scalar_style(token);
    if (style == FYSS_SINGLE_QUOTED) {
        auto const* start = fy_token_start_mark(token);
        auto const* end = fy_token_end_mark(token);
        if (!start || !end || start->input_pos == 0 || start->input_pos > end->input_pos
            || end->input_pos >= text.size() || text[start->input_pos - 1] != '\'' || text[end->input_pos] != '\'')
            return std::nullopt;
        return single_quoted_value(text.substr(start->input_pos, end->input_pos - start->input_pos));
    }
    auto value = token_text(token);
    if ((style == FYSS_LITERAL || style == FYSS_FOLDED) && value == std::string_view("", 1))
        return std::string();
    return std::string(value);
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b)
{
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// The non-specific tag "!" and !!str both make a plain scalar a text.
bool is_string_tag(fy_token* tag)
{
    if (!tag)
        return false;
    auto text = token_text(tag);
    return text == "!" || text == "tag:yaml.org,2002:str";
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool is_blank_or_break(std::string_view text, std::size_t at)
{
    return at >= text.size() || is_blank(text[at]) || text[at] == '\n' || text[at] == '\r';
}

// libfyaml 0.7.12 puts a simple key on its free list twice when a ':' after a complex key is followed by blanks
// holding a tab and then a block indicator ("? a: \t: b"): it frees the key, then its tab check fails and the
// error path frees it again. Destroying the parser walks the broken list and writes through freed memory. The
// library refuses such a text anyway, so it is refused before the parser sees it; the match is looser than the
// library's (it ignores quotes and flow), which costs only texts that put both forms in one front matter.
bool trips_double_free(std::string_view text)
{
    bool complex_key = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '?' && is_blank_or_break(text, i + 1) && (i == 0 || is_blank_or_break(text, i - 1)))
            complex_key = true;
        if (text[i] != ':' || !complex_key)
            continue;
        std::size_t next = i + 1;
        bool tab = false;
        for (; next < text.size() && is_blank(text[next]); ++next)
            tab = tab || text[next] == '\t';
        if (!tab || next == text.size())
            continue;
        char indicator = text[next];
        if (indicator == '?' || indicator == ':' || indicator == '|' || indicator == '>'
            || (indicator == '-' && is_blank_or_break(text, next + 1)))
            return true;
    }
    return false;
}

class Composer {
public:
    explicit Composer(YamlLimits const& limits)
        : m_limits(limits)
    {
    }

    std::optional<YamlDocument> run(std::string_view text)
    {
        // Readers hand over decoded texts; a stray byte anyway must not reach the parser, which loops for good on
        // one inside a directive. YAML allows no NUL either, and the parser answers a block scalar holding one
        // with bytes it never wrote.
        if (!is_valid_utf8(text) || text.find('\0') != std::string_view::npos
            || !flow_depth_within(text, m_limits.max_depth) || trips_double_free(text))
            return std::nullopt;
        Parser parser(text);
        if (!parser.ready())
            return std::nullopt;
        Event event(parser);
        std::size_t documents = 0;
        while (event.next()) {
            switch (event->type) {
            case FYET_DOCUMENT_START:
                if (++documents > 1)
                    return std::nullopt;
                break;
            case FYET_SCALAR: {
                auto const& scalar = event->scalar;
                std::size_t index = add_node(YamlNode::Kind::Scalar);
                m_document.nodes[index].plain
                    = fy_token_scalar_style(scalar.value) == FYSS_PLAIN && !is_string_tag(scalar.tag);
                auto value = scalar_value(scalar.value, text);
                if (!value)
                    return std::nullopt;
                m_document.nodes[index].text = std::move(*value);
                if (!attach(index))
                    return std::nullopt;
                remember(token_text(scalar.anchor), index);
                break;
            }
            case FYET_SEQUENCE_START:
            case FYET_MAPPING_START: {
                bool mapping = event->type == FYET_MAPPING_START;
                std::size_t index = add_node(mapping ? YamlNode::Kind::Mapping : YamlNode::Kind::Sequence);
                if (m_open.size() >= m_limits.max_depth)
                    return std::nullopt;
                m_open.push_back({ index,
                    std::string(token_text(mapping ? event->mapping_start.anchor : event->sequence_start.anchor)) });
                break;
            }
            case FYET_SEQUENCE_END:
            case FYET_MAPPING_END: {
                auto closed = std::move(m_open.back());
                m_open.pop_back();
                if (!attach(closed.index))
                    return std::nullopt;
                // Registered only once complete, so an alias inside its own anchor's node is unknown: no cycles.
                remember(closed.anchor, closed.index);
                break;
            }
            case FYET_ALIAS: {
                auto found = m_anchors.find(std::string(token_text(event->alias.anchor)));
                if (found == m_anchors.end() || !attach(found->second))
                    return std::nullopt;
                break;
            }
            case FYET_STREAM_END:
                if (fy_parser_get_stream_error(parser.get()))
                    return std::nullopt;
                return within_expansion_limit() ? std::optional(std::move(m_document)) : std::nullopt;
            default:
                break;
            }
        }
        return std::nullopt;
    }

private:
    struct Open {
        std::size_t index;
        std::string anchor;
    };
    // What a reader that follows every alias would meet below a node.
    struct Extent {
        std::uint64_t nodes = 1;
        std::size_t height = 1;
    };

    std::size_t add_node(YamlNode::Kind kind)
    {
        m_document.nodes.push_back({ .kind = kind });
        m_extents.push_back({});
        return m_document.nodes.size() - 1;
    }

    bool attach(std::size_t index)
    {
        if (m_open.empty()) {
            m_document.root = index;
            return true;
        }
        std::size_t parent = m_open.back().index;
        m_document.nodes[parent].children.push_back(index);
        auto& extent = m_extents[parent];
        extent.nodes = saturating_add(extent.nodes, m_extents[index].nodes);
        extent.height = std::max(extent.height, m_extents[index].height + 1);
        return m_open.size() + extent.height - 1 <= m_limits.max_depth && extent.nodes <= expansion_limit();
    }

    void remember(std::string_view anchor, std::size_t index)
    {
        if (!anchor.empty())
            m_anchors.insert_or_assign(std::string(anchor), index);
    }

    std::uint64_t expansion_limit() const
    {
        return std::max(m_limits.min_expanded_nodes, m_limits.expanded_nodes_per_node * m_document.nodes.size());
    }

    bool within_expansion_limit() const
    {
        return !m_document.root || m_extents[*m_document.root].nodes <= expansion_limit();
    }

    YamlLimits const& m_limits;
    YamlDocument m_document;
    std::vector<Extent> m_extents;
    std::vector<Open> m_open;
    std::unordered_map<std::string, std::size_t> m_anchors;
};

}

std::optional<YamlDocument> compose_yaml(std::string_view text, YamlLimits const& limits)
{
    return Composer(limits).run(text);
}

}
