// Writes the messages of a recorded battle (".btr") or an action log, one record each, and
// flushes every record, so that a record file ends with whole messages whatever happens next.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

class RecordWriter {
public:
    // Opens (truncating) the file; false when it cannot be written.
    bool Open(const std::string& path);
    // Opens the file to add records after those it holds; false when it cannot be written.
    bool Append(const std::string& path);
    bool IsOpen() const { return _out.is_open(); }
    // A closed writer swallows the message (as a closed log does); false when a write failed.
    bool Write(std::string_view message);
    // False when something could not be written or the close failed.
    bool Close();

private:
    std::ofstream _out;
    bool _failed = false;
};
