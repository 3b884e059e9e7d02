// Reads the messages of a record file (".btr") or an action log back one at a time: each is
// the text up to its '|', unescaped, followed by a line end. A last message without its "|"
// and line end, an empty message, or the end of the file ends the replay; a message longer
// than the cap is damage.
#pragma once

#include <istream>
#include <string>

class RecordReader {
public:
    static constexpr std::size_t MaxMessageBytes = 256u << 20;

    enum class Status { Message, End, Damaged };

    explicit RecordReader(std::istream& in) : _in(in) {}
    Status Next(std::string& message);

private:
    std::istream& _in;
};
