// Opening, checking and replacing order-of-battle files.
#include "OrderOfBattleFile.h"
#include "SafeFileWrite.h"

#include "Auxiliary.h"
#include "DataFileOpener.h"
#include "OrderOfBattle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

// Resolves, opens, reads and replaces order-of-battle files, leaving the form of the text to
// OrderOfBattle. A name from a battle file is first resolved below the order-of-battle folder and
// then takes the same route as a path given directly. Both reading routes share one opener and one
// check of the opened stream, and differ in whether oob is emptied between the two. Writing hands
// oob's own writer to the safe file replacement.
FileError OrderOfBattleRefusal(const char* name, const std::string& problem)
{
    // No file is named yet: the record's field names the refused reference.
    return FileError{{}, 0, std::string("order of battle \"") + (name ? name : "") + "\"", problem};
}

bool ReadOrderOfBattleFile(const char* name, OrderOfBattle& oob, FileError& error)
{
    std::string path;
    std::string problem;
    if (!ResolveGameFile(OrderOfBattleFolder, name, path, problem)) {
        error = OrderOfBattleRefusal(name, problem);
        return false;
    }
    return ReadOrderOfBattlePath(path, oob, error);
}

namespace {

std::unique_ptr<std::istream> OpenOrderOfBattle(const std::string& path, FileError& error)
{
    std::string refusal;
    std::unique_ptr<std::istream> in = OpenDataFile(path, "order-of-battle file", refusal);
    // A null stream is the sign of refusal; its text is then tied to path as an error of the whole
    // file.
    if (!in)
        error = WholeFileError(path, refusal);
    return in;
}

bool ReadOpened(std::istream& in, const std::string& path, OrderOfBattle& oob, FileError& error)
{
    if (!oob.Read(in, path, error))
        return false;
    if (in.bad()) {
        error = FileError{path, 0, {}, "the file could not be read to its end"};
        return false;
    }
    return true;
}

} // namespace

bool ReadOrderOfBattlePath(const std::string& path, OrderOfBattle& oob, FileError& error)
{
    const std::unique_ptr<std::istream> in = OpenOrderOfBattle(path, error);
    // The && keeps a null stream from being dereferenced; OpenOrderOfBattle has filled error by
    // then.
    return in && ReadOpened(*in, path, oob, error);
}

bool ReadOrderOfBattleInPlace(const std::string& path, OrderOfBattle& oob, FileError& error)
{
    const std::unique_ptr<std::istream> in = OpenOrderOfBattle(path, error);
    if (!in)
        return false;
    oob.Clear();
    return ReadOpened(*in, path, oob, error);
}

bool WriteOrderOfBattlePath(const std::string& path, const OrderOfBattle& oob, std::string& error)
{
    // The callback passes on Write's result, which is how a failed stream becomes known to
    // WriteFileSafely.
    return WriteFileSafely(
        path, [&oob](std::ostream& out) { return oob.Write(out); }, error);
}
