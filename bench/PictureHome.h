// Game homes in the temporary folder, each holding a generated battle and the build's map
// pictures, made once per process and size and removed at exit.
#pragma once

#include <filesystem>

// The home of the large battle (250 x 250 hexes). prefix names the folder
// ("vellmoor-view-bench"); the process id follows it.
const std::filesystem::path& LargeBattlePictureHome(const char* prefix);
// The home of the square battle of side x side hexes (SquareLargeBattle); its folder
// name ends in the side.
const std::filesystem::path& SquareBattlePictureHome(const char* prefix, int side);
