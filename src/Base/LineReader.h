// A text file being read line by line: its stream, its name, the number of the line read
// last and the first error, which names the file and the line.
#pragma once

#include "FileError.h"

#include <istream>
#include <string>

class LineReader {
public:
    // Longest line accepted, as the program's line reader takes it.
    static constexpr int MaxLineLength = 10239;

    LineReader(std::istream& in, std::string fileName);

    const std::string& FileName() const { return _fileName; }
    // The number of the line read last, counted from 1.
    int LineNumber() const { return _lineNumber; }

    // Reads the next line without its line end (a trailing "\r" dropped). False at the end
    // of the file, with an error for a longer line than MaxLineLength or a failed stream.
    bool ReadLine(std::string& line);
    // The line read last ended with a line end (not with the end of the file).
    bool LineEnded() const { return _lineEnded; }
    // Reads one grid line of exactly width characters; the line end ("\n", "\r\n" or the
    // end of the file) must follow. what names the grid in messages ("terrain").
    bool ReadGridLine(int width, const std::string& what, std::string& characters);

    // Records the error at the line read last (the first one only) and answers false; field
    // names what the line holds where that helps ("field \"Night Turn\" of \"Time Parameters\"").
    bool Fail(const std::string& what, const std::string& field = {});
    bool FailAt(int line, const std::string& what, const std::string& field = {});
    const FileError& Error() const { return _error; }

private:
    // The next character straight from the stream's buffer, or the end (which sets eofbit).
    int Next();

    std::istream& _in;
    std::string _fileName;
    int _lineNumber = 0;
    bool _lineEnded = false;
    FileError _error;
};
