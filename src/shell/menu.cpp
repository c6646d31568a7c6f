/*
 * Builders for the three kinds of menu items, and check_menu, which looks through the custom items
 * of every submenu for empty or repeated ids before a menu is used.
 */
#include "shell/menu.hpp"

#include <fmt/format.h>
#include <set>

namespace quillforge {

MenuItem custom_menu_item(std::string id, std::string title, bool enabled)
{
    MenuItem item;
    item.kind = MenuItem::Kind::Custom;
    item.id = std::move(id);
    item.title = std::move(title);
    item.enabled = enabled;
    return item;
}

MenuItem predefined_menu_item(PredefinedItem role)
{
    MenuItem item;
    item.kind = MenuItem::Kind::Predefined;
    item.role = role;
    return item;
}

MenuItem about_menu_item(AboutMetadata about)
{
    auto item = predefined_menu_item(PredefinedItem::About);
    item.about = std::move(about);
    return item;
}

// A default MenuItem is already a separator.
MenuItem menu_separator() { return MenuItem {}; }

Result<void> check_menu(Menu const& menu)
{
    // One set for the whole bar, so an id used in two different submenus is refused as well.
    std::set<std::string> ids;
    for (auto const& submenu : menu.submenus) {
        for (auto const& item : submenu.items) {
            // Predefined items and separators carry no id and are not checked.
            if (item.kind != MenuItem::Kind::Custom)
                continue;
            if (item.id.empty())
                return fail(fmt::format("the menu item \"{}\" has no id", item.title));
            if (!ids.insert(item.id).second)
                return fail(fmt::format("the menu id \"{}\" is used twice", item.id));
        }
    }
    return {};
}

}
