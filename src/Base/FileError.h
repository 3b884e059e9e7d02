// Why a file could not be read, and where: the one error record of every file reader.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

struct FileError {
    // The file as the reader was told its name ("Maps/valley.map").
    std::string file;
    // The line, counted from 1; 0 when the error concerns the file as a whole.
    int line = 0;
    // The field or record the line holds ("record of kind 7 (objective)"), "" for none.
    std::string field;
    // What is wrong, and what was kept where that is not the whole file.
    std::string what;

    bool IsSet() const { return !what.empty(); }
    // The form messages and logs show: "<file>, line <n>: <field>: <what>".
    std::string Text() const;

    bool operator==(const FileError&) const = default;
};

// Writes Text().
std::ostream& operator<<(std::ostream& out, const FileError& error);

// The record of an error about the file as a whole (line 0). A text in the form "<file>: <what>",
// as the data-file opener words its refusals, keeps only <what>.
FileError WholeFileError(const std::string& file, std::string_view text);

// read; when it is false, text takes the error's text (for callers that report strings).
inline bool WithErrorText(bool read, const FileError& error, std::string& text)
{
    if (!read)
        text = error.Text();
    return read;
}
