// Small helpers every subsystem uses: game file paths (joined with "/", a "\" in a
// name read from a file taken as a separator, names from files kept inside the game
// folder, data files found whatever the case of their names), file tests, the
// manual launcher and a few text and waiting helpers.
#pragma once

#include "XCString.h"

#include <chrono>
#include <string>

// The game's home folder, the current folder at start-up; the second place
// FileExists looks and the folder that names read from files are confined to.
extern std::string _GameHomeDirectory;
// Stays 0 for the whole run; MessageBoxX reports it in its trace lines.
extern unsigned char _pause_auto_scrollX;

// The path of the file name in the folder base, joined with "/". A "\" in the name
// counts as "/". A name that already holds a folder ("/") or a drive (":") is a path
// already and comes back as it is. An empty name gives "" (and a DEBUG line).
std::string GameFile(const XCString& base, const char* name);

// The checked form of GameFile for names read from files, which may come from the
// other player: refuses an empty name, an absolute path, a drive or device (":") and
// any ".." component with a clear error, and a name that leads out of that folder through
// a symbolic link like ".."; otherwise sets path to the file below the
// game's home folder (below base when base is an absolute folder), spelled as the
// file on disk is when only the case of the name differs.
bool ResolveGameFile(const XCString& base, const char* name, std::string& path, std::string& error);

// True when the first component of name (a "\\" counting as "/") is folder, whatever the
// case: "maps/x.map" is in "Maps", "oldMaps/x.map" and "Maps" alone are not.
bool StartsWithFolder(const std::string& name, const std::string& folder);

// folder joined with relativeName; when that file does not exist, each component of
// relativeName is looked up case-insensitively (the first match in name order).
// Without any match the exact path comes back.
std::string FindGameFile(const std::string& folder, const std::string& relativeName);

// False for a null or empty name; true when the name itself exists, or the name
// below _GameHomeDirectory.
bool FileExists(const char* name);
bool FileExists(const std::string& name);

// Every "\" becomes a line break ("\r\n"); one blank directly after it is dropped.
// The result lives in one static text that the next call overwrites.
const char* ExpandLineBreaks(const char* text);

// Opens the PDF manual pdfName from the "Manuals" folder: at namedDestination (when one is
// given) in a viewer that goes there (ManualViewerCommands), else with the desktop's program
// for PDF files. A missing manual, or one that nothing opens, is said in a box (caption
// "Help"); the answer is whether a program was started.
bool OpenManual(const char* pdfName, const char* namedDestination);

// True for optional blanks, at most one "-", optional blanks, one unbroken run of
// digits and optional blanks, in that order.
bool IsIntegerText(const char* text);

// Tries to open the file for reading once a second until that succeeds (true) or
// limit has passed (false); a limit of 0 tries once.
bool WaitForFile(const char* name, std::chrono::seconds limit);

// Returns after seconds have passed on the steady clock, spinning meanwhile.
void BusyWait(int seconds);
