// The generated battles' homes with the build's map pictures.
#include "PictureHome.h"

#include "LargeBattle.h"

#include <unistd.h>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace {

// Both public functions make a folder name from the prefix and the process id and pass it to
// MadeHome, which returns the folder already stored for that side or generates the battle and
// stores it. The side alone is the key, so the first call for a side settles the folder's name for
// later ones.
std::map<int, std::filesystem::path>& Made()
{
    // Never destroyed: the folders are removed at exit, after the statics may be gone.
    static auto* made = new std::map<int, std::filesystem::path>;
    return *made;
}

void RemoveHomes()
{
    for (const auto& [side, folder] : Made()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

const std::filesystem::path& MadeHome(const std::string& name, const LargeBattleSize& size, int side)
{
    auto& made = Made();
    if (const auto found = made.find(side); found != made.end()) {
        return found->second;
    }
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    // The pictures are linked, not copied; remove_all later deletes the link and leaves its target
    // alone.
    std::filesystem::create_directory_symlink(std::filesystem::path(VELLMOOR_PICTURE_HOME) / "Map", folder / "Map");
    std::string report;
    if (!MakeLargeBattle(folder.string(), size, report)) {
        std::cerr << "cannot generate the large battle: " << report << '\n';
        std::exit(1);
    }
    // The map is empty only before the first home is stored, so the handler is registered once.
    if (made.empty()) {
        std::atexit(RemoveHomes);
    }
    // Later insertions into a std::map do not move its elements, so callers may keep this
    // reference.
    return made.emplace(side, folder).first->second;
}

} // namespace

const std::filesystem::path& LargeBattlePictureHome(const char* prefix)
{
    const LargeBattleSize size;
    return MadeHome(std::string(prefix) + "-" + std::to_string(getpid()), size, size.width);
}

const std::filesystem::path& SquareBattlePictureHome(const char* prefix, int side)
{
    return MadeHome(std::string(prefix) + "-" + std::to_string(getpid()) + "-" + std::to_string(side),
                    SquareLargeBattle(side), side);
}
