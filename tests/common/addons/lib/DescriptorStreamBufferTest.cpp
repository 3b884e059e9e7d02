// The chunked output buffer over a file descriptor: text of any length arrives whole and in
// order, a refused write (a full disk) fails the stream with its errno, and text that was not
// flushed when the buffer goes is dropped.
#include "DescriptorStreamBuffer.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

class DescriptorStreamBufferTest : public testing::Test {
protected:
    int Open(const std::string& path)
    {
        return _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    void TearDown() override
    {
        if (_fd >= 0)
            ::close(_fd);
    }

    TempHome home;
    int _fd = -1;
};

TEST_F(DescriptorStreamBufferTest, PiecesSmallerAndLargerThanTheBufferArriveInOrder)
{
    const std::string path = home / "out.txt";
    ASSERT_GE(Open(path), 0);
    std::string expected;
    {
        DescriptorStreamBuffer buffer(_fd);
        std::ostream out(&buffer);
        for (const std::size_t size : {1u, 100u, 70000u, 3u, 65536u, 200000u}) {
            const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
            out << piece << '\n';
            expected += piece + '\n';
        }
        ASSERT_TRUE(out.flush());
        EXPECT_EQ(buffer.Error(), 0);
    }
    EXPECT_EQ(TempHome::ReadFile(path), expected);
}

TEST_F(DescriptorStreamBufferTest, AFullDiskFailsTheStreamWithItsError)
{
    ASSERT_GE(_fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC), 0);
    DescriptorStreamBuffer buffer(_fd);
    std::ostream out(&buffer);
    out << std::string(100000, 'x');
    out.flush();
    EXPECT_TRUE(out.fail());
    EXPECT_EQ(buffer.Error(), ENOSPC);
}

TEST_F(DescriptorStreamBufferTest, TextNotFlushedIsDropped)
{
    const std::string path = home / "out.txt";
    ASSERT_GE(Open(path), 0);
    {
        DescriptorStreamBuffer buffer(_fd);
        std::ostream out(&buffer);
        out << "kept";
        out.flush();
        out << "dropped";
    }
    EXPECT_EQ(TempHome::ReadFile(path), "kept");
}

} // namespace
