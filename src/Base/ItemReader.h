// Reads the lines of an order-of-battle file: words, which may stand on any line, and
// the numbers, characters and names that must stand on the line of their item. Its
// lines come from the line reader, which keeps the first problem met, so that a refused
// file can say where and why.
#pragma once

#include "LineReader.h"
#include "XCString.h"

#include <istream>
#include <string>
#include <string_view>

class ItemReader {
public:
    // Longest line accepted, the limit of every reader of the game's files.
    static constexpr int MaxLineLength = LineReader::MaxLineLength;
    // Longest word accepted.
    static constexpr int MaxWordLength = 255;

    // fileName names the file in the error.
    ItemReader(std::istream& in, std::string fileName);

    // The next word, looked for across line ends. False at the end of the input or on a
    // problem (HasProblem tells which).
    bool Word(std::string& word);
    // A decimal number standing on the current line, refused when it is missing, no
    // whole number or outside min..max; what names it in the problem.
    bool Number(int& value, const char* what, int min, int max);
    // True when the next value on the current line begins with a minus sign.
    bool NextIsNegative();
    // A word standing on the current line.
    bool Field(XCString& word, const char* what);
    // One printable character standing alone on the current line (white space before it skipped).
    bool Character(char& c, const char* what);
    // Skips exactly one character and takes the rest of the current line.
    XCString RestOfLine();

    // Records the problem at the current line, unless an earlier one is kept; always false.
    bool Refuse(const std::string& reason);
    bool HasProblem() const { return _lines.Error().IsSet(); }
    // The first problem met, with the file and its line.
    const FileError& Error() const { return _lines.Error(); }
    // The number of the current line, counted from 1; 0 before the first.
    int Line() const { return _lineNumber; }

private:
    bool LoadLine();
    bool CheckLine();
    void SkipBlanks();
    bool AtLineEnd() const { return _position >= _line.size(); }
    // The token at the current position, in the current line's own text.
    std::string_view NextToken();
    // The token standing next on the current line, refused as Field refuses it.
    bool FieldToken(std::string_view& token, const char* what);

    LineReader _lines;
    std::string _line;
    std::size_t _position = 0;
    // The number of the line read last.
    int _lineNumber = 0;
};
