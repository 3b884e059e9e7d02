// Fuzz target of the record file reader and the ".btx" reader: no bytes crash them, a record
// never yields an empty message, escaping is undone exactly, and a ".btx" opens only as written.
#include "BtxFile.h"
#include "LogRecord.h"
#include "RecordReader.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "record reader: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    RecordReader reader(in);
    std::string message;
    while (reader.Next(message) == RecordReader::Status::Message)
        if (message.empty())
            Fail("an empty message was played");
    if (LogRecord::UnescapeText(LogRecord::EscapeText(bytes)) != bytes)
        Fail("escaping does not come back");
    if (LogRecord::EscapeText(bytes).find(LogRecord::Terminator) != std::string::npos)
        Fail("an escaped text holds the terminator");
    std::string error;
    const std::vector<std::uint8_t> file(data, data + size);
    for (const std::string key : {"", "fuzz"}) {
        const auto content = BtxFile::Read(file, key, error);
        if (content && content->localSide != 0 && content->localSide != 1)
            Fail("a side out of range was read");
        if (!content && error.empty())
            Fail("a refusal without a reason");
    }
    return 0;
}
