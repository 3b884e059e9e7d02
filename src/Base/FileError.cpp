// The text of a read error.
#include "FileError.h"

#include <ostream>

// Joins the filled parts of an error into one message and builds the record for whole-file errors.
std::string FileError::Text() const
{
    std::string text = file;
    if (line > 0)
        text += (text.empty() ? "line " : ", line ") + std::to_string(line);
    if (!text.empty())
        text += ": ";
    if (!field.empty())
        text += field + ": ";
    return text + what;
}

std::ostream& operator<<(std::ostream& out, const FileError& error) { return out << error.Text(); }

FileError WholeFileError(const std::string& file, std::string_view text)
{
    const std::string prefix = file + ": ";
    // The prefix is cut because Text puts the file name in front again, which would show it twice.
    if (!file.empty() && text.substr(0, prefix.size()) == prefix)
        text.remove_prefix(prefix.size());
    return FileError{file, 0, {}, std::string(text)};
}
