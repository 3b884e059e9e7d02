// Committing a received turn into the work files, and reading the action log back.
#include "PbemWorkFiles.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool WriteLines(const fs::path& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << PbemTurnFile::JoinLines(lines);
    out.close();
    return !out.fail();
}

fs::path Beside(const fs::path& path, const char* suffix)
{
    fs::path next = path;
    return next += suffix;
}

// A second name for the file at path (a copy where links cannot be made), to put it back.
bool Keep(const fs::path& path, const fs::path& kept)
{
    std::error_code failure;
    fs::remove(kept, failure);
    fs::create_hard_link(path, kept, failure);
    if (failure)
        fs::copy_file(path, kept, fs::copy_options::overwrite_existing, failure);
    return !failure;
}

} // namespace

bool PbemWorkFiles::Commit(const PbemTurn& turn, std::string& error) const
{
    if (turn.stateSealed) {
        error = "The battle state of the turn is still sealed";
        return false;
    }
    const fs::path state = Beside(StatePath(), ".new");
    const fs::path log = Beside(LogPath(), ".new");
    const fs::path keptState = Beside(StatePath(), ".old");
    const auto cleanUp = [&] {
        std::error_code ignored;
        for (const fs::path& left : {state, log, keptState})
            fs::remove(left, ignored);
    };
    error = "Error writing the work files in " + _saves.string() + "; the earlier ones are kept";
    if (!WriteLines(state, turn.stateLines) || !WriteLines(log, turn.logLines)) {
        cleanUp();
        return false;
    }
    // Two renames: when the second fails, the first is undone, so the work files are either
    // both the turn's or both as they were.
    std::error_code failure;
    const bool hadState = fs::exists(StatePath(), failure);
    if (failure || (hadState && !Keep(StatePath(), keptState))) {
        cleanUp();
        return false;
    }
    fs::rename(state, StatePath(), failure);
    if (failure) {
        cleanUp();
        return false;
    }
    fs::rename(log, LogPath(), failure);
    if (failure) {
        std::error_code restored;
        if (hadState)
            fs::rename(keptState, StatePath(), restored);
        else
            fs::remove(StatePath(), restored);
        if (restored) {
            error = "Error writing the work files in " + _saves.string() + "; the earlier battle state is kept as " +
                    keptState.string();
            return false;
        }
        cleanUp();
        return false;
    }
    cleanUp();
    error.clear();
    return true;
}

std::optional<std::vector<std::string>> PbemWorkFiles::LogLines(std::string& error) const
{
    std::ifstream in(LogPath(), std::ios::binary);
    if (!in) {
        error = "Error opening log file: " + LogPath().string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return PbemTurnFile::SplitLines(text.str());
}
