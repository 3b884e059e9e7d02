// Fuzz target of the peer transport's frames: no byte stream crashes the framing, the frame
// decoder or the opening of sealed frames; whatever decodes encodes back to the same bytes,
// and nothing opens under a key it was not sealed with.
#include "FrameReader.h"
#include "LinkCipher.h"
#include "PeerWire.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "peer frames: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FrameReader reader(4096);
    // Fed in two pieces, as a stream arrives.
    const std::size_t half = size / 2;
    reader.Append({data, half});
    LinkCipher cipher(std::array<std::uint8_t, LinkCipher::KeyLength>{1, 2, 3});
    bool appended = false;
    for (;;) {
        std::optional<std::vector<std::uint8_t>> frame = reader.Next();
        if (!frame) {
            if (appended || !reader.Append({data + half, size - half}))
                break;
            appended = true;
            continue;
        }
        if (frame->size() > 4096)
            Fail("a frame above the cap");
        if (const auto message = peerwire::Decode(*frame); message && peerwire::Encode(*message) != *frame)
            Fail("a decoded frame does not encode back");
        std::vector<std::uint8_t> plain;
        if (cipher.Open(*frame, plain) == LinkCipher::Refusal::None)
            Fail("a frame opened that was never sealed");
        if (!plain.empty())
            Fail("a refused frame left plain bytes");
    }
    return 0;
}
