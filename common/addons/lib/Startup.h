// The start-up values that the support library reads: home folder, log paths,
// program and module name and the second side's name. The program sets them once,
// before any battle is opened and before anything is logged.
#pragma once

#include <string>

// Takes homeDirectory as the game's home folder, creates its "Logs" folder when it is
// missing, fills the four log paths, deletes the engine, A/I and path logs (the error
// log keeps growing) and sets the second side's name to "Allies". A "Logs" that is a link
// leading out of the home folder is written to but nothing in it is deleted.
void InitStartupValues(const std::string& homeDirectory);

// Removes the "Logs" folder again when InitStartupValues made it and nothing was logged in
// it: a tool that refuses its files leaves no trace in the folder it was pointed at.
void RemoveUnusedLogsFolder();

// Name of side 1: "Allied" until start-up, "Allies" after it.
extern std::string _secondSideName;
