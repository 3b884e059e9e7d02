// The one line-fed stream of a battle file's read through the layer chain: the layer that
// starts the read makes it over the caller's stream, every layer below reads the same one.
#pragma once

#include "LineStreamBuffer.h"

#include <istream>
#include <memory>
#include <string>

class BattleReadStream {
public:
    // Reads caller itself when it is already such a stream, else a new one over it.
    BattleReadStream(std::istream& caller, const std::string& fileName);

    std::istream& In() { return *_in; }
    LineStreamBuffer& Buffer() { return *_buffer; }
    // This layer started the read.
    bool Outermost() const { return _ownBuffer != nullptr; }
    // The read may end here: only a layer that did not start it, or one whose last line
    // holds nothing more, leaves no text behind in the caller's stream.
    bool EndsAtLineEnd() const { return !Outermost() || _buffer->RestOfLineIsBlank(); }
    // Gives the outcome to the caller's stream (failbit for a refused file, eofbit when the
    // text ran out); the caller's stream is at the start of the line after the last one read.
    void HandBack(bool read);

private:
    std::istream& _caller;
    std::unique_ptr<LineStreamBuffer> _ownBuffer;
    std::unique_ptr<std::istream> _ownStream;
    std::istream* _in = nullptr;
    LineStreamBuffer* _buffer = nullptr;
};
