// A stream buffer that reads through another one character by character and counts the
// line ends it hands out, so that a reader can name the line of an error while the
// underlying stream stays exactly where the reading stopped.
#pragma once

#include <streambuf>

class LineCountingBuffer : public std::streambuf {
public:
    explicit LineCountingBuffer(std::streambuf* source) : _source(source) {}

    // The 1-based line of the next character.
    int Line() const { return _line; }

protected:
    int_type underflow() override { return _source->sgetc(); }

    int_type uflow() override
    {
        const int_type c = _source->sbumpc();
        if (traits_type::eq_int_type(c, traits_type::to_int_type('\n')))
            ++_line;
        return c;
    }

    int_type pbackfail(int_type c) override
    {
        const int_type back = _source->sungetc();
        if (traits_type::eq_int_type(back, traits_type::eof()))
            return back;
        if (traits_type::eq_int_type(back, traits_type::to_int_type('\n')))
            --_line;
        (void)c;
        return back;
    }

    std::streamsize showmanyc() override { return _source->in_avail(); }

private:
    std::streambuf* _source;
    int _line = 1;
};
