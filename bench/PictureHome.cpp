// The large battle's home with the build's map pictures.
#include "PictureHome.h"

#include "LargeBattle.h"

#include <unistd.h>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

std::filesystem::path _made;

void RemoveHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(_made, ignored);
}

} // namespace

const std::filesystem::path& LargeBattlePictureHome(const char* prefix)
{
    if (!_made.empty()) {
        return _made;
    }
    const auto folder = std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::create_directory_symlink(std::filesystem::path(VELLMOOR_PICTURE_HOME) / "Map", folder / "Map");
    std::string report;
    if (!MakeLargeBattle(folder.string(), LargeBattleSize{}, report)) {
        std::cerr << "cannot generate the large battle: " << report << '\n';
        std::exit(1);
    }
    _made = folder;
    std::atexit(RemoveHome);
    return _made;
}
