// Fuzz target of the WAVE reader: any bytes are refused with a code or read; what was
// read piece by piece is what the whole-file load gives, and a file that was read saves
// and reads back to the same format and samples.
#include "FuzzSupport.h"

#include "Auxiliary.h"
#include "XCWaveFile.h"

#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string g_input;
std::string g_saved;

void WriteInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(g_input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Reads every sample in pieces of 1000 bytes; false when a read fails.
bool ReadPieces(XCWaveFile& wave, std::vector<std::uint8_t>& samples)
{
    std::uint8_t piece[1000];
    for (;;) {
        unsigned got = 0;
        if (wave.Read(sizeof piece, piece, &got) != 0)
            return false;
        if (got == 0)
            return true;
        samples.insert(samples.end(), piece, piece + got);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzWaveFile");
    const std::string pid = std::to_string(getpid());
    g_input = _GameHomeDirectory + "/fuzz-" + pid + ".wav";
    g_saved = _GameHomeDirectory + "/saved-" + pid + ".wav";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteInput(data, size);
    XCWaveFile wave;
    if (wave.Open(g_input.c_str()) != 0) {
        if (wave.Format())
            RoundTripFailure("wave", "a refused file left its format");
        return 0;
    }
    const WaveFormat format = *wave.Format();
    const std::uint32_t declared = wave.DataLeft();
    std::vector<std::uint8_t> samples;
    const bool readAll = ReadPieces(wave, samples);
    wave.Close();
    if (samples.size() > declared)
        RoundTripFailure("wave", "more samples read than the data chunk declares");

    std::uint32_t loadedSize = 0;
    std::unique_ptr<WaveFormat> loadedFormat;
    std::vector<std::uint8_t> loaded;
    const int loadCode = WaveLoad(g_input.c_str(), loadedSize, loadedFormat, loaded);
    if ((loadCode == 0) != readAll)
        RoundTripFailure("wave", "the load and the piecewise reads disagree");
    if (!readAll)
        return 0;
    if (*loadedFormat != format || loaded != samples || loadedSize != samples.size())
        RoundTripFailure("wave", "the load gives other samples than the piecewise reads");

    if (WaveSave(g_saved.c_str(), static_cast<unsigned>(samples.size()), 1, format, samples.data()) != 0)
        RoundTripFailure("wave", "a file that was read cannot be saved");
    std::unique_ptr<WaveFormat> againFormat;
    std::vector<std::uint8_t> again;
    if (WaveLoad(g_saved.c_str(), loadedSize, againFormat, again) != 0 || *againFormat != format || again != samples)
        RoundTripFailure("wave", "a saved file does not read back the same");
    return 0;
}
