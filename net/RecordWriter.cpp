// The record file writer.
#include "RecordWriter.h"

#include "LogRecord.h"

// Writes framed records to one file at a time: Open and Append close the previous file first, and
// _failed remembers a failed write until Close reports it.
bool RecordWriter::Open(const std::string& path)
{
    Close();
    _failed = false;
    _out.open(path, std::ios::binary | std::ios::trunc);
    return _out.is_open();
}

bool RecordWriter::Append(const std::string& path)
{
    Close();
    _failed = false;
    _out.open(path, std::ios::binary | std::ios::app);
    return _out.is_open();
}

bool RecordWriter::Write(std::string_view message)
{
    if (!_out.is_open())
        return true;
    const std::string record = LogRecord::Frame(message);
    _out.write(record.data(), static_cast<std::streamsize>(record.size()));
    _out.flush();
    _failed = _failed || !_out.good();
    return _out.good();
}

bool RecordWriter::Close()
{
    if (!_out.is_open())
        return !_failed;
    _out.close();
    const bool good = !_failed && !_out.fail();
    // The result is taken before this, because clear() wipes the error state to ready the stream
    // for another file.
    _out.clear();
    _failed = false;
    return good;
}
