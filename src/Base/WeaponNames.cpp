// Reading "weapon.dat" and the process-wide weapon names.
#include "WeaponNames.h"

#include "Auxiliary.h"
#include "DataFileOpener.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

struct NameCache {
    std::mutex lock;
    bool read = false;
    WeaponNameList names;
};

NameCache& Cache()
{
    static NameCache cache;
    return cache;
}

// Reads the file on the first call, under the lock. The read flag is set even when the file is
// missing or cannot be opened, so a failed attempt is not repeated and the names stay empty.
const WeaponNameList& LoadedNames()
{
    NameCache& cache = Cache();
    std::lock_guard hold(cache.lock);
    if (!cache.read) {
        // ForgetWeaponNames resets only the flag, so the old names are still here; without this a
        // letter that the file no longer names would keep its old one.
        cache.names = {};
        std::string path;
        std::string error;
        if (ResolveGameFile("Data", WeaponNamesFile, path, error)) {
            if (const std::unique_ptr<std::istream> in = OpenDataFile(path, "weapon names file", error))
                ReadWeaponNames(*in, cache.names);
        }
        cache.read = true;
    }
    return cache.names;
}

} // namespace

void ReadWeaponNames(std::istream& in, WeaponNameList& names)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t at = 0;
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at == line.size())
            continue;
        const int index = WeaponTable::IndexOf(line[at]);
        if (index < 0)
            continue;
        // Skips the letter and one separator. In "A Musket" the name starts at 2; a line of just
        // "A" has size 1, and the test below gives it an empty name, as substr throws for a start
        // past the end.
        const std::size_t nameStart = at + 2;
        names[index] = nameStart < line.size() ? line.substr(nameStart).c_str() : "";
    }
}

const XCString& WeaponNameOf(char letter)
{
    static const XCString none;
    const int index = WeaponTable::IndexOf(letter);
    return index < 0 ? none : LoadedNames()[index];
}

void ForgetWeaponNames()
{
    NameCache& cache = Cache();
    std::lock_guard hold(cache.lock);
    cache.read = false;
}
