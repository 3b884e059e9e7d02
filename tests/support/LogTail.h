// What a test itself wrote to a log file: the text added since the tail was made, so
// that lines earlier tests left in the program's shared log never count.
#pragma once

#include "Logging.h"
#include "TempHome.h"

#include <string>

class LogTail {
public:
    explicit LogTail(LogFile file = LogFile::Engine) : _file(file), _start(TempHome::ReadFile(LogFilePath(file)).size())
    {
    }

    // The text written since; the whole file when it was emptied meanwhile.
    std::string Text() const
    {
        const std::string all = TempHome::ReadFile(LogFilePath(_file));
        return _start <= all.size() ? all.substr(_start) : all;
    }

private:
    LogFile _file;
    std::string::size_type _start;
};
