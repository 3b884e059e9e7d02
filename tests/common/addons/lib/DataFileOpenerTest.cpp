// The data files' opener: what is not a regular file is refused by name, a byte-order
// mark is skipped and nothing else, and files served from memory take the disk's place.
#include "DataFileOpener.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Calls OpenDataFile on real paths below a fresh TempHome, on a device and on served names, and
// judges a refusal by a null stream together with the exact error text. A success is judged by
// draining the returned stream through Rest. The caller's name for the kind of file becomes part
// of each message, so the expected texts are built around it. InstallDataFileServer hands back the
// server it replaces, and a test that installs one has to undo that, because the server outlives
// the test.
std::string Rest(std::istream& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }

TEST(DataFileOpenerTest, WhatIsNotARegularFileIsRefusedWithItsNameAndWhy)
{
    TempHome home;
    const std::string fifo = home / "fifo.map";
    // Opening a FIFO for reading normally waits for a writer, and there is none here. The opener
    // therefore has to look at the file's type before it opens, or this test would hang rather
    // than fail.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(home / "folder.map");
    struct Case {
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {home / "none.map", home / "none.map" + ": no such map file"},
        {home / "folder.map", home / "folder.map" + ": is a folder, not a map file"},
        {fifo, fifo + ": is not a regular file (a FIFO, a device or a socket), so it is not read as a map file"},
        {"/dev/null",
         "/dev/null: is not a regular file (a FIFO, a device or a socket), so it is not read as a map file"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left by the case before cannot satisfy
        // the check.
        std::string error;
        EXPECT_EQ(OpenDataFile(c.path, "map file", error), nullptr) << c.path;
        EXPECT_EQ(error, c.error);
    }
}

// The superuser reads every file, so the open that fails is also made to fail from outside.
TEST(DataFileOpenerTest, AFileThatDoesNotOpenIsRefused)
{
    TempHome home;
    const std::string path = home.WriteFile("locked.oob", "2\n");
    const std::string refusal = path + ": the order-of-battle file cannot be opened (no permission to read it?)";
    std::string error;
    if (geteuid() != 0) {
        std::filesystem::permissions(path, std::filesystem::perms::none);
        EXPECT_EQ(OpenDataFile(path, "order-of-battle file", error), nullptr);
        EXPECT_EQ(error, refusal);
    }
    // The name lies below a regular file, so this open fails for every user. The server returns a
    // stream that exists but has failed, which is not the same as nullptr, the answer that sends
    // the opener to the disk.
    const DataFileServer disk = InstallDataFileServer([](const std::string& name) {
        auto failed = std::make_unique<std::ifstream>(name + "/none");
        return std::unique_ptr<std::istream>(std::move(failed));
    });
    EXPECT_EQ(OpenDataFile(path, "order-of-battle file", error), nullptr);
    // Puts back what was installed before; otherwise later opens in this process would keep
    // getting failed streams.
    InstallDataFileServer(disk);
    EXPECT_EQ(error, refusal);
}

TEST(DataFileOpenerTest, TheKindOfFileTakesItsArticle)
{
    TempHome home;
    std::filesystem::create_directories(home / "folder.oob");
    std::string error;
    EXPECT_EQ(OpenDataFile(home / "folder.oob", "order-of-battle file", error), nullptr);
    // The article follows the kind's first letter: "a map file" but "an order-of-battle file".
    EXPECT_EQ(error, home / "folder.oob" + ": is a folder, not an order-of-battle file");
    EXPECT_EQ(OpenDataFile("/dev/null", "order-of-battle file", error), nullptr);
    EXPECT_EQ(error,
              "/dev/null: is not a regular file (a FIFO, a device or a socket), so it is not read as an "
              "order-of-battle file");
}

TEST(DataFileOpenerTest, AByteOrderMarkAtTheStartIsSkippedAndAnythingElseKept)
{
    TempHome home;
    struct Case {
        std::string contents;
        std::string read;
    };
    // Only the complete three-byte mark at the very start goes: two of its bytes are kept as text,
    // and of two marks in a row the second stays. The literals are split after the mark because a
    // hex escape takes in every hex digit that follows, so a "2" right behind it would join the
    // last escape.
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF"
         "2\nEnd\n",
         "2\nEnd\n"},
        {"2\nEnd\n", "2\nEnd\n"},
        {"\xEF\xBB"
         "2\n",
         "\xEF\xBB"
         "2\n"},
        {"\xEF", "\xEF"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "x",
         "\xEF\xBB\xBF"
         "x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string path = home.WriteFile("file.txt", c.contents);
        std::string error;
        const auto in = OpenDataFile(path, "file", error);
        ASSERT_NE(in, nullptr) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(Rest(*in), c.read) << testing::PrintToString(c.contents);

        // The skipping function alone, on a stream that never was a file, has to leave the same
        // rest as the opener does.
        std::istringstream text(c.contents);
        SkipByteOrderMark(text);
        EXPECT_EQ(Rest(text), c.read) << testing::PrintToString(c.contents);
    }
}

TEST(DataFileOpenerTest, AServedFileTakesTheDisksPlaceAndOthersStillComeFromDisk)
{
    TempHome home;
    const std::string onDisk = home.WriteFile("disk.map", "disk\n");
    std::vector<std::string> asked;
    const DataFileServer before =
        InstallDataFileServer([&asked](const std::string& path) -> std::unique_ptr<std::istream> {
            // Noted before the answer, so names the server declines are recorded too.
            asked.push_back(path);
            if (path != "memory.map")
                return nullptr;
            return std::make_unique<std::istringstream>(
                "\xEF\xBB\xBF"
                "memory\n");
        });
    EXPECT_FALSE(before);
    std::string error;
    const auto served = OpenDataFile("memory.map", "map file", error);
    ASSERT_NE(served, nullptr) << error;
    EXPECT_EQ(Rest(*served), "memory\n");
    const auto read = OpenDataFile(onDisk, "map file", error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(Rest(*read), "disk\n");
    // The server is asked first for every file, once each, even for the one that then comes from
    // disk.
    EXPECT_EQ(asked, (std::vector<std::string>{"memory.map", onDisk}));

    // An empty server uninstalls the current one, and the returned value is true because one was
    // in place. The same name then falls through to the disk, where it does not exist.
    EXPECT_TRUE(InstallDataFileServer({}));
    EXPECT_EQ(OpenDataFile("memory.map", "map file", error), nullptr);
    EXPECT_EQ(error, "memory.map: no such map file");
}

} // namespace
