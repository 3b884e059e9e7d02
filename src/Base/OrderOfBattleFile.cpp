// Opening, checking and replacing order-of-battle files.
#include "OrderOfBattleFile.h"
#include "SafeFileWrite.h"

#include "Auxiliary.h"
#include "OrderOfBattle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

bool ReadOrderOfBattleFile(const char* name, OrderOfBattle& oob, std::string& error)
{
    std::string path;
    std::string problem;
    if (!ResolveGameFile(OrderOfBattleFolder, name, path, problem)) {
        error = std::string("order of battle \"") + (name ? name : "") + "\": " + problem;
        return false;
    }
    return ReadOrderOfBattlePath(path, oob, error);
}

bool ReadOrderOfBattlePath(const std::string& path, OrderOfBattle& oob, std::string& error)
{
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        error = path + ": no such order-of-battle file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": the file cannot be opened";
        return false;
    }
    in.imbue(std::locale::classic());
    if (!oob.Read(in, path, error))
        return false;
    if (in.bad()) {
        error = path + ": the file could not be read to its end";
        return false;
    }
    return true;
}

bool WriteOrderOfBattlePath(const std::string& path, const OrderOfBattle& oob, std::string& error)
{
    return WriteFileSafely(path, [&oob](std::ostream& out) { return oob.Write(out); }, error);
}
