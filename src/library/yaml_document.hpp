#pragma once

#include "base/fs.hpp"
#include "base/nesting_limit.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillforge {

// One node of a composed YAML document. Aliases are not copied: a collection lists the index of the node its
// alias names, so one node may be reached along several paths.
struct YamlNode {
    enum class Kind : std::uint8_t { Scalar, Sequence, Mapping };

    Kind kind = Kind::Scalar;
    // Plain scalars are the only ones the core schema resolves; quoted, block and !!str-tagged ones are texts.
    bool plain = false;
    std::string text;
    // Sequence items, or mapping keys and values in turn.
    std::vector<std::size_t> children;
};

struct YamlDocument {
    std::vector<YamlNode> nodes;
    // None for a stream without a document (empty text, or only comments).
    std::optional<std::size_t> root;

    YamlNode const& node(std::size_t index) const { return nodes[index]; }
};

// Bounds that make a hostile text unreadable instead of slow: nesting, also through aliases, the number of nodes a
// reader would visit with every alias expanded (the "billion laughs" file), and the bytes of scalar text that
// aliases repeat, counted once for each alias with all the aliases inside what it names (one long text named many
// times). At the file limit, what aliases add costs no more than the largest file does; a document without aliases
// never meets that bound.
struct YamlLimits {
    std::size_t max_depth = max_nesting_depth;
    std::uint64_t min_expanded_nodes = 100'000;
    std::uint64_t expanded_nodes_per_node = 8;
    std::uint64_t max_alias_text = fs::max_file_size;
};

// Composes a text that holds at most one YAML document from the parser's events; none on a syntax error, a second
// document, an unknown alias or a limit exceeded.
std::optional<YamlDocument> compose_yaml(std::string_view text, YamlLimits const& limits = {});

}
