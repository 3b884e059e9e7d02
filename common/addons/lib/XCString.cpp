// The program's own owned text: construction, concatenation, comparison and
// line and word input from streams.
#include "XCString.h"

#include <cstring>
#include <iomanip>
#include <locale>
#include <memory>
#include <string>

namespace {

constexpr std::streamsize kLineBufferSize = 10240;
constexpr std::streamsize kWordLimit = 1023;

const char* OrEmpty(const char* text) { return text ? text : ""; }

// A new buffer of exactly length + 1 bytes holding the two texts one after the other.
char* NewText(const char* left, std::size_t leftLength, const char* right, std::size_t rightLength)
{
    char* text = new char[leftLength + rightLength + 1];
    std::memcpy(text, left, leftLength);
    std::memcpy(text + leftLength, right, rightLength);
    text[leftLength + rightLength] = '\0';
    return text;
}

char* NewText(const char* text)
{
    const char* source = OrEmpty(text);
    return NewText(source, std::strlen(source), "", 0);
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace

XCString::XCString() : _text(NewText(nullptr)) {}

XCString::XCString(const char* text) : _text(NewText(text)) {}

XCString::XCString(const XCString& other) : _text(NewText(other._text)) {}

XCString::XCString(const std::ostringstream& stream) : _text(NewText(stream.str().c_str())) {}

XCString::~XCString() { delete[] _text; }

XCString& XCString::operator=(const XCString& other)
{
    if (_text == other._text)
        return *this;
    return *this = other._text;
}

XCString& XCString::operator=(const char* text)
{
    // The new buffer is filled before the old one goes, so a text pointing into
    // this string's own buffer is copied safely.
    Adopt(NewText(text));
    return *this;
}

XCString& XCString::operator+=(const XCString& other) { return *this += other._text; }

XCString& XCString::operator+=(const char* text)
{
    if (!text)
        return *this;
    Adopt(NewText(_text, std::strlen(_text), text, std::strlen(text)));
    return *this;
}

XCString XCString::Concat(const char* left, const char* right)
{
    const char* first = OrEmpty(left);
    const char* second = OrEmpty(right);
    XCString result;
    result.Adopt(NewText(first, std::strlen(first), second, std::strlen(second)));
    return result;
}

void XCString::Adopt(char* text)
{
    delete[] _text;
    _text = text;
}

int XCString::Length() const { return static_cast<int>(std::strlen(_text)); }

bool XCString::IsBlank() const
{
    for (const char* p = _text; *p; ++p)
        if (!IsWhiteSpace(*p))
            return false;
    return true;
}

void XCString::DropTrailing(char c)
{
    const std::size_t length = std::strlen(_text);
    if (length > 0 && _text[length - 1] == c)
        Adopt(NewText(_text, length - 1, "", 0));
}

std::istream& XCString::ReadLine(std::istream& in, char delimiter)
{
    // The line read stores at most size - 1 characters and sets failbit when the
    // line is longer; the buffer is always NUL-terminated.
    auto buffer = std::make_unique_for_overwrite<char[]>(kLineBufferSize);
    buffer[0] = '\0';
    in.getline(buffer.get(), kLineBufferSize, delimiter);
    const std::size_t length = std::strlen(buffer.get());
    if (length > 0 && buffer[length - 1] == '\r')
        buffer[length - 1] = '\0';
    *this = buffer.get();
    return in;
}

std::istream& XCString::Read(std::istream& in)
{
    // A word is read up to the limit; a word that goes on past the limit marks
    // the stream failed, so that file readers notice instead of taking its tail
    // as the next word. The rest of such a word stays in the stream.
    std::string word;
    in >> std::setw(static_cast<int>(kWordLimit)) >> word;
    if (in && word.size() == static_cast<std::size_t>(kWordLimit)) {
        const auto next = in.rdbuf()->sgetc();
        if (!std::char_traits<char>::eq_int_type(next, std::char_traits<char>::eof()) &&
            !std::isspace(std::char_traits<char>::to_char_type(next), in.getloc()))
            in.setstate(std::ios_base::failbit);
    }
    *this = word.c_str();
    return in;
}

std::ostream& XCString::Write(std::ostream& out) const { return out << _text; }

std::ostream& XCString::Write(std::ostream& out, char c) const { return out << _text << c; }

XCString operator+(const XCString& left, const XCString& right) { return XCString::Concat(left.Text(), right.Text()); }

XCString operator+(const XCString& left, const char* right) { return XCString::Concat(left.Text(), right); }

XCString operator+(const char* left, const XCString& right) { return XCString::Concat(left, right.Text()); }

// strcmp compares the bytes as unsigned char values.
bool operator==(const XCString& left, const XCString& right) { return std::strcmp(left.Text(), right.Text()) == 0; }
bool operator!=(const XCString& left, const XCString& right) { return std::strcmp(left.Text(), right.Text()) != 0; }
bool operator<(const XCString& left, const XCString& right) { return std::strcmp(left.Text(), right.Text()) < 0; }
bool operator<=(const XCString& left, const XCString& right) { return std::strcmp(left.Text(), right.Text()) <= 0; }
bool operator>(const XCString& left, const XCString& right) { return std::strcmp(left.Text(), right.Text()) > 0; }
bool operator>=(const XCString& left, const XCString& right) { return std::strcmp(left.Text(), right.Text()) >= 0; }
bool operator==(const XCString& left, const char* right) { return std::strcmp(left.Text(), right) == 0; }
bool operator!=(const XCString& left, const char* right) { return std::strcmp(left.Text(), right) != 0; }
bool operator<(const XCString& left, const char* right) { return std::strcmp(left.Text(), right) < 0; }
bool operator<=(const XCString& left, const char* right) { return std::strcmp(left.Text(), right) <= 0; }
bool operator>(const XCString& left, const char* right) { return std::strcmp(left.Text(), right) > 0; }
bool operator>=(const XCString& left, const char* right) { return std::strcmp(left.Text(), right) >= 0; }
