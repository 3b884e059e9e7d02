// Tests of the mixing of streaming buffers: sample conversion from 8 and 16 bits into
// each output type, rate conversion, mono and stereo, once and looping, saturation of
// sums, the play cursor, locked regions that wrap, and the refusals.
#include "SoundMixer.h"

#include "RiffFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Fills small buffers with known samples, mixes a few frames and compares the output sample by
// sample. A buffer is made by the mixer, filled between Lock and Unlock, and heard once Play is
// called; each Mix carries the play cursor on, so the order of calls decides what comes out.
// Unless a test sets another format, the output is 16-bit stereo at 22050 frames a second.
// Positions and lengths of buffers are in bytes, whereas rates count frames.
WaveFormat Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    const auto block = static_cast<std::uint16_t>(channels * bits / 8);
    return {1, channels, rate, rate * block, block, bits, 0, {}};
}

// Writes bytes at the buffer's start.
void Fill(SoundBuffer& buffer, const std::vector<std::uint8_t>& bytes)
{
    // Starting at 0 with no more bytes than the buffer has, the lock does not wrap, so the first
    // region takes everything. Both regions still go back to Unlock.
    SoundRegion first, second;
    ASSERT_TRUE(buffer.Lock(0, static_cast<unsigned>(bytes.size()), first, second));
    std::memcpy(first.bytes, bytes.data(), first.length);
    ASSERT_TRUE(buffer.Unlock(first, second));
}

// Turns numbers into little-endian bytes; the cast through int16_t keeps the bit pattern of
// negative samples.
std::vector<std::uint8_t> Pcm16(const std::vector<int>& samples)
{
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        PutLittleEndian16(bytes.data() + 2 * i, static_cast<std::uint16_t>(static_cast<std::int16_t>(samples[i])));
    return bytes;
}

// The 16-bit output samples of a mix of frames stereo frames.
std::vector<int> Mixed16(SoundMixer& mixer, std::size_t samples)
{
    // A sample that Mix left untouched would read as 0xEEEE, which is -4370, and fail the
    // comparison.
    std::vector<std::uint8_t> out(samples * 2, 0xEE);
    mixer.Mix(out.data(), out.size());
    std::vector<int> values;
    for (std::size_t i = 0; i < samples; ++i)
        values.push_back(static_cast<std::int16_t>(LittleEndian16(out.data() + 2 * i)));
    return values;
}

TEST(SoundMixer, EightBitMonoGoesToBothChannelsOfTheOutput)
{
    SoundMixer mixer;
    auto buffer = mixer.CreateBuffer(Pcm(1, 22050, 8), 4);
    ASSERT_NE(buffer, nullptr);
    Fill(*buffer, {0x80 + 10, 0x80 - 10, 0xFF, 0x00});
    ASSERT_TRUE(buffer->Play(false));
    // An 8-bit sample has its zero at 0x80 and is scaled by 256: 10 gives 2560, 0xFF gives 127 *
    // 256 = 32512 and 0x00 gives -32768. Four source frames fill eight samples, and the last pair
    // is silence.
    EXPECT_EQ(Mixed16(mixer, 10), (std::vector<int>{2560, 2560, -2560, -2560, 32512, 32512, -32768, -32768, 0, 0}));
    // Played once to its end: stopped, the cursor back at the start.
    bool playing = true;
    ASSERT_TRUE(buffer->GetPlaying(playing));
    EXPECT_FALSE(playing);
    unsigned position = 9;
    ASSERT_TRUE(buffer->GetPlayPosition(position));
    EXPECT_EQ(position, 0u);
}

TEST(SoundMixer, HalfRateStereoRepeatsEachFrameAndLoopingWraps)
{
    SoundMixer mixer;
    auto buffer = mixer.CreateBuffer(Pcm(2, 11025, 16), 8);
    ASSERT_NE(buffer, nullptr);
    Fill(*buffer, Pcm16({100, -100, 200, -200}));
    ASSERT_TRUE(buffer->Play(true));
    EXPECT_EQ(Mixed16(mixer, 10), (std::vector<int>{100, -100, 100, -100, 200, -200, 200, -200, 100, -100}));
    bool playing = false;
    ASSERT_TRUE(buffer->GetPlaying(playing));
    EXPECT_TRUE(playing);
    // Five output frames are two and a half source frames: the cursor is on frame 0.
    unsigned position = 9;
    ASSERT_TRUE(buffer->GetPlayPosition(position));
    EXPECT_EQ(position, 0u);
    // One more output frame brings the total to three source frames. In a loop of two that is
    // frame 1, which starts at byte 4.
    Mixed16(mixer, 2);
    ASSERT_TRUE(buffer->GetPlayPosition(position));
    EXPECT_EQ(position, 4u);
}

// At three source frames to one output frame a loop of two frames wraps within one step:
// the cursor stays inside the buffer, on frames 0, 1, 0, 1.
TEST(SoundMixer, ALoopShorterThanOneStepWrapsInsideItself)
{
    SoundMixer mixer;
    // 66150 / 22050 = 3 source frames a step, and 4 bytes hold two frames of 16-bit mono.
    auto buffer = mixer.CreateBuffer(Pcm(1, 66150, 16), 4);
    ASSERT_NE(buffer, nullptr);
    Fill(*buffer, Pcm16({1000, -1000}));
    ASSERT_TRUE(buffer->Play(true));
    EXPECT_EQ(Mixed16(mixer, 8), (std::vector<int>{1000, 1000, -1000, -1000, 1000, 1000, -1000, -1000}));
    unsigned position = 9;
    ASSERT_TRUE(buffer->GetPlayPosition(position));
    EXPECT_EQ(position, 0u);
    // Played once, it stops after its first step.
    ASSERT_TRUE(buffer->Play(false));
    // The first step goes from frame 0 to 3, past the end at 2, so the second output frame is
    // silent.
    EXPECT_EQ(Mixed16(mixer, 4), (std::vector<int>{1000, 1000, 0, 0}));
}

TEST(SoundMixer, SumsOfBuffersSaturate)
{
    SoundMixer mixer;
    auto high = mixer.CreateBuffer(Pcm(1, 22050, 16), 4);
    auto low = mixer.CreateBuffer(Pcm(1, 22050, 16), 4);
    Fill(*high, Pcm16({30000, -30000}));
    Fill(*low, Pcm16({30000, -1000}));
    high->Play(true);
    low->Play(true);
    // 30000 + 30000 is held at 32767 instead of wrapping to a negative number; -30000 - 1000 still
    // fits.
    EXPECT_EQ(Mixed16(mixer, 4), (std::vector<int>{32767, 32767, -31000, -31000}));
    low->Stop();
    // Two output frames took both loops back to their start, so the second mix gives the high
    // buffer's samples alone.
    EXPECT_EQ(Mixed16(mixer, 4), (std::vector<int>{30000, 30000, -30000, -30000}));
}

TEST(SoundMixer, EachOutputSampleType)
{
    struct Case {
        int channels;
        MixedSample sample;
        std::vector<std::uint8_t> expected;
    };
    // All four cases expect half of full scale, 16384 of 32768: 0.5 as a float, 16384 * 65536 as
    // 32 bits, and 0x80 + 0x40 = 0xC0 as unsigned 8 bits.
    std::vector<std::uint8_t> half(4);
    const float plusHalf = 0.5F;
    std::memcpy(half.data(), &plusHalf, 4);
    std::vector<std::uint8_t> int32(4);
    PutLittleEndian32(int32.data(), 16384U * 65536U);
    const Case cases[] = {
        {2, MixedSample::UInt8, {0xC0, 0xC0}},
        {1, MixedSample::Int16, {0x00, 0x40}},
        {1, MixedSample::Int32, int32},
        {1, MixedSample::Float, half},
    };
    for (const Case& c : cases) {
        SoundMixer mixer;
        ASSERT_TRUE(mixer.SetOutputFormat(c.channels, c.sample, 22050));
        EXPECT_EQ(mixer.OutputFrameBytes(), c.expected.size());
        // A stereo source of 8192 and 24576: both channels, or their mean in mono.
        auto buffer = mixer.CreateBuffer(Pcm(2, 22050, 16), 4);
        // For mono output the two channels differ, and their mean (8192 + 24576) / 2 = 16384 is
        // expected.
        Fill(*buffer, Pcm16({c.channels == 2 ? 16384 : 8192, c.channels == 2 ? 16384 : 24576}));
        buffer->Play(false);
        // One byte more than a frame, to see what happens to the rest.
        std::vector<std::uint8_t> out(c.expected.size() + 1, 0xEE);
        mixer.Mix(out.data(), out.size());
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end() - 1), c.expected);
        // A rest shorter than a frame is silence.
        EXPECT_EQ(out.back(), c.sample == MixedSample::UInt8 ? 0x80 : 0x00);
    }
}

TEST(SoundMixer, NothingPlayingIsSilence)
{
    SoundMixer mixer;
    auto buffer = mixer.CreateBuffer(Pcm(1, 22050, 8), 4);
    Fill(*buffer, {1, 2, 3, 4});
    // The buffer has data but was not started, so it adds nothing.
    EXPECT_EQ(Mixed16(mixer, 4), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_TRUE(mixer.SetOutputFormat(1, MixedSample::UInt8, 8000));
    std::vector<std::uint8_t> out(3, 0);
    mixer.Mix(out.data(), out.size());
    // Silence in unsigned 8-bit output is the middle value 0x80, not 0.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x80, 0x80, 0x80}));
}

TEST(SoundMixer, LockedRegionsWrapAndReachTheRingOnUnlock)
{
    SoundMixer mixer;
    auto buffer = mixer.CreateBuffer(Pcm(1, 22050, 16), 8);
    ASSERT_NE(buffer, nullptr);
    SoundRegion first, second;
    // Four bytes from offset 6 of 8 are two up to the end and two from the start.
    ASSERT_TRUE(buffer->Lock(6, 4, first, second));
    EXPECT_EQ(first.length, 2u);
    EXPECT_EQ(second.length, 2u);
    SoundRegion again1, again2;
    EXPECT_FALSE(buffer->Lock(0, 2, again1, again2)); // one lock at a time
    const std::vector<std::uint8_t> tail = Pcm16({1000}), head = Pcm16({-1000});
    std::memcpy(first.bytes, tail.data(), 2);
    std::memcpy(second.bytes, head.data(), 2);
    // Regions in the wrong order are refused and the lock stays held, so the right call after it
    // still succeeds.
    EXPECT_FALSE(buffer->Unlock(second, first));
    ASSERT_TRUE(buffer->Unlock(first, second));
    // Byte 6 is the last frame; the loop then goes on at frame 0, playing the two regions in the
    // order they were written.
    ASSERT_TRUE(buffer->SetPlayPosition(6));
    buffer->Play(true);
    EXPECT_EQ(Mixed16(mixer, 4), (std::vector<int>{1000, 1000, -1000, -1000}));
    EXPECT_FALSE(buffer->SetPlayPosition(8));
    // No lock is held any more, so these are refused for their range: offset 8 is past the last
    // byte, and 9 bytes are more than the buffer has.
    EXPECT_FALSE(buffer->Lock(8, 1, first, second));
    EXPECT_FALSE(buffer->Lock(0, 9, first, second));
}

TEST(SoundMixer, RefusedFormatsAndSizes)
{
    SoundMixer mixer;
    WaveFormat adaptive = Pcm(1, 22050, 8);
    adaptive.formatTag = 2;
    EXPECT_EQ(mixer.CreateBuffer(adaptive, 100), nullptr);
    EXPECT_EQ(mixer.CreateBuffer(Pcm(2, 22050, 16), 0), nullptr);
    // A frame here has 4 bytes, and 6 is no whole number of frames.
    EXPECT_EQ(mixer.CreateBuffer(Pcm(2, 22050, 16), 6), nullptr);
    // The limit is 64 MiB. Four bytes more are still whole frames, so the size alone is refused,
    // and the limit itself is accepted below.
    EXPECT_EQ(mixer.CreateBuffer(Pcm(2, 22050, 16), (64U << 20) + 4), nullptr);
    EXPECT_NE(mixer.CreateBuffer(Pcm(2, 22050, 16), 64U << 20), nullptr);
    EXPECT_FALSE(mixer.SetOutputFormat(3, MixedSample::Int16, 22050));
    EXPECT_FALSE(mixer.SetOutputFormat(2, MixedSample::Int16, 500));
    // The refused calls left the format as it was: two channels of 2 bytes.
    EXPECT_EQ(mixer.OutputFrameBytes(), 4u);
}

TEST(SoundMixer, BufferMayOutliveItsMixer)
{
    std::unique_ptr<SoundBuffer> buffer;
    {
        SoundMixer mixer;
        // The mixer is destroyed at the end of this scope while the buffer lives on. Playing and
        // then deleting the buffer must not need the mixer.
        buffer = mixer.CreateBuffer(Pcm(1, 22050, 8), 4);
    }
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->Play(false));
    buffer.reset();
}

} // namespace
