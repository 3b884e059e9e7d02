// Small text helpers the file readers, their messages and the programs' output share.
#pragma once

#include <string>
#include <string_view>

// text with every control character (below a blank, and DEL) shown as "?", for printing
// or logging text read from a file, so that a file cannot drive the terminal.
std::string Printable(std::string_view text);

// text between double quotes, in its printable form.
std::string Quoted(std::string_view text);

// text without the blanks, tabs and carriage returns at either end.
std::string Trimmed(std::string_view text);
