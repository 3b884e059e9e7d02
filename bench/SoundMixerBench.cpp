// Mixing the streaming sound buffers: one second of the game's output (stereo, 16 bits,
// 22050 Hz) from a number of playing sounds, as the audio output pulls it.
#include "SoundMixer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void MixOneSecond(benchmark::State& state)
{
    SoundMixer mixer;
    const WaveFormat format{1, 2, 44100, 176400, 4, 16, 0, {}};
    std::vector<std::unique_ptr<SoundBuffer>> sounds;
    for (int i = 0; i < state.range(0); ++i) {
        sounds.push_back(mixer.CreateBuffer(format, 4 * format.avgBytesPerSec));
        sounds.back()->Play(true);
    }
    std::vector<std::uint8_t> output(22050 * mixer.OutputFrameBytes());
    for (auto _ : state) {
        mixer.Mix(output.data(), output.size());
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(MixOneSecond)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
