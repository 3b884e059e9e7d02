// What the sound tests share: order-of-battle items of each kind of piece made
// from their lines, and a sound output that mixes what the player plays.
#pragma once

#include "Item.h"
#include "ItemReader.h"
#include "ItemTypes.h"
#include "SoundBackend.h"
#include "SoundMixer.h"
#include "UnitState.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// One item line as the order-of-battle reader reads it, as a French item of slot 1.
inline std::unique_ptr<Item> MakeItem(const std::string& line)
{
    std::istringstream in(line);
    ItemReader reader(in, "item");
    std::string code;
    EXPECT_TRUE(reader.Word(code));
    std::unique_ptr<Item> item(Item::Create(NationFrench, 1, code.c_str(), nullptr, false));
    EXPECT_NE(item, nullptr) << line;
    if (item) {
        EXPECT_TRUE(item->Read(reader)) << reader.Error().Text();
    }
    return item;
}

// The pieces a battle holds, by kind.
struct Pieces {
    std::unique_ptr<Item> musket = MakeItem("U 600 4 I M 0 5 1er Ligne");
    std::unique_ptr<Item> rifle = MakeItem("U 300 4 V R 0 5 Chasseurs");
    std::unique_ptr<Item> gun = MakeItem("U 8 4 A C 0 10 Batterie");
    std::unique_ptr<Item> hussars = MakeItem("U 400 4 L S 0 7 Hussards");
    std::unique_ptr<Item> leader = MakeItem("L 4 3 7 Gen. Exemple");
    std::unique_ptr<Item> wagons = MakeItem("S 500 2 Parc");
    std::unique_ptr<Item> ship = MakeItem("G 24 3 N 1 2 HMS Example");

    static UnitState On(Item* item, unsigned flags = 0)
    {
        UnitState unit(item);
        unit.flags = flags;
        return unit;
    }
};

// An audio output without a device: the sounds' buffers go into a mixer that the
// test reads.
class MixerOutput : public SoundBackend {
public:
    explicit MixerOutput(std::shared_ptr<SoundMixer> mixer) : _mixer(std::move(mixer)) {}

    PrimaryFormatResult SetPrimaryFormat(int channels, int bits, int rate) override
    {
        return _mixer->SetOutputFormat(channels, bits == 8 ? MixedSample::UInt8 : MixedSample::Int16, rate)
                   ? PrimaryFormatResult::Set
                   : PrimaryFormatResult::FormatRefused;
    }
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, unsigned size) override
    {
        return _mixer->CreateBuffer(format, size);
    }

private:
    std::shared_ptr<SoundMixer> _mixer;
};

// The largest sample of a second of the mix, 16 bits a sample.
inline int LoudestSample(SoundMixer& mixer)
{
    std::vector<std::uint8_t> mixed(mixer.OutputFrameBytes() * 22050);
    mixer.Mix(mixed.data(), mixed.size());
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < mixed.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(mixed[i] | (mixed[i + 1] << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}
