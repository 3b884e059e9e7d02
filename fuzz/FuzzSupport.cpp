// The fuzz targets' home folder, built from the fixtures of the source tree (each file in
// the game folder of its kind, found by its extension), and their round-trip checks.
#include "FuzzSupport.h"

#include "Auxiliary.h"
#include "DataFileOpener.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives the extension with its dot in lower case, so ".MAP" and ".map" find the same entry in
// FolderOf.
std::string LowerExtension(const fs::path& path)
{
    std::string extension = path.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Null means a file of no known kind, or one without an extension, which CopyFixtures skips.
const char* FolderOf(const fs::path& file)
{
    static const std::map<std::string, const char*> folders = {
        {".map", "Maps"}, {".oob", "OOBs"},      {".par", "Data"},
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
    // The error_code overloads keep the walk from throwing; a source folder that is absent simply
    // adds nothing.
    std::error_code error;
    if (!fs::is_directory(source, error))
        return;
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        const char* folder = it->is_regular_file(error) ? FolderOf(it->path()) : nullptr;
        if (!folder)
            continue;
        const fs::path target = home / folder / it->path().filename();
        fs::create_directories(target.parent_path(), error);
        // Subfolders of source are flattened, so files of one name and kind meet at one target.
        // The set spans both calls from SetUpFuzzHome, and a later file is passed over even when
        // it is newer.
        if (taken.insert(target).second)
            fs::copy_file(it->path(), target, fs::copy_options::update_existing, error);
        error.clear();
    }
}

// A read-only stream over text that outlives it, seekable like a file.
class MemoryFile : private std::streambuf, public std::istream {
public:
    // The streambuf base is listed first, so it is constructed before the istream base receives
    // its pointer.
    explicit MemoryFile(const std::string& text) : std::istream(static_cast<std::streambuf*>(this))
    {
        // setg wants a non-const pointer, but only a get area is set up, so the text is never
        // written.
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }

private:
    // Also answers tellg, which asks for offset 0 from the current place. In a text of 10 bytes,
    // -4 from the end gives 6.
    pos_type seekoff(off_type offset, std::ios::seekdir way, std::ios::openmode) override
    {
        const off_type base = way == std::ios::beg ? 0 : way == std::ios::cur ? gptr() - eback() : egptr() - eback();
        return seekpos(pos_type(base + offset), std::ios::in);
    }
    pos_type seekpos(pos_type position, std::ios::openmode) override
    {
        const off_type at = off_type(position);
        // The place just past the last byte is allowed, as in a file; anything beyond gives -1,
        // which makes seekg fail.
        if (at < 0 || at > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return position;
    }
};

std::string Normal(const fs::path& path) { return path.lexically_normal().string(); }

} // namespace

// Call after SetUpFuzzHome, since it reads the folders below the home set there.
void ServeHomeDataFromMemory()
{
    // Static because the installed server and the streams it hands out use these strings long
    // after this function returns.
    static std::map<std::string, std::string> files;
    std::error_code error;
    for (const char* folder : {"Maps", "OOBs", "Data"}) {
        for (fs::directory_iterator it(fs::path(_GameHomeDirectory) / folder, error), end; !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file(error))
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream contents;
            contents << in.rdbuf();
            files[Normal(it->path())] = contents.str();
        }
        error.clear();
    }
    // Both storing and looking up go through Normal, so "Maps/./a.map" finds "Maps/a.map" below
    // the same home.
    InstallDataFileServer([](const std::string& path) -> std::unique_ptr<std::istream> {
        const auto found = files.find(Normal(path));
        if (found == files.end())
            return nullptr;
        return std::make_unique<MemoryFile>(found->second);
    });
}

void SetUpFuzzHome(const char* targetName)
{
    const fs::path home = fs::path(VELLMOOR_FUZZ_HOME_ROOT) / (std::string("home-") + targetName);
    std::error_code error;
    fs::create_directories(home, error);
    std::set<fs::path> taken;
    // The order decides which file keeps a shared name: "data" goes before "tests/data".
    CopyFixtures(fs::path(VELLMOOR_SOURCE_DIR) / "data", home, taken);
    CopyFixtures(fs::path(VELLMOOR_SOURCE_DIR) / "tests" / "data", home, taken);
    _GameHomeDirectory = home.string();
}

std::string InputText(const std::uint8_t* data, std::size_t size)
{
    // The explicit size keeps NUL bytes inside the input.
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
    // The four-iterator form stops at the shorter text, so "ab" against "abc" differs at byte 2.
    const auto mismatch = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    const std::size_t at = static_cast<std::size_t>(mismatch.first - first.begin());
    // Shows up to 40 bytes of lead-in: a difference at 100 prints bytes 60 to 179. The test keeps
    // the unsigned subtraction from wrapping, and from never passes either text's end, so substr
    // cannot throw.
    const std::size_t from = at < 40 ? 0 : at - 40;
    RoundTripFailure(what, "written again it differs at byte " + std::to_string(at) + "\nfirst:  ..." +
                               first.substr(from, 120) + "\nsecond: ..." + second.substr(from, 120));
}
