// A game home in the temporary folder holding the large generated battle and the build's map
// pictures, made once per process and removed at exit.
#pragma once

#include <filesystem>

// prefix names the folder ("vellmoor-view-bench"); the process id follows it.
const std::filesystem::path& LargeBattlePictureHome(const char* prefix);
