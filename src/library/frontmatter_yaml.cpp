#include "library/frontmatter_yaml.hpp"

#include "library/input_definition_field.hpp"
#include "library/yaml_core_schema.hpp"
#include "library/yaml_document.hpp"

#include <array>

namespace quillforge {

namespace {

using Kind = YamlNode::Kind;

// Reads records from one composed document; every method answers false (or none) when the front matter is
// unreadable, and the callers give up at once.
class RecordReader {
public:
    // `build` false checks every rule but keeps no inputs: what a listing that needs only the name pays.
    RecordReader(YamlDocument const& document, bool build)
        : m_document(document)
        , m_build(build)
    {
    }

    YamlNode const& node(std::size_t index) const { return m_document.node(index); }

    bool is_null(std::size_t index) const
    {
        auto const& n = node(index);
        return n.kind == Kind::Scalar && n.plain && is_core_null(n.text);
    }

    // A record's mapping: an empty plain value counts as an empty mapping; every key must be a scalar.
    // `classify` gives a known key's field number below N, or N for a key that is skipped with its value.
    template<std::size_t N, typename Classify, typename OnField>
    bool read_record(std::size_t index, Classify classify, OnField on_field) const
    {
        auto const& n = node(index);
        if (n.kind == Kind::Scalar)
            return n.plain && n.text.empty();
        if (n.kind != Kind::Mapping)
            return false;
        std::array<bool, N> seen {};
        for (std::size_t i = 0; i + 1 < n.children.size(); i += 2) {
            auto const& key = node(n.children[i]);
            if (key.kind != Kind::Scalar)
                return false;
            std::size_t field = classify(key.text);
            if (field >= N)
                continue;
            if (seen[field] || !on_field(field, n.children[i + 1]))
                return false;
            seen[field] = true;
        }
        return true;
    }

    std::optional<std::string> text(std::size_t index) const
    {
        auto const& n = node(index);
        if (n.kind != Kind::Scalar)
            return std::nullopt;
        return n.text;
    }

    bool optional_text(std::size_t index, std::optional<std::string>& out) const
    {
        if (is_null(index))
            return true;
        out = text(index);
        return out.has_value();
    }

    bool options(std::size_t index, std::optional<std::vector<std::string>>& out) const
    {
        if (is_null(index))
            return true;
        auto const& n = node(index);
        if (n.kind != Kind::Sequence)
            return false;
        std::vector<std::string> items;
        if (m_build)
            items.reserve(n.children.size());
        for (std::size_t child : n.children) {
            if (node(child).kind != Kind::Scalar)
                return false;
            if (m_build)
                items.push_back(node(child).text);
        }
        if (m_build)
            out = std::move(items);
        return true;
    }

    // Without building, only whether the definition is readable counts; its fields stay empty.
    std::optional<InputDefinition> input_definition(std::size_t index) const
    {
        InputDefinition definition;
        bool has_type = false;
        auto classify = [](std::string_view key) { return static_cast<std::size_t>(input_definition_field_from_name(key)); };
        constexpr auto field_count = static_cast<std::size_t>(InputDefinitionField::Unknown);
        bool readable = read_record<field_count>(index, classify, [&](std::size_t field, std::size_t value) {
            switch (static_cast<InputDefinitionField>(field)) {
            case InputDefinitionField::Type: {
                // Required, so a null spelling is taken as the text it is.
                if (node(value).kind != Kind::Scalar)
                    return false;
                if (m_build)
                    definition.type = node(value).text;
                has_type = true;
                return true;
            }
            case InputDefinitionField::Default: {
                if (is_null(value))
                    return true;
                if (!m_build)
                    return yaml_is_json(m_document, value);
                auto json = yaml_to_json(m_document, value);
                if (!json)
                    return false;
                // An infinite or not-a-number default becomes JSON null, which in a definition means no default,
                // as it does when the page sends one: kept, it would be written back as a null and read as none.
                if (!json->is_null())
                    definition.default_value = std::move(*json);
                return true;
            }
            case InputDefinitionField::Description:
                return m_build ? optional_text(value, definition.description) : is_null(value) || node(value).kind == Kind::Scalar;
            case InputDefinitionField::Options: return options(value, definition.options);
            case InputDefinitionField::Unknown: break;
            }
            return false;
        });
        if (!readable || !has_type)
            return std::nullopt;
        return definition;
    }

    // A map whose later duplicate keys replace the earlier value in its place; a null means absent.
    template<typename ReadValue>
    bool map(std::size_t index, ReadValue read_value) const
    {
        if (is_null(index))
            return true;
        auto const& n = node(index);
        if (n.kind != Kind::Mapping)
            return false;
        for (std::size_t i = 0; i + 1 < n.children.size(); i += 2) {
            auto const& key = node(n.children[i]);
            if (key.kind != Kind::Scalar || !read_value(std::string_view(key.text), n.children[i + 1]))
                return false;
        }
        return true;
    }

    bool inputs(std::size_t index, std::optional<InputsMap>& out) const
    {
        InputsMap inputs;
        bool readable = map(index, [&](std::string_view name, std::size_t value) {
            auto definition = input_definition(value);
            if (!definition)
                return false;
            if (m_build)
                inputs.set(std::string(name), std::move(*definition));
            return true;
        });
        if (readable && m_build && !is_null(index))
            out = std::move(inputs);
        return readable;
    }

    bool sample(std::size_t index, std::optional<ValuesMap>& out) const
    {
        JsonObjectBuilder values;
        bool readable = map(index, [&](std::string_view name, std::size_t value) {
            auto json = yaml_to_json(m_document, value);
            if (!json)
                return false;
            values.set(name, std::move(*json));
            return true;
        });
        if (readable && !is_null(index))
            out = std::move(values).build();
        return readable;
    }

private:
    YamlDocument const& m_document;
    bool m_build;
};

template<std::size_t N>
auto key_classifier(std::array<std::string_view, N> const& keys)
{
    return [&keys](std::string_view key) {
        std::size_t field = 0;
        while (field < N && keys[field] != key)
            ++field;
        return field;
    };
}

// Runs `read` on the document's root; a text without a document reads as an empty mapping.
template<typename Record, typename Read>
std::optional<Record> read_frontmatter(std::string_view text, bool build, Read read)
{
    auto document = compose_yaml(text);
    if (!document)
        return std::nullopt;
    Record record;
    if (document->root && !read(RecordReader(*document, build), *document->root, record))
        return std::nullopt;
    return record;
}

bool read_template_record(RecordReader const& reader, std::size_t root, TemplateFrontmatter& record)
{
    static constexpr std::array<std::string_view, 2> keys { "name", "inputs" };
    return reader.read_record<keys.size()>(root, key_classifier(keys), [&](std::size_t field, std::size_t value) {
        return field == 0 ? reader.optional_text(value, record.name) : reader.inputs(value, record.inputs);
    });
}

}

std::optional<TemplateFrontmatter> read_template_frontmatter_yaml(std::string_view text)
{
    return read_frontmatter<TemplateFrontmatter>(text, true, read_template_record);
}

std::optional<TemplateFrontmatter> read_template_frontmatter_name_yaml(std::string_view text)
{
    if (auto plain = read_plain_template_name(text))
        return TemplateFrontmatter { .name = std::move(*plain), .inputs = std::nullopt };
    return read_frontmatter<TemplateFrontmatter>(text, false, read_template_record);
}

std::optional<InstanceFrontmatter> read_instance_frontmatter_yaml(std::string_view text)
{
    return read_frontmatter<InstanceFrontmatter>(text, true, [](RecordReader const& reader, std::size_t root, InstanceFrontmatter& record) {
        static constexpr std::array<std::string_view, 6> keys { "name", "description", "createdAt", "updatedAt",
            "inputs", "sample" };
        return reader.read_record<keys.size()>(root, key_classifier(keys), [&](std::size_t field, std::size_t value) {
            switch (field) {
            case 0: return reader.optional_text(value, record.name);
            case 1: return reader.optional_text(value, record.description);
            case 2: return reader.optional_text(value, record.created_at);
            case 3: return reader.optional_text(value, record.updated_at);
            case 4: return reader.inputs(value, record.inputs);
            default: return reader.sample(value, record.sample);
            }
        });
    });
}

}
