#pragma once

#include "shell/menu.hpp"

#include <string>

namespace quillforge {

class App;

// Settings of the About box and the Help item.
inline constexpr char const* product_website = "https://quillforge.app";
inline constexpr char const* about_credit = "Made by the Quillforge developers (quillforge.app)";

// The application menu: "Quillforge", "Edit", "View", "Window" and "Help", with the two items of our own,
// "check-updates" and "help-website".
Menu describe_menu_bar(App const& app);

// The menu-event hook: acts on the two ids of our own (compared exactly) and ignores every other.
void on_menu_event(App& app, std::string const& menu_id);

}
