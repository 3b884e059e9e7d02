// The text of a read error.
#include "FileError.h"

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
