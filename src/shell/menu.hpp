#pragma once

#include "base/error.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quillforge {

// The platform's standard menu items; each acts on its own. A platform without an item leaves it out.
enum class PredefinedItem {
    About,
    Services,
    Hide,
    HideOthers,
    ShowAll,
    Quit,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Fullscreen,
    Minimize,
    Zoom,
};

// What the About item shows.
struct AboutMetadata {
    std::string name;
    std::string version;
    std::string copyright;
    std::string website;
};

struct MenuItem {
    enum class Kind { Custom, Predefined, Separator };
    Kind kind = Kind::Separator;
    // Custom items: the id handed to the menu-event hooks, and the title shown.
    std::string id;
    std::string title;
    bool enabled = true;
    // A GTK accelerator text ("<Primary>q"); none for most custom items.
    std::optional<std::string> accelerator;
    PredefinedItem role = PredefinedItem::About;
    // The About item only.
    std::optional<AboutMetadata> about;
};

MenuItem custom_menu_item(std::string id, std::string title, bool enabled = true);
MenuItem predefined_menu_item(PredefinedItem role);
MenuItem about_menu_item(AboutMetadata about);
MenuItem menu_separator();

struct Submenu {
    std::string title;
    bool enabled = true;
    std::vector<MenuItem> items;
};

// A menu bar: its submenus from left to right.
struct Menu {
    std::vector<Submenu> submenus;
};

// Refuses a menu whose custom items have an empty or repeated id, since a choice could not be told apart.
Result<void> check_menu(Menu const& menu);

}
