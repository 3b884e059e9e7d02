// The main menu as a table: one row per item, in the order the menu bar shows
// them. The menu is built from the rows whose command some layer of the window
// has added.
#pragma once

#include <span>

class CommandRegistry;
class QMenuBar;

struct MenuRow {
    // The menu and its popups, separated by "/" ("Settings/Toolbar/Category").
    const char* path;
    // The command; 0 for a separator.
    unsigned id;
    // The item's text; "\t" stands before its key.
    const char* text;
};

// The rows of the main menu.
std::span<const MenuRow> MainMenuRows();
// Fills the menu bar from the rows; a row without a command is left out, and so
// are a separator that would stand first, last or beside another and a menu
// left empty.
void BuildMenuBar(QMenuBar& bar, std::span<const MenuRow> rows, CommandRegistry& commands);
