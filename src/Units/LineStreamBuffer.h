// A stream buffer fed a line at a time by a LineReader: its get area is the current line with
// its line end, so that token reading runs on an inline buffer and knows the line of every
// character, and every line meets the line reader's one length limit.
#pragma once

#include "LineReader.h"

#include <istream>
#include <streambuf>
#include <string>

class LineStreamBuffer : public std::streambuf {
public:
    // Reads source's lines; the source stream is left at the start of the line after the
    // last one read.
    LineStreamBuffer(std::istream& source, std::string fileName);

    // The buffer behind in, nullptr when in reads another kind of buffer.
    static LineStreamBuffer* Of(std::istream& in);

    const std::string& FileName() const { return _reader.FileName(); }
    // The 1-based line of the next character (past a line end, the next line's number).
    int Line() const;
    // Why a line could not be read (an over-long line, a failed stream); not set otherwise.
    const FileError& ReaderError() const { return _reader.Error(); }
    // The record of a refusal at line: the line reader's own error when it has one, which
    // then is why the text ran out.
    FileError ErrorAt(int line, const std::string& field, const std::string& what) const;

    // While set, the text ends at the current line's end, as for a reader of one line.
    void StopAtLineEnd(bool stop) { _stopAtLineEnd = stop; }
    // Leaves the rest of the current line, its line end too, unread.
    void SkipRestOfLine() { setg(eback(), egptr(), egptr()); }
    // Nothing but white space is left of the current line.
    bool RestOfLineIsBlank() const;

protected:
    int_type underflow() override;

private:
    LineReader _reader;
    std::string _line;
    int _lineNumber = 0;
    bool _lineEnded = true;
    bool _stopAtLineEnd = false;
};
