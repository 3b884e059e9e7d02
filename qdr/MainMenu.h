// The main menu as a table: one row per item, in the order the menu bar shows
// them. Every row names a command some layer of the window adds; one that does
// not is left out of the menu and named in the error log.
#pragma once

#include <span>
#include <vector>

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
// The rows whose command the registry does not hold.
std::vector<MenuRow> RowsWithoutCommand(std::span<const MenuRow> rows, const CommandRegistry& commands);
// Fills the menu bar from the rows; a row without a command is left out (and
// logged), and so are a separator that would stand first, last or beside
// another and a menu left empty.
void BuildMenuBar(QMenuBar& bar, std::span<const MenuRow> rows, CommandRegistry& commands);
