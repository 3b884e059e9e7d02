// The record file reader.
#include "RecordReader.h"

#include "LogRecord.h"

namespace {

constexpr int End = std::char_traits<char>::eof();

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

RecordReader::After RecordReader::AfterTerminator()
{
    std::streambuf& in = *_in.rdbuf();
    int c = in.sbumpc();
    if (c == '\r')
        c = in.sbumpc();
    if (c == End)
        return After::FileEnd;
    return c == '\n' ? After::LineEnd : After::Other;
}

bool RecordReader::OnlyBlanksLeft()
{
    std::streambuf& in = *_in.rdbuf();
    for (int c = in.sbumpc(); c != End; c = in.sbumpc())
        if (!IsBlank(c))
            return false;
    return true;
}

RecordReader::Status RecordReader::Next(std::string& message)
{
    message.clear();
    if (!_in)
        return Status::End;
    std::string raw;
    char c = 0;
    bool terminated = false;
    while (_in.get(c)) {
        if (c == LogRecord::Terminator) {
            terminated = true;
            break;
        }
        if (raw.size() >= MaxMessageBytes)
            return Status::Damaged;
        raw += c;
    }
    if (_in.bad())
        return Status::Damaged;
    // A last message cut before its '|' is one the writer did not finish: not played.
    if (!terminated)
        return Status::End;
    switch (AfterTerminator()) {
    case After::FileEnd:
        // The last message lacks its line end: not played either.
        _in.setstate(std::ios::eofbit);
        return Status::End;
    case After::Other: return Status::Damaged;
    case After::LineEnd: break;
    }
    if (raw.empty()) {
        // An empty message ends the replay; one with more records after it is damage.
        const bool last = OnlyBlanksLeft();
        _in.setstate(std::ios::eofbit);
        return last ? Status::End : Status::Damaged;
    }
    message = LogRecord::UnescapeText(raw);
    return Status::Message;
}
