// Reads the messages of a record file (".btr") or an action log back one at a time: each is
// the text up to its '|', unescaped, followed by a line end. The replay ends at the end of the
// file, at a last message without its "|" and line end, and at an empty message with nothing
// after it; anything else that breaks the form (text between a '|' and its line end, an empty
// message before more records, a message longer than the cap, a failed read) is damage.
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
    enum class After { LineEnd, FileEnd, Other };
    // What follows a '|': its line end ("\n" or "\r\n"), the end of the file, or other bytes.
    After AfterTerminator();
    // Only blanks and line ends are left in the file.
    bool OnlyBlanksLeft();

    std::istream& _in;
};
