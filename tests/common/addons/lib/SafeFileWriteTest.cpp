// The safe writer: a planted link, two saves of one name at once, permissions, links to the
// target, read-only targets and folders, and the clean-up after a killed save.
#include "SafeFileWrite.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Saves short texts through WriteFileSafely into a temporary home and then looks at the target, at
// the error text and at what else lies in the folder. The writer fills a temporary file beside the
// target and renames it over it, except that a file with several hard links is written in place. A
// failed save has to leave the earlier file as it was and say so in the error. Failures the system
// would not produce on demand are injected for one step of the save through
// InstallSafeWriteFailure.
bool Save(const std::string& path, const std::string& text, std::string& error)
{
    return WriteFileSafely(
        path, [&text](std::ostream& out) { return static_cast<bool>(out << text); }, error);
}

// Sorted, because a directory iterator gives no particular order. Comparing the whole list makes a
// forgotten temporary file show up as an extra name.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class SafeFileWrite : public testing::Test {
protected:
    // Makes the earlier save and returns its path. The refusal tests look for the default text
    // again.
    std::string Target(const std::string& text = "old battle\n") { return home.WriteFile("Saves/battle.btl", text); }

    TempHome home;
    std::string error;
};

TEST_F(SafeFileWrite, ReplacesTheFileAndLeavesNothingBeside)
{
    const std::string target = Target();
    ASSERT_TRUE(Save(target, "new battle\n", error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(TempHome::ReadFile(target), "new battle\n");
    EXPECT_EQ(Entries(home / "Saves"), std::vector<std::string>{"battle.btl"});

    // The same call with no earlier file to replace.
    const std::string fresh = home / "Saves/fresh.btl";
    ASSERT_TRUE(Save(fresh, "first\n", error)) << error;
    EXPECT_EQ(TempHome::ReadFile(fresh), "first\n");
}

TEST_F(SafeFileWrite, APlantedLinkBesideTheTargetIsNeverWrittenThrough)
{
    const TempHome outside;
    const std::string victim = outside.WriteFile("victim.txt", "precious\n");
    const std::string target = Target();
    // One link has a plain name that is easy to foresee, the other has the form of the writer's
    // own temporary names. Opening either for writing would overwrite the victim.
    fs::create_symlink(victim, target + ".tmp");
    fs::create_symlink(victim, target + ".tmp-aaaaaa");

    ASSERT_TRUE(Save(target, "new battle\n", error)) << error;
    EXPECT_EQ(TempHome::ReadFile(victim), "precious\n");
    EXPECT_EQ(TempHome::ReadFile(target), "new battle\n");
    // The clean-up of left-over temporaries has to pass over a link, even one whose name fits.
    EXPECT_TRUE(fs::is_symlink(target + ".tmp-aaaaaa"));
}

TEST_F(SafeFileWrite, TwoSavesOfOneNameAtOnceNeverMix)
{
    const std::string target = Target();
    // Different letters and lengths make a mixture or a cut-off text differ from both.
    const std::string first(200000, 'a');
    const std::string second(150000, 'b');
    std::atomic<int> failures = 0;
    const auto saveMany = [&](const std::string& text) {
        // Each thread has its own message, as sharing the fixture's string would be a data race.
        // Failures are counted in an atomic and checked after the joins.
        std::string why;
        for (int i = 0; i < 20; ++i)
            if (!Save(target, text, why))
                ++failures;
    };
    std::thread one(saveMany, first);
    std::thread two(saveMany, second);
    one.join();
    two.join();
    EXPECT_EQ(failures, 0);
    const std::string result = TempHome::ReadFile(target);
    EXPECT_TRUE(result == first || result == second) << result.size();
    EXPECT_EQ(Entries(home / "Saves"), std::vector<std::string>{"battle.btl"});
}

TEST_F(SafeFileWrite, ASaveKeepsThePermissionsOfTheFileItReplaces)
{
    const std::string target = Target();
    // Set by hand so that the expected bits do not depend on the umask.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(Save(target, "new battle\n", error)) << error;
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SafeFileWrite, ALinkedTargetIsWrittenThroughToTheFileItNames)
{
    const std::string real = home.WriteFile("Saves/real.btl", "old battle\n");
    const std::string link = home / "Saves/battle.btl";
    // The link is relative, so its name has to be resolved from the folder Saves and not from the
    // current directory.
    fs::create_symlink("real.btl", link);
    ASSERT_TRUE(Save(link, "new battle\n", error)) << error;
    // A rename onto the link's own name would have turned it into a plain file and left real.btl
    // with the old text.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TempHome::ReadFile(real), "new battle\n");
}

TEST_F(SafeFileWrite, RefusesWhatIsNoWritableFileAndKeepsIt)
{
    const std::string readOnly = Target();
    // A rename needs write permission on the folder, not on the file, so the system alone would
    // let this one be replaced. The writer has to look at the file's own permission.
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_FALSE(Save(readOnly, "new battle\n", error));
    EXPECT_EQ(error, readOnly + " is read-only; the earlier file is kept");
    EXPECT_EQ(TempHome::ReadFile(readOnly), "old battle\n");

    const std::string folder = home / "Saves/folder.btl";
    fs::create_directories(folder);
    EXPECT_FALSE(Save(folder, "new battle\n", error));
    EXPECT_EQ(error, folder + " is a folder, not a file; nothing was written");
    EXPECT_TRUE(fs::is_directory(folder));

    // With no earlier file, the message says that nothing was written.
    const std::string missing = home / "Saves/none/x.btl";
    EXPECT_FALSE(Save(missing, "new battle\n", error));
    EXPECT_EQ(error, missing + ": no file can be made in the folder " + home / "Saves/none" +
                         " (No such file or directory); nothing was written");
}

// A read-only folder as the system reports it; the superuser, who may write into one, meets
// the same refusal made from outside.
TEST_F(SafeFileWrite, AReadOnlyFolderIsReportedAndTheFileKept)
{
    const std::string target = Target();
    const std::string refusal = target + ": no file can be made in the folder " + home / "Saves" +
                                ", which is read-only (Permission denied); the earlier file is kept";
    if (::geteuid() != 0) {
        // Without write permission no temporary can be made; the execute bit stays so that the
        // files inside can still be reached.
        fs::permissions(home / "Saves", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(Save(target, "new battle\n", error));
        // Put back before the checks, so that the second half starts from a writable folder.
        fs::permissions(home / "Saves", fs::perms::owner_all);
        EXPECT_EQ(error, refusal);
    }
    // The hook is asked at each step and answers an errno to fail with, or 0 to go on. Installing
    // one returns the one before, which has to be put back or later saves would fail too.
    const SafeWriteFailure none =
        InstallSafeWriteFailure([](SafeWriteStep step) { return step == SafeWriteStep::Create ? EACCES : 0; });
    EXPECT_FALSE(Save(target, "new battle\n", error));
    InstallSafeWriteFailure(none);
    // The folder is writable this time, so the words about it being read-only come from EACCES.
    EXPECT_EQ(error, refusal);
    EXPECT_EQ(TempHome::ReadFile(target), "old battle\n");
    EXPECT_EQ(Entries(home / "Saves"), std::vector<std::string>{"battle.btl"});
}

TEST_F(SafeFileWrite, ARefusedRenameKeepsTheFileAndRemovesTheTemporary)
{
    const std::string target = Target();
    // At the rename the temporary is already written, so this failure checks that it is removed
    // again.
    const SafeWriteFailure none =
        InstallSafeWriteFailure([](SafeWriteStep step) { return step == SafeWriteStep::Rename ? EXDEV : 0; });
    EXPECT_FALSE(Save(target, "new battle\n", error));
    InstallSafeWriteFailure(none);
    EXPECT_EQ(error, target + ": the file cannot be replaced (Invalid cross-device link); the earlier file is kept");
    EXPECT_EQ(TempHome::ReadFile(target), "old battle\n");
    EXPECT_EQ(Entries(home / "Saves"), std::vector<std::string>{"battle.btl"});
}

// Every name of a hard-linked save sees the new text, as the names of a linked one do.
TEST_F(SafeFileWrite, AFileWithOtherNamesIsWrittenThroughForAllOfThem)
{
    // The old text has 30 bytes and the new one 11, so writing in place without cutting the file
    // would leave an old tail behind.
    const std::string target = Target("an old battle that was longer\n");
    const std::string other = home / "Saves/copy.btl";
    fs::create_hard_link(target, other);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    ASSERT_TRUE(Save(target, "new battle\n", error)) << error;
    EXPECT_EQ(TempHome::ReadFile(target), "new battle\n");
    EXPECT_EQ(TempHome::ReadFile(other), "new battle\n");
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The same inode with two links shows that the file was written in place; a rename would have
    // split the two names.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(Entries(home / "Saves"), (std::vector<std::string>{"battle.btl", "copy.btl"}));
}

// The group stays with the file: the superuser can give any, a user one of his own groups.
TEST_F(SafeFileWrite, TheSavedFileKeepsTheGroupOfTheOneItReplaces)
{
    const std::string target = Target();
    // The superuser may give any number, even of a group that does not exist. Another user takes
    // one of his further groups, or stays with his effective group if he has no other.
    gid_t group = ::getegid();
    if (::geteuid() == 0) {
        group = 4321;
    } else {
        // A first call with size 0 asks for the count; max turns a failure of -1 into an empty
        // list.
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        ::getgroups(static_cast<int>(groups.size()), groups.data());
        for (gid_t g : groups)
            if (g != ::getegid())
                group = g;
    }
    // A user id of -1 leaves the owner as it is.
    ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(Save(target, "new battle\n", error)) << error;
    struct stat saved {};
    ASSERT_EQ(::stat(target.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_gid, group);
    // The mask includes the set-id and sticky bits, so one that crept in would show.
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
}

TEST_F(SafeFileWrite, AFailedWriterKeepsTheEarlierFile)
{
    const std::string target = Target();
    EXPECT_FALSE(WriteFileSafely(
        target,
        [](std::ostream& out) {
            // Some text is already out when the writer reports failure, and that part must not
            // reach the target.
            out << "14\npart";
            return false;
        },
        error));
    EXPECT_EQ(error, target + ": the file could not be written completely; the earlier file is kept");
    EXPECT_EQ(TempHome::ReadFile(target), "old battle\n");
    EXPECT_EQ(Entries(home / "Saves"), std::vector<std::string>{"battle.btl"});
}

TEST_F(SafeFileWrite, TheNextSaveRemovesWhatAKilledSaveLeftButNotARunningOnesFile)
{
    // Three left-overs: the first fits the target and has no lock, so it goes; the second is
    // locked and stays; the third belongs to another save's name and stays.
    const std::string target = Target();
    home.WriteFile("Saves/battle.btl.tmp-killed", "half a batt");
    const std::string running = home.WriteFile("Saves/battle.btl.tmp-runnin", "half a batt");
    const std::string other = home.WriteFile("Saves/other.btl.tmp-killed", "half");
    // A flock lock belongs to the open file, not to the process, so it also holds against the
    // writer's own open within this test. It has to stay open until the save is over.
    const int held = ::open(running.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(Save(target, "new battle\n", error)) << error;
    ::close(held);
    EXPECT_EQ(Entries(home / "Saves"),
              (std::vector<std::string>{"battle.btl", "battle.btl.tmp-runnin", "other.btl.tmp-killed"}));
}

} // namespace
