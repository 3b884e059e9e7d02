// The File menu's folder rules and the home-folder test.
#include "DocumentPaths.h"

#include "Auxiliary.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

// Sorts file names into the game's folders by their text, while IsInsideFolder resolves real paths
// on disk. StartBattleFile chains two of the rules: the scenarios folder is taken off before the
// saves folder is put in front.
std::string WithForwardSlashes(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string WithoutScenariosFolder(const std::string& name)
{
    const std::string path = WithForwardSlashes(name);
    if (!StartsWithFolder(path, ScenariosFolderName)) {
        return path;
    }
    // Cuts the first component only: "Scenarios/a/b.btl" gives "a/b.btl".
    return path.substr(path.find('/') + 1);
}

std::string InSavesFolder(const std::string& name)
{
    const std::string path = WithForwardSlashes(name);
    return StartsWithFolder(path, SavesFolderName) ? path : GameFile(SavesFolderName, path.c_str());
}

std::string StartBattleFile(const std::string& startFile) { return InSavesFolder(WithoutScenariosFolder(startFile)); }

std::string StartScenarioFile(const std::string& startFile)
{
    // An empty name stays empty instead of turning into the folder's path.
    return startFile.empty() ? std::string() : GameFile(ScenariosFolderName, startFile.c_str());
}

bool IsInsideFolder(const std::string& path, const std::string& folder)
{
    std::error_code failed;
    // weakly_canonical accepts a path whose last parts do not exist yet.
    const fs::path file = fs::weakly_canonical(fs::absolute(WithForwardSlashes(path), failed), failed);
    if (failed) {
        return false;
    }
    const fs::path root = fs::weakly_canonical(fs::absolute(folder.empty() ? "." : folder, failed), failed);
    if (failed) {
        return false;
    }
    // The root's components, without the empty one a trailing "/" leaves.
    auto rootEnd = root.end();
    // "/g/" ends in an empty component that would match no file; a bare "/" has none to drop.
    if (root.has_relative_path() && root.filename().empty()) {
        --rootEnd;
    }
    const auto [rootStop, fileStop] = std::mismatch(root.begin(), rootEnd, file.begin(), file.end());
    // The second test excludes the folder itself.
    return rootStop == rootEnd && fileStop != file.end();
}
