// The manual viewers' command lines.
#include "ManualViewer.h"

std::vector<ManualViewerCommand> ManualViewerCommands(const std::string& manualPath, const std::string& destination,
                                                      const std::string& bundledViewer, const ProgramFinder& find)
{
    std::vector<ManualViewerCommand> commands;
    if (!bundledViewer.empty() && !destination.empty())
        commands.push_back({bundledViewer, {"-named-dest", destination, manualPath}});
    if (const std::optional<std::string> xpdf = find ? find(ManualViewerPackage) : std::nullopt) {
        // The "+" keeps a destination from ever reading as one of xpdf's options.
        if (destination.empty())
            commands.push_back({*xpdf, {manualPath}});
        else
            commands.push_back({*xpdf, {manualPath, "+" + destination}});
    }
    return commands;
}
