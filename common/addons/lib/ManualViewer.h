// The programs that show a manual at a named destination: each takes the destination on its
// own command line, so that a dialog's Help button opens the manual at the dialog's section.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A viewer's command: the program and its arguments, each passed as it is (never a shell).
struct ManualViewerCommand {
    std::string program;
    std::vector<std::string> arguments;

    bool operator==(const ManualViewerCommand&) const = default;
};

// Answers the path of a program of that name on the search path, nothing when there is none.
using ProgramFinder = std::function<std::optional<std::string>(const std::string& name)>;

// The Debian package of the viewer the game's set-up installs, named in the message shown
// when no viewer opens a manual.
inline constexpr const char* ManualViewerPackage = "xpdf";

// The commands that show the manual at manualPath at destination, in the order to try them:
// the viewer the game may carry at bundledViewer (empty: none), with "-named-dest
// DESTINATION FILE", then xpdf from the search path with "FILE +DESTINATION". Without a
// destination xpdf opens the manual at its first page.
std::vector<ManualViewerCommand> ManualViewerCommands(const std::string& manualPath, const std::string& destination,
                                                      const std::string& bundledViewer, const ProgramFinder& find);
