// Committing a received turn into the work files, putting back a commit left half done, and
// reading the action log back.
//
// A commit writes every new text beside its work file ("NAME.new"), gives every earlier text
// a second name ("NAME.old"), notes in the journal which files it changes, renames the new
// texts into place and at last removes the journal. Removing the journal is the one step that
// takes the turn: while the journal stands, the commit is undone, by the commit itself when a
// step fails and by the next Recover when the program ended on the way.
#include "PbemWorkFiles.h"

#include "SafeFileWrite.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* KeptWord = "kept";   // the file had a text, kept as NAME.old
constexpr const char* AddedWord = "added"; // the file is new to the folder
// The only files a journal may name.
const std::array<std::string, 3> WorkFileNames = {"pbemail.xxx", "pbemail.yyy", PbemGameRecord::FileName};

PbemCommitFault& InstalledFault()
{
    static PbemCommitFault fault;
    return fault;
}

bool Faulted(PbemCommitStep step, const fs::path& file)
{
    return InstalledFault() && InstalledFault()(step, file.filename().string());
}

fs::path Beside(const fs::path& path, const char* suffix)
{
    fs::path next = path;
    return next += suffix;
}

bool WriteText(const fs::path& path, const std::string& text)
{
    std::string ignored;
    return WriteFileSafely(
        path.string(), [&](std::ostream& out) { return static_cast<bool>(out << text); }, ignored);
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

// Whether something stands at path (a link counts, whatever it names); false when that cannot
// be told.
bool Present(const fs::path& path, bool& present, std::error_code& failure)
{
    const fs::file_status status = fs::symlink_status(path, failure);
    present = fs::exists(status);
    if (status.type() == fs::file_type::not_found)
        failure.clear();
    return !failure;
}

bool IsWorkFileName(const std::string& name)
{
    return std::find(WorkFileNames.begin(), WorkFileNames.end(), name) != WorkFileNames.end();
}

std::string FailedRestore(const fs::path& saves, const std::string& why)
{
    return "Error putting back the work files in " + saves.string() +
           " as they were before a turn that was not taken: " + why;
}

} // namespace

bool PbemWorkFiles::Commit(const PbemTurn& turn, const PbemGameRecord* game, std::string& error) const
{
    if (turn.stateSealed) {
        error = "The battle state of the turn is still sealed";
        return false;
    }
    if (!Recover(error))
        return false;
    const std::string failed = "Error writing the work files in " + _saves.string() + "; the earlier ones are kept";
    std::vector<std::pair<fs::path, std::string>> texts = {{StatePath(), PbemTurnFile::JoinLines(turn.stateLines)},
                                                           {LogPath(), PbemTurnFile::JoinLines(turn.logLines)}};
    if (game)
        texts.emplace_back(RecordPath(), game->Text());
    std::vector<Changed> changed;
    std::string journal;
    for (const auto& [target, text] : texts) {
        if (!Stage(target, text, changed)) {
            RemoveLeftovers();
            error = failed;
            return false;
        }
        journal += std::string(changed.back().kept ? KeptWord : AddedWord) + " " + changed.back().name + "\n";
    }
    if (Faulted(PbemCommitStep::Journal, JournalPath()) || !WriteText(JournalPath(), journal)) {
        // A journal whose write failed only as it was closed must not outlive the commit.
        std::error_code ignored;
        fs::remove(JournalPath(), ignored);
        RemoveLeftovers();
        error = failed;
        return false;
    }
    const auto undo = [&] {
        if (RollBack(changed, error))
            error = failed;
        return false;
    };
    for (const auto& [target, text] : texts) {
        std::error_code failure;
        if (Faulted(PbemCommitStep::Rename, target))
            return undo();
        fs::rename(Beside(target, ".new"), target, failure);
        if (failure)
            return undo();
    }
    std::error_code failure;
    if (Faulted(PbemCommitStep::Decide, JournalPath()) || !fs::remove(JournalPath(), failure))
        return undo();
    RemoveLeftovers();
    error.clear();
    return true;
}

bool PbemWorkFiles::Stage(const fs::path& target, const std::string& text, std::vector<Changed>& changed) const
{
    if (Faulted(PbemCommitStep::Write, target) || !WriteText(Beside(target, ".new"), text))
        return false;
    std::error_code failure;
    bool exists = false;
    if (!Present(target, exists, failure))
        return false;
    if (exists && (Faulted(PbemCommitStep::Keep, target) || !Keep(target, Beside(target, ".old"))))
        return false;
    changed.push_back({target.filename().string(), exists});
    return true;
}

bool PbemWorkFiles::RollBack(const std::vector<Changed>& changed, std::string& error) const
{
    for (const Changed& file : changed) {
        const fs::path target = _saves / file.name;
        const fs::path kept = Beside(target, ".old");
        std::error_code failure;
        bool left = false;
        if (Faulted(PbemCommitStep::Restore, target))
            failure = std::make_error_code(std::errc::io_error);
        else if (!file.kept)
            fs::remove(target, failure);
        // Once put back the earlier text has no second name left: it was put back before.
        else if (Present(kept, left, failure) && left)
            fs::rename(kept, target, failure);
        if (failure) {
            error = FailedRestore(_saves, target.string() + ": " + failure.message());
            return false;
        }
    }
    std::error_code failure;
    fs::remove(JournalPath(), failure);
    if (failure) {
        error = FailedRestore(_saves, JournalPath().string() + ": " + failure.message());
        return false;
    }
    RemoveLeftovers();
    return true;
}

bool PbemWorkFiles::Recover(std::string& error) const
{
    std::error_code failure;
    bool pending = false;
    if (!Present(JournalPath(), pending, failure)) {
        error = FailedRestore(_saves, JournalPath().string() + ": " + failure.message());
        return false;
    }
    if (!pending) {
        RemoveLeftovers();
        return true;
    }
    const std::optional<std::vector<Changed>> changed = ReadJournal();
    if (!changed) {
        error = FailedRestore(_saves, JournalPath().string() + " cannot be read");
        return false;
    }
    return RollBack(*changed, error);
}

std::optional<std::vector<PbemWorkFiles::Changed>> PbemWorkFiles::ReadJournal() const
{
    std::ifstream in(JournalPath(), std::ios::binary);
    std::vector<Changed> changed;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word;
        std::string name;
        std::string more;
        const bool known = fields >> word >> name && !(fields >> more) && IsWorkFileName(name) &&
                           (word == KeptWord || word == AddedWord);
        if (!known || changed.size() == WorkFileNames.size())
            return std::nullopt;
        changed.push_back({name, word == KeptWord});
    }
    if (!in.eof())
        return std::nullopt;
    return changed;
}

void PbemWorkFiles::RemoveLeftovers() const
{
    std::error_code ignored;
    for (const std::string& name : WorkFileNames) {
        fs::remove(Beside(_saves / name, ".new"), ignored);
        fs::remove(Beside(_saves / name, ".old"), ignored);
    }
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

PbemCommitFault PbemWorkFiles::InstallFault(PbemCommitFault fault)
{
    PbemCommitFault previous = std::move(InstalledFault());
    InstalledFault() = std::move(fault);
    return previous;
}
