// The fuzz targets' home folder, built from the fixtures of the source tree (each file in
// the game folder of its kind, found by its extension), and their round-trip checks.
#include "FuzzSupport.h"

#include "Auxiliary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

const char* FolderOf(const fs::path& file)
{
    static const std::map<std::string, const char*> folders = {
        {".map", "Maps"}, {".oob", "OOBs"}, {".par", "Data"},
        {".dat", "Data"}, {".scn", "Scenarios"}, {".btl", "Saves"},
    };
    const auto found = folders.find(LowerExtension(file));
    return found == folders.end() ? nullptr : found->second;
}

// Copies every file of a known kind below source into its folder of home, where it is
// missing or older. The first file of a name wins, so the bundled battle's files (copied
// first) keep their names.
void CopyFixtures(const fs::path& source, const fs::path& home, std::set<fs::path>& taken)
{
    std::error_code error;
    if (!fs::is_directory(source, error))
        return;
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        const char* folder = it->is_regular_file(error) ? FolderOf(it->path()) : nullptr;
        if (!folder)
            continue;
        const fs::path target = home / folder / it->path().filename();
        fs::create_directories(target.parent_path(), error);
        if (taken.insert(target).second)
            fs::copy_file(it->path(), target, fs::copy_options::update_existing, error);
        error.clear();
    }
}

} // namespace

void SetUpFuzzHome(const char* targetName)
{
    const fs::path home = fs::path(VELLMOOR_FUZZ_HOME_ROOT) / (std::string("home-") + targetName);
    std::error_code error;
    fs::create_directories(home, error);
    std::set<fs::path> taken;
    CopyFixtures(fs::path(VELLMOOR_SOURCE_DIR) / "data", home, taken);
    CopyFixtures(fs::path(VELLMOOR_SOURCE_DIR) / "tests" / "data", home, taken);
    _GameHomeDirectory = home.string();
}

std::string InputText(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

void RoundTripFailure(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "round trip of the %s failed: %s\n", what, detail.c_str());
    std::abort();
}

void ExpectSameWriting(const char* what, const std::string& first, const std::string& second)
{
    if (first == second)
        return;
    const auto mismatch = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    const std::size_t at = static_cast<std::size_t>(mismatch.first - first.begin());
    const std::size_t from = at < 40 ? 0 : at - 40;
    RoundTripFailure(what, "written again it differs at byte " + std::to_string(at) + "\nfirst:  ..." +
                               first.substr(from, 120) + "\nsecond: ..." + second.substr(from, 120));
}
