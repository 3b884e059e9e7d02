// The program's own owned text: one heap buffer of exactly length + 1 bytes,
// never null, deep copies everywhere, byte-wise comparison.
#pragma once

#include <istream>
#include <ostream>
#include <sstream>

class XCString {
public:
    XCString();
    XCString(const char* text);
    XCString(const XCString& other);
    explicit XCString(const std::ostringstream& stream);
    ~XCString();

    XCString& operator=(const XCString& other);
    XCString& operator=(const char* text);
    XCString& operator+=(const XCString& other);
    XCString& operator+=(const char* text);

    static XCString Concat(const char* left, const char* right);

    // The buffer, for formatting, file and window functions; never null.
    const char* Text() const { return _text; }

    int Length() const;
    bool IsBlank() const;
    void DropTrailing(char c);

    std::istream& ReadLine(std::istream& in, char delimiter);
    std::istream& Read(std::istream& in);
    std::ostream& Write(std::ostream& out) const;
    std::ostream& Write(std::ostream& out, char c) const;

private:
    // Frees the current buffer and takes ownership of a new one.
    void Adopt(char* text);

    char* _text;
};

XCString operator+(const XCString& left, const XCString& right);
XCString operator+(const XCString& left, const char* right);
XCString operator+(const char* left, const XCString& right);

bool operator==(const XCString& left, const XCString& right);
bool operator!=(const XCString& left, const XCString& right);
bool operator<(const XCString& left, const XCString& right);
bool operator<=(const XCString& left, const XCString& right);
bool operator>(const XCString& left, const XCString& right);
bool operator>=(const XCString& left, const XCString& right);
bool operator==(const XCString& left, const char* right);
bool operator!=(const XCString& left, const char* right);
bool operator<(const XCString& left, const char* right);
bool operator<=(const XCString& left, const char* right);
bool operator>(const XCString& left, const char* right);
bool operator>=(const XCString& left, const char* right);
