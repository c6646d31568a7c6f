#include "library/yaml_document.hpp"

#include "base/unicode.hpp"
#include "library/yaml_line_break_stand_ins.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <yaml.h>

namespace quillforge {

namespace {

class Parser {
public:
    // The text must outlive the parser.
    explicit Parser(std::string_view text)
    {
        if (!yaml_parser_initialize(&m_parser)) {
            std::fputs("cannot create a YAML parser\n", stderr);
            // A parser that cannot even be set up leaves no way to go on, so the process stops.
            std::abort();
        }
        // The encoding is fixed instead of detected, which matches the UTF-8 check that
        // compose_yaml makes first.
        yaml_parser_set_encoding(&m_parser, YAML_UTF8_ENCODING);
        // The library takes a null pointer for no input at all; an empty text is still a text.
        auto const* bytes = reinterpret_cast<unsigned char const*>(text.empty() ? "" : text.data());
        yaml_parser_set_input_string(&m_parser, bytes, text.size());
    }
    ~Parser() { yaml_parser_delete(&m_parser); }
    Parser(Parser const&) = delete;
    Parser& operator=(Parser const&) = delete;

    yaml_parser_t* get() { return &m_parser; }

private:
    yaml_parser_t m_parser;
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

    // False on a syntax error; the stream end event is the last one delivered.
    bool next()
    {
        // The previous event is freed first, so at most one event is held at a time. A failed
        // parse leaves nothing to free.
        reset();
        m_held = yaml_parser_parse(m_parser.get(), &m_event) != 0;
        return m_held;
    }
    yaml_event_t const* operator->() const { return &m_event; }

private:
    void reset()
    {
        if (m_held)
            yaml_event_delete(&m_event);
        m_held = false;
    }

    Parser& m_parser;
    yaml_event_t m_event {};
    bool m_held = false;
};

std::string_view text_of(yaml_char_t const* text)
{
    // The library gives a null pointer for an absent anchor or tag, and it reads here as an empty
    // text.
    return text ? std::string_view(reinterpret_cast<char const*>(text)) : std::string_view {};
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b)
{
    // The sum stops at the largest value instead of wrapping, so counts that multiply through
    // nested aliases stay above any limit once they are large.
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// The non-specific tag "!" and !!str both make a plain scalar a text.
bool is_string_tag(yaml_char_t const* tag)
{
    auto text = text_of(tag);
    return text == "!" || text == YAML_STR_TAG;
}

class Composer {
public:
    explicit Composer(YamlLimits const& limits)
        : m_limits(limits)
    {
    }

    std::optional<YamlDocument> run(std::string_view text)
    {
        Parser parser(text);
        Event event(parser);
        std::size_t documents = 0;
        while (event.next()) {
            switch (event->type) {
            case YAML_DOCUMENT_START_EVENT:
                // A second document start refuses the whole text.
                if (++documents > 1)
                    return std::nullopt;
                break;
            case YAML_SCALAR_EVENT: {
                auto const& scalar = event->data.scalar;
                std::size_t index = add_node(YamlNode::Kind::Scalar);
                // A quoted or block scalar, or one tagged as a string, keeps plain false and stays
                // a string in yaml_to_json.
                m_document.nodes[index].plain
                    = scalar.style == YAML_PLAIN_SCALAR_STYLE && !is_string_tag(scalar.tag);
                m_document.nodes[index].text.assign(reinterpret_cast<char const*>(scalar.value), scalar.length);
                // The scalar's own byte length starts its Extent, and each alias to it adds that
                // length again.
                m_extents[index].text = scalar.length;
                if (!attach(index))
                    return std::nullopt;
                // The anchor is recorded after the node is attached. When an anchor name repeats,
                // later aliases use the newest node.
                remember(text_of(scalar.anchor), index);
                break;
            }
            case YAML_SEQUENCE_START_EVENT:
            case YAML_MAPPING_START_EVENT: {
                bool mapping = event->type == YAML_MAPPING_START_EVENT;
                // The node is made now so that its index is known, but it is attached to its
                // parent only at its end event, after its children.
                std::size_t index = add_node(mapping ? YamlNode::Kind::Mapping : YamlNode::Kind::Sequence);
                // The parser's own stacks grow with the nesting: stopping here bounds them too.
                if (m_open.size() >= m_limits.max_depth)
                    return std::nullopt;
                m_open.push_back({ index,
                    std::string(text_of(mapping ? event->data.mapping_start.anchor
                                                : event->data.sequence_start.anchor)) });
                break;
            }
            case YAML_SEQUENCE_END_EVENT:
            case YAML_MAPPING_END_EVENT: {
                // The collection is popped before it is attached, so it goes to the collection
                // that encloses it, or becomes the root.
                auto closed = std::move(m_open.back());
                m_open.pop_back();
                if (!attach(closed.index))
                    return std::nullopt;
                // Registered only once complete, so an alias inside its own anchor's node is unknown: no cycles.
                remember(closed.anchor, closed.index);
                break;
            }
            case YAML_ALIAS_EVENT: {
                auto found = m_anchors.find(std::string(text_of(event->data.alias.anchor)));
                // An alias to an unknown anchor refuses the text. A known anchor attaches the
                // existing index, so the node is shared and not copied.
                if (found == m_anchors.end() || !attach(found->second))
                    return std::nullopt;
                // Each alias adds the whole text below its node again. A 1,000-byte scalar named
                // by a thousand aliases counts 1,000,000 bytes.
                m_alias_text = saturating_add(m_alias_text, m_extents[found->second].text);
                if (m_alias_text > m_limits.max_alias_text)
                    return std::nullopt;
                break;
            }
            case YAML_STREAM_END_EVENT:
                // The limit grows with the node count, so the root's total is checked once more
                // against the final count.
                return within_expansion_limit() ? std::optional(std::move(m_document)) : std::nullopt;
            default:
                break;
            }
        }
        // The events ran out before the stream end, which means a syntax error.
        return std::nullopt;
    }

private:
    struct Open {
        std::size_t index;
        std::string anchor;
    };
    // What a reader that follows every alias would meet below a node.
    struct Extent {
        // The node itself counts as one, and a height of one is the node alone.
        std::uint64_t nodes = 1;
        std::size_t height = 1;
        std::uint64_t text = 0;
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
        // A child's totals are added again at every attachment, so a node named by n aliases
        // counts n + 1 times in its parents' totals.
        extent.nodes = saturating_add(extent.nodes, m_extents[index].nodes);
        extent.height = std::max(extent.height, m_extents[index].height + 1);
        extent.text = saturating_add(extent.text, m_extents[index].text);
        // The depth is the open levels plus how far the parent's contents reach below it. With
        // three collections open and a parent height of 2 after this child, 3 + 2 - 1 = 4 levels,
        // which must stay within max_depth.
        return m_open.size() + extent.height - 1 <= m_limits.max_depth && extent.nodes <= expansion_limit();
    }

    void remember(std::string_view anchor, std::size_t index)
    {
        if (!anchor.empty())
            m_anchors.insert_or_assign(std::string(anchor), index);
    }

    std::uint64_t expansion_limit() const
    {
        // With the defaults, a document of 1,000 nodes may expand to 100,000 nodes, and one of
        // 20,000 nodes to 160,000.
        return std::max(m_limits.min_expanded_nodes, m_limits.expanded_nodes_per_node * m_document.nodes.size());
    }

    bool within_expansion_limit() const
    {
        // An empty stream has no root and passes.
        return !m_document.root || m_extents[*m_document.root].nodes <= expansion_limit();
    }

    YamlLimits const& m_limits;
    YamlDocument m_document;
    std::vector<Extent> m_extents;
    std::vector<Open> m_open;
    std::unordered_map<std::string, std::size_t> m_anchors;
    // The scalar text the aliases so far repeat.
    std::uint64_t m_alias_text = 0;
};

}

std::optional<YamlDocument> compose_yaml(std::string_view text, YamlLimits const& limits)
{
    // Readers hand over decoded texts; a stray byte anyway is refused here by the same rule they decode by.
    // YAML allows no NUL either.
    if (!is_valid_utf8(text) || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    // A text that holds none of those characters is composed once, as it is.
    if (!holds_yaml11_line_breaks(text))
        return Composer(limits).run(text);
    auto first = Composer(limits).run(with_line_break_stand_ins(text, LineBreakStandIns::first));
    if (!first)
        return std::nullopt;
    // The second set of stand-ins changes nothing libyaml looks at, so this composition succeeds as the first did.
    auto second = Composer(limits).run(with_line_break_stand_ins(text, LineBreakStandIns::second));
    if (!second) {
        std::fputs("a front matter composes with one set of stand-ins only\n", stderr);
        std::abort();
    }
    restore_line_breaks(*first, *second);
    return first;
}

}
