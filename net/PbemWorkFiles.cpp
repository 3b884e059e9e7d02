// Committing a received turn into the work files, and reading the action log back.
#include "PbemWorkFiles.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace {

bool WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << PbemTurnFile::JoinLines(lines);
    out.close();
    return !out.fail();
}

std::filesystem::path Beside(const std::filesystem::path& path)
{
    std::filesystem::path next = path;
    return next += ".new";
}

} // namespace

bool PbemWorkFiles::Commit(const PbemTurn& turn, std::string& error) const
{
    if (turn.stateSealed) {
        error = "The battle state of the turn is still sealed";
        return false;
    }
    const auto state = Beside(StatePath());
    const auto log = Beside(LogPath());
    std::error_code failure;
    if (WriteLines(state, turn.stateLines) && WriteLines(log, turn.logLines)) {
        std::filesystem::rename(state, StatePath(), failure);
        if (!failure)
            std::filesystem::rename(log, LogPath(), failure);
    } else {
        failure = std::make_error_code(std::errc::io_error);
    }
    if (failure) {
        std::error_code ignored;
        std::filesystem::remove(state, ignored);
        std::filesystem::remove(log, ignored);
        error = "Error writing the work files in " + _saves.string();
        return false;
    }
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
