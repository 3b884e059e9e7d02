// The record file: messages with any characters written and read back, the end of a replay at
// the file's end (a last message cut short or empty included), damage anywhere before it, and
// the writer's failures.
#include "LogRecord.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> ReadAll(const std::string& bytes, RecordReader::Status& last)
{
    std::istringstream in(bytes);
    RecordReader reader(in);
    std::vector<std::string> messages;
    std::string message;
    while ((last = reader.Next(message)) == RecordReader::Status::Message)
        messages.push_back(message);
    return messages;
}

TEST(RecordFile, MessagesWithBarsTildesAndLineEndsComeBackWhole)
{
    const std::vector<std::string> messages = {"s0\n14\nA | B scenario\n", "c0 0 a~b ~! ~~|", "p",
                                               std::string(250000, 'x') + "|end"};
    const auto path = std::filesystem::temp_directory_path() / ("record-" + std::to_string(::getpid()) + ".btr");
    RecordWriter writer;
    ASSERT_TRUE(writer.Open(path.string()));
    for (const std::string& message : messages)
        EXPECT_TRUE(writer.Write(message));
    EXPECT_TRUE(writer.Close());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_EQ(bytes.substr(0, 28), "s0\n14\nA ~! B scenario\n|\nc0 0");
    RecordReader::Status last{};
    EXPECT_EQ(ReadAll(bytes, last), messages);
    EXPECT_EQ(last, RecordReader::Status::End);
}

TEST(RecordFile, AReplayEndsAtTheFilesEndAndDamageInTheMiddleIsTold)
{
    using Status = RecordReader::Status;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> messages;
        Status last;
    } cases[] = {
        {"whole records", "p|\nA5|\n", {"p", "A5"}, Status::End},
        {"Windows line ends", "p|\r\nA5|\r\n", {"p", "A5"}, Status::End},
        {"a last message without its terminator", "p|\nA5", {"p"}, Status::End},
        {"a last message without its line end", "p|\nA5|", {"p"}, Status::End},
        {"an empty message at the end", "p|\n|\n\n", {"p"}, Status::End},
        {"an empty message before more records", "p|\n|\nz|\n", {"p"}, Status::Damaged},
        {"an empty message at the start", "|\np|\n", {}, Status::Damaged},
        {"bytes between a terminator and its line end", "p|junk\nz|\n", {}, Status::Damaged},
        {"a record cut and run on into the next", "p|A5|\n", {}, Status::Damaged},
    };
    for (const auto& c : cases) {
        Status last{};
        EXPECT_EQ(ReadAll(c.bytes, last), c.messages) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
    // Records of older versions knew no escapes: a tilde before another character stays.
    Status last{};
    EXPECT_EQ(ReadAll("c0 0 ~x~|\n", last), std::vector<std::string>{"c0 0 ~x~"});
    EXPECT_EQ(LogRecord::Frame("a|b~"), "a~!b~~|\n");
}

TEST(RecordFile, AFileThatCannotBeWrittenIsReported)
{
    RecordWriter writer;
    EXPECT_FALSE(writer.Open("/nonexistent-folder/battle.btr"));
    EXPECT_TRUE(writer.Write("p")); // a closed log swallows messages
    EXPECT_TRUE(writer.Close());
}

} // namespace
