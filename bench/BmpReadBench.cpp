// Reading a 4096 × 4096 true-colour BMP, against reading the same file's bytes alone.
#include "XCDib.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int Side = 4096;

// The picture written once per run to a temporary file, removed at exit.
class GeneratedPicture {
public:
    GeneratedPicture()
    {
        // The process id in the name keeps two runs at the same time from writing and removing
        // each other's picture.
        _path = std::filesystem::temp_directory_path() / ("vellmoor-bench-" + std::to_string(getpid()) + ".bmp");
        XCDib dib(Side, Side, 0);
        for (int y = 0; y < Side; ++y) {
            std::uint8_t* row = dib.Row(y);
            // The cast keeps the low byte, so the pattern wraps: in row 1, byte 40 is 281, stored
            // as 25.
            for (int i = 0; i < dib.RowSize(); ++i)
                row[i] = static_cast<std::uint8_t>(i * 7 + y);
        }
        if (!dib.WriteFile(_path.c_str())) {
            std::cerr << "cannot write " << _path << '\n';
            std::exit(1);
        }
    }
    ~GeneratedPicture()
    {
        // The overload taking an error code does not throw when removal fails; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove(_path, ignored);
    }
    // A copy would remove the file in its own destructor while the original still hands out the
    // path.
    GeneratedPicture(const GeneratedPicture&) = delete;
    GeneratedPicture& operator=(const GeneratedPicture&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::int64_t Size() const { return static_cast<std::int64_t>(std::filesystem::file_size(_path)); }

private:
    std::filesystem::path _path;
};

const GeneratedPicture& Picture()
{
    // Built on the first call, which both benchmarks make before their loop, so writing the
    // picture is not timed; destroyed at normal exit.
    static const GeneratedPicture picture;
    return picture;
}

void ReadFileBytes(benchmark::State& state)
{
    const GeneratedPicture& picture = Picture();
    for (auto _ : state) {
        std::ifstream in(picture.Path(), std::ios::binary);
        // Not zero-filled, as the picture's block is not.
        const std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(picture.Size())]);
        in.read(bytes.get(), static_cast<std::streamsize>(picture.Size()));
        benchmark::DoNotOptimize(bytes.get());
        // A file shorter than the requested size sets the stream's fail bit, so a partial read is
        // reported too.
        if (!in)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * picture.Size());
}
BENCHMARK(ReadFileBytes)->Unit(benchmark::kMillisecond);

void ReadBmp(benchmark::State& state)
{
    const GeneratedPicture& picture = Picture();
    for (auto _ : state) {
        XCDib dib(picture.Path().c_str());
        benchmark::DoNotOptimize(dib.Bits());
        if (dib.Width() != Side)
            state.SkipWithError("picture not read");
    }
    // Both benchmarks count the whole file's size per iteration, which makes their byte rates
    // directly comparable.
    state.SetBytesProcessed(state.iterations() * picture.Size());
}
BENCHMARK(ReadBmp)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
