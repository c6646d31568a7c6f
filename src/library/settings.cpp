#include "library/settings.hpp"

#include "base/atomic_file.hpp"
#include "base/fs.hpp"
#include "base/json.hpp"

namespace quillforge {

namespace {

constexpr std::string_view root_folder_key = "rootFolder";

// The root as one JSON value: a text, or null for none; anything else makes the file unreadable.
std::optional<Settings> settings_from_value(Json const& value)
{
    if (value.is_null())
        return Settings {};
    if (value.is_string())
        return Settings { value.get<std::string>() };
    return std::nullopt;
}

}

std::optional<Settings> parse_settings_text(std::string_view text)
{
    // The JSON library would skip a byte-order mark; the file format does not allow one.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
    int root_members = 0;
    auto count_root_members = [&](int depth, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::key && depth == 1 && parsed == root_folder_key)
            ++root_members;
        return true;
    };
    Json value = Json::parse(text, count_root_members, false);
    if (value.is_discarded())
        return std::nullopt;
    if (value.is_object()) {
        // The reader keeps only the last of two equal keys, so a repeated root is caught while parsing.
        if (root_members > 1)
            return std::nullopt;
        auto root = value.find(root_folder_key);
        return root == value.end() ? Settings {} : settings_from_value(*root);
    }
    if (value.is_array()) {
        if (value.empty())
            return Settings {};
        if (value.size() > 1)
            return std::nullopt;
        return settings_from_value(value.front());
    }
    return std::nullopt;
}

std::string compose_settings_text(Settings const& settings)
{
    std::string text = "{\n  \"rootFolder\": ";
    if (settings.root_folder)
        append_json_string(text, *settings.root_folder);
    else
        text += "null";
    text += "\n}";
    return text;
}

Settings load_settings(SettingsLocation const& location)
{
    if (!location)
        return {};
    auto text = fs::read_text_file(*location);
    if (!text)
        return {};
    return parse_settings_text(*text).value_or(Settings {});
}

Result<void> save_settings(SettingsLocation const& location, Settings const& settings)
{
    TRY(location);
    TRY(fs::create_directories(location->parent_path()));
    return replace_file(*location, compose_settings_text(settings));
}

}
