// Fuzz target of the file selection's details reader: no bytes crash or hang it, in any
// of the ways a file is listed, and every detail is text the file held (the title,
// turns and designer each one line of it).
#include "StartFileDetails.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "start file details: %s\n", what);
    std::abort();
}

bool OneLine(const std::string& text) { return text.find('\n') == std::string::npos; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int way = 0; way < 4; ++way) {
        StartFileKind kind;
        kind.scenario = way == 0;
        kind.turnFile = way == 2;
        kind.hostBattle = way == 3;
        std::istringstream in(text);
        const StartFileDetails details = ReadStartFileDetails(in, kind);
        if (!OneLine(details.title) || !OneLine(details.turns) || !OneLine(details.designer)) {
            Fail("a detail spans lines");
        }
        if (details.description.size() > 2 * size + 1) {
            Fail("the description is longer than the file allows");
        }
    }
    return 0;
}
