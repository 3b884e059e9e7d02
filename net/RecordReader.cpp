// The record file reader.
#include "RecordReader.h"

#include "LogRecord.h"

RecordReader::Status RecordReader::Next(std::string& message)
{
    message.clear();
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
    if (!terminated)
        return Status::End;
    // The rest of the line after the '|'; a record must end its line.
    while (_in.get(c) && c != '\n') {
    }
    if (!_in.good() || raw.empty())
        return Status::End;
    message = LogRecord::UnescapeText(raw);
    return Status::Message;
}
