// Tests of the WAVE reader and writer on bytes built here: PCM of 8 and 16 bits, a
// format with extra bytes, odd chunks with their pad bytes, damaged and cut files, the
// piecewise reads, saving and loading, the copy of extra chunks, and a file made by sox.
#include "XCWaveFile.h"

#include "TempHome.h"
#include "WaveBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace wavebytes;

// Each test builds a WAVE file as a byte string, writes it into the fixture's folder, and opens it
// with a fresh XCWaveFile. It then compares return codes, format fields and samples with the bytes
// it started from. The tests share no state, because gtest makes a new fixture, and so a new
// folder object, for each one.
class XCWaveFileTest : public testing::Test {
protected:
    // Returns the path to hand to Open. The default name is the same on every call, so the cases
    // of a loop reuse one file name; each loop's XCWaveFile is local to its pass and gone before
    // the next write.
    std::string Write(const std::string& bytes, const std::string& name = "test.wav")
    {
        return home.WriteFile(name, bytes);
    }

    // Sizes the buffer from DataLeft, so it gives what remains from the current position, which is
    // the whole data when called straight after Open. The checks are non-fatal: after a failed
    // read the vector still comes back and the caller's comparison fails too.
    static std::vector<std::uint8_t> ReadAll(XCWaveFile& wave)
    {
        std::vector<std::uint8_t> samples(wave.DataLeft());
        unsigned got = 0;
        EXPECT_EQ(wave.Read(static_cast<unsigned>(samples.size()), samples.data(), &got), 0);
        EXPECT_EQ(got, samples.size());
        return samples;
    }

    // Copies by iterator rather than as a C string, so zero bytes inside the text are kept.
    static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

    TempHome home;
};

TEST_F(XCWaveFileTest, PcmFilesGiveTheirFormatWithoutExtraBytesAndTheirSamples)
{
    struct Case {
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint16_t bits;
        std::uint32_t avgBytes;
        std::uint16_t blockAlign;
    };
    // The last two fields follow from the first three: two channels of 16 bits make a block of 2 *
    // 16 / 8 = 4 bytes, and 22050 blocks a second make 88200 bytes.
    const Case cases[] = {{1, 11025, 8, 11025, 1}, {2, 22050, 16, 88200, 4}, {1, 44100, 16, 88200, 2}};
    for (const Case& c : cases) {
        // 64 bytes is a whole number of blocks for each of the block sizes 1, 2 and 4.
        const std::string samples = Counting(64);
        XCWaveFile wave;
        ASSERT_EQ(wave.Open(Write(PcmWave(c.channels, c.rate, c.bits, samples)).c_str()), 0);
        const WaveFormat* format = wave.Format();
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->formatTag, 1);
        EXPECT_EQ(format->channels, c.channels);
        EXPECT_EQ(format->samplesPerSec, c.rate);
        EXPECT_EQ(format->avgBytesPerSec, c.avgBytes);
        EXPECT_EQ(format->blockAlign, c.blockAlign);
        EXPECT_EQ(format->bitsPerSample, c.bits);
        EXPECT_EQ(format->extraSize, 0);
        EXPECT_TRUE(format->extra.empty());
        EXPECT_EQ(wave.DataLeft(), 64u);
        EXPECT_EQ(ReadAll(wave), Bytes(samples));
        wave.Close();
        // Close drops the format, so the pointer taken above must not be used from here on.
        EXPECT_EQ(wave.Format(), nullptr);
    }
}

TEST_F(XCWaveFileTest, FormatWithExtraBytesGivesThemAll)
{
    // An adaptive format: tag 2 with a 32-byte "fmt " chunk, 14 extra bytes.
    const std::string extra = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E";
    // The chunk size adds up as 16 bytes of fields, 2 for the extra size and 14 extra bytes, which
    // is 32.
    const std::string fmt = Chunk("fmt ", FormatFields(2, 1, 22050, 4) + U16(14) + extra);
    XCWaveFile wave;
    // The "fact" chunk stands between the format and the data, so Open has to step over it to find
    // the samples.
    ASSERT_EQ(wave.Open(Write(Riff("WAVE", fmt + Chunk("fact", U32(2000)) + Chunk("data", "abcd"))).c_str()), 0);
    EXPECT_EQ(wave.Format()->formatTag, 2);
    EXPECT_EQ(wave.Format()->extraSize, 14);
    EXPECT_EQ(wave.Format()->extra, Bytes(extra));
    EXPECT_EQ(ReadAll(wave), Bytes("abcd"));
}

TEST_F(XCWaveFileTest, OddChunksAreFollowedByTheirPadByte)
{
    // An odd "LIST" chunk before "fmt ", an odd format (one extra byte) and an odd
    // chunk of its own between "fmt " and "data": each has its pad byte.
    const std::string list = Chunk("LIST", "INFOx");
    const std::string fmt = Chunk("fmt ", FormatFields(0x55, 2, 8000, 16) + U16(1) + "Z");
    const std::string junk = Chunk("junk", "abc");
    XCWaveFile wave;
    ASSERT_EQ(wave.Open(Write(Riff("WAVE", list + fmt + junk + Chunk("data", "samples!"))).c_str()), 0);
    EXPECT_EQ(wave.Format()->extra, Bytes("Z"));
    EXPECT_EQ(ReadAll(wave), Bytes("samples!"));
}

TEST_F(XCWaveFileTest, ShortFormatOfAnotherTagHasNoExtraBytes)
{
    // A 16-byte "fmt " chunk holds no extra size field: nothing is read from the next chunk.
    const std::string fmt = Chunk("fmt ", FormatFields(3, 1, 8000, 32));
    XCWaveFile wave;
    ASSERT_EQ(wave.Open(Write(Riff("WAVE", fmt + Chunk("data", "abcd"))).c_str()), 0);
    EXPECT_EQ(wave.Format()->formatTag, 3);
    // Reading a size field regardless would take the first two letters of the following "data"
    // header, 0x6164, as 24932 extra bytes.
    EXPECT_EQ(wave.Format()->extraSize, 0);
    EXPECT_EQ(ReadAll(wave), Bytes("abcd"));
}

TEST_F(XCWaveFileTest, DamagedFilesGiveTheirCode)
{
    const std::string pcmFmt = PcmFmt(1, 8000, 8);
    const std::string data = Chunk("data", "abcd");
    // The cuts below count from the start of this file: 12 bytes of RIFF header, 8 of "fmt "
    // header, then the format fields from offset 20.
    const std::string whole = Riff("WAVE", pcmFmt + data);
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    };
    // Cutting at 30 leaves 10 bytes of format fields, which has a code of its own. Cutting at 40
    // comes after 12 + 8 + 16 + 2 = 38 bytes, so 2 of the 14 extra bytes are left. Dropping the
    // last 8 bytes of the whole file leaves the "data" name without its size, which counts as a
    // chunk not found.
    const Case cases[] = {
        {"video form", Riff("AVI ", Chunk("avih", std::string(56, '\0'))), WaveNotUsable},
        {"not RIFF", "RIFX" + whole.substr(4), WaveNotUsable},
        {"empty file", "", WaveNotUsable},
        {"cut in the RIFF header", whole.substr(0, 10), WaveNotUsable},
        {"format of 14 bytes", Riff("WAVE", Chunk("fmt ", FormatFields(1, 1, 8000, 8).substr(0, 14)) + data),
         WaveNotUsable},
        {"extra size past the format chunk",
         Riff("WAVE", Chunk("fmt ", FormatFields(2, 1, 8000, 4) + U16(14) + std::string(2, 'x')) + data),
         WaveNotUsable},
        {"cut in the extra bytes",
         Riff("WAVE", Chunk("fmt ", FormatFields(2, 1, 8000, 4) + U16(14) + std::string(14, 'x'))).substr(0, 40),
         WaveNotUsable},
        {"cut in the format fields", whole.substr(0, 30), WaveFormatUnread},
        {"no format chunk", Riff("WAVE", data), RiffChunkNotFound},
        {"no data chunk", Riff("WAVE", pcmFmt), RiffChunkNotFound},
        {"cut in the data header", whole.substr(0, whole.size() - 8), RiffChunkNotFound},
    };
    for (const Case& c : cases) {
        XCWaveFile wave;
        EXPECT_EQ(wave.Open(Write(c.bytes).c_str()), c.code) << c.what;
        EXPECT_EQ(wave.Format(), nullptr) << c.what;
        // Starts at a value that no outcome here gives, so the check for 0 proves that a failing
        // Read writes the count.
        unsigned got = 7;
        std::uint8_t buffer[4];
        // A failed Open must leave the object refusing reads instead of half open.
        EXPECT_NE(wave.Read(4, buffer, &got), 0) << c.what;
        EXPECT_EQ(got, 0u) << c.what;
    }
    XCWaveFile missing;
    EXPECT_EQ(missing.Open((home / "missing.wav").c_str()), WaveCannotOpen);
}

TEST_F(XCWaveFileTest, PiecewiseReadsCountDownTheData)
{
    XCWaveFile wave;
    ASSERT_EQ(wave.Open(Write(PcmWave(1, 8000, 8, Counting(1000))).c_str()), 0);
    std::vector<std::uint8_t> buffer(300);
    std::vector<std::uint8_t> all;
    // 1000 bytes in steps of 300 give three full reads and a rest of 100. The fifth read finds
    // nothing left and still succeeds, with a count of 0: the normal end of the data is not an
    // error.
    for (unsigned expected : {300u, 300u, 300u, 100u, 0u}) {
        unsigned got = 99;
        EXPECT_EQ(wave.Read(300, buffer.data(), &got), 0);
        EXPECT_EQ(got, expected);
        // Takes just the bytes of this read; after the short one, the rest of the buffer still
        // holds bytes of the read before.
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
    }
    EXPECT_EQ(all, Bytes(Counting(1000)));
    EXPECT_EQ(wave.DataLeft(), 0u);
}

TEST_F(XCWaveFileTest, DataDeclaredLongerThanTheFileEndsAtTheReadThatRunsOff)
{
    // The third argument of Chunk is the size written in its header: 2000 declared over 1000 real
    // bytes.
    const std::string bytes = Riff("WAVE", PcmFmt(1, 8000, 8) + Chunk("data", Counting(1000), 2000));
    XCWaveFile wave;
    ASSERT_EQ(wave.Open(Write(bytes).c_str()), 0);
    // DataLeft goes by the declared size, not by what the file holds.
    EXPECT_EQ(wave.DataLeft(), 2000u);
    std::vector<std::uint8_t> buffer(300);
    unsigned got = 0;
    // Three reads take 900 of the 1000 real bytes.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(wave.Read(300, buffer.data(), &got), 0);
        EXPECT_EQ(got, 300u);
    }
    // This read would need bytes up to 1200. It fails as a whole and reports 0, although 100 real
    // bytes were still there.
    EXPECT_EQ(wave.Read(300, buffer.data(), &got), WaveDataEnded);
    EXPECT_EQ(got, 0u);

    // Preset to a wrong value to show that a failing load clears its outputs and hands out no
    // partial data.
    std::uint32_t size = 5;
    std::unique_ptr<WaveFormat> format;
    std::vector<std::uint8_t> data;
    EXPECT_EQ(WaveLoad(Write(bytes).c_str(), size, format, data), WaveDataEnded);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(format, nullptr);
    EXPECT_TRUE(data.empty());
}

TEST_F(XCWaveFileTest, LoadGivesTheWholeFile)
{
    std::uint32_t size = 0;
    std::unique_ptr<WaveFormat> format;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(WaveLoad(Write(PcmWave(2, 22050, 16, Counting(40))).c_str(), size, format, data), 0);
    EXPECT_EQ(size, 40u);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->avgBytesPerSec, 88200u);
    EXPECT_EQ(data, Bytes(Counting(40)));
    // The outputs still hold the first load's results here; a failed load must not leave the old
    // format in place.
    EXPECT_EQ(WaveLoad((home / "missing.wav").c_str(), size, format, data), WaveCannotOpen);
    EXPECT_EQ(format, nullptr);
}

TEST_F(XCWaveFileTest, SavedFileReadsBackWithItsSampleCount)
{
    WaveFormat pcm{1, 2, 22050, 88200, 4, 16, 0, {}};
    WaveFormat adaptive{2, 1, 22050, 11100, 512, 4, 4, {9, 8, 7, 6}};
    struct Case {
        WaveFormat format;
        std::string samples;
        std::uint32_t sampleCount;
        std::uint32_t fmtSize;
    };
    // For PCM, 400 bytes in blocks of 4 are 100 samples, and the format chunk has its 16 bytes
    // without a size field. The other format takes 16 + 2 + 4 = 22 bytes, and its 333 bytes of
    // data are odd on purpose, to call for a pad byte. The sample count is passed in by the caller
    // and must reach the file unchanged.
    const Case cases[] = {{pcm, Counting(400), 100, 16}, {adaptive, Counting(333), 600, 22}};
    for (const Case& c : cases) {
        const std::string path = home / "saved.wav";
        ASSERT_EQ(WaveSave(path.c_str(), static_cast<unsigned>(c.samples.size()), c.sampleCount, c.format,
                           reinterpret_cast<const std::uint8_t*>(c.samples.data())),
                  0);
        XCWaveFile wave;
        ASSERT_EQ(wave.Open(path.c_str()), 0);
        EXPECT_EQ(*wave.Format(), c.format);
        // The pad byte after the 333 bytes must not be read back as a sample.
        EXPECT_EQ(ReadAll(wave), Bytes(c.samples));

        // The file's layout: "RIFF" size, "fmt " of its size, "fact" with the count, padded data.
        const std::string file = TempHome::ReadFile(path);
        const std::uint32_t padded = static_cast<std::uint32_t>(c.samples.size() + c.samples.size() % 2);
        // With the PCM case this is 8 + 4 + 24 + 12 + 8 + 400 = 456, and with the other 8 + 4 + 30
        // + 12 + 8 + 334 = 396.
        EXPECT_EQ(file.size(), 8 + 4 + (8 + c.fmtSize) + 12 + 8 + padded);
        EXPECT_EQ(file.substr(0, 4), "RIFF");
        // The RIFF size leaves out its own 8-byte header: 448 for the file of 456 bytes.
        EXPECT_EQ(file.substr(4, 4), U32(static_cast<std::uint32_t>(file.size() - 8)));
        EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(file.substr(16, 4), U32(c.fmtSize));
        // Both format sizes are even, so no pad byte shifts "fact": it starts at 36 or at 42.
        EXPECT_EQ(file.substr(20 + c.fmtSize, 12), "fact" + U32(4) + U32(c.sampleCount));
        // The header declares the true length, 333, while the file holds 334 bytes after it.
        EXPECT_EQ(file.substr(32 + c.fmtSize, 8), "data" + U32(static_cast<std::uint32_t>(c.samples.size())));
    }
}

TEST_F(XCWaveFileTest, ExtraChunkCopyTakesDisplayAndPlaylistChunksOnly)
{
    // "DISP" has an odd length, so the copy has to carry a pad byte as well, and "LIST" stands
    // between the two wanted chunks to show that it is passed over.
    const std::string source = Riff("WAVE", PcmFmt(1, 8000, 8) + Chunk("DISP", "pic") + Chunk("LIST", "INFOab") +
                                                Chunk("plst", "0123") + Chunk("data", "abcd"));
    RiffFile in;
    ASSERT_TRUE(in.OpenForReading(Write(source)));
    RiffChunk riff;
    // The copy needs the enclosing chunk, so the reader descends into it first; that leaves the
    // position at 12, behind the RIFF header.
    ASSERT_EQ(in.Descend(riff, nullptr, FourCC("RIFF"), FourCC("WAVE")), 0);
    RiffFile out;
    const std::string copyPath = home / "copy.bin";
    ASSERT_TRUE(out.Create(copyPath));
    RiffChunk chunk;
    EXPECT_EQ(WaveCopyExtraChunks(in, chunk, riff, out), 0);
    // The input is back at the first inner chunk, so a caller can go on to look for "fmt " as if
    // nothing had been read.
    EXPECT_EQ(in.Position(), 12u);
    // Closed before the copy is read back, so that the check sees the finished file.
    out.Close();
    EXPECT_EQ(TempHome::ReadFile(copyPath), Chunk("DISP", "pic") + Chunk("plst", "0123"));
}

// A file written by sox, a standard sound tool, reads with the format and sample count
// that sox was asked for.
TEST_F(XCWaveFileTest, FileMadeBySoxReadsCorrectly)
{
    // The shell looks the tool up; without it the test is skipped, not failed.
    if (std::system("command -v sox >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox is not installed (tools/setup.sh installs it)";
    struct Case {
        const char* options;
        std::uint16_t bits;
        std::uint16_t channels;
        std::uint32_t rate;
        // Expected data size: 8000 * 0.25 = 2000 samples of 2 bytes are 4000. At 11025 Hz the
        // quarter second is 2756.25 samples of 2 bytes, about 5512, which is why the check below
        // allows one block of difference.
        std::uint32_t bytes;
    };
    // A quarter second of a sine tone.
    const Case cases[] = {{"-r 8000 -b 16 -c 1 -e signed-integer", 16, 1, 8000, 4000},
                          {"-r 11025 -b 8 -c 2 -e unsigned-integer", 8, 2, 11025, 5512}};
    for (const Case& c : cases) {
        const std::string path = home / "sox.wav";
        // The path is a temporary folder of our own, made of safe characters.
        const std::string command =
            std::string("sox -n ") + c.options + " '" + path + "' synth 0.25 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        XCWaveFile wave;
        ASSERT_EQ(wave.Open(path.c_str()), 0) << c.options;
        const WaveFormat& format = *wave.Format();
        EXPECT_EQ(format.formatTag, 1);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.samplesPerSec, c.rate);
        EXPECT_EQ(format.bitsPerSample, c.bits);
        EXPECT_EQ(format.blockAlign, c.channels * c.bits / 8);
        EXPECT_EQ(format.avgBytesPerSec, c.rate * format.blockAlign);
        // sox rounds the length to whole samples of every channel.
        EXPECT_NEAR(static_cast<double>(wave.DataLeft()), c.bytes, format.blockAlign);
        const std::vector<std::uint8_t> samples = ReadAll(wave);
        // A rest here would mean that the data ends in the middle of a sample block.
        EXPECT_EQ(samples.size() % format.blockAlign, 0u);
        // Preset to 1 so that the 0 below must come from Read, which succeeds at the end of the
        // data.
        unsigned got = 1;
        std::uint8_t more[8];
        EXPECT_EQ(wave.Read(8, more, &got), 0);
        EXPECT_EQ(got, 0u);
    }
}

} // namespace
