// Why a file could not be read, and where: the one error record of every file reader.
#pragma once

#include <string>

struct FileError {
    // The file as the reader was told its name ("Maps/valley.map").
    std::string file;
    // The line, counted from 1; 0 when the error concerns the file as a whole.
    int line = 0;
    // The field or record the line holds ("record of kind 7 (objective)"), "" for none.
    std::string field;
    // What is wrong, and what was kept where that is not the whole file.
    std::string what;

    bool IsSet() const { return !what.empty(); }
    // The form messages and logs show: "<file>, line <n>: <field>: <what>".
    std::string Text() const;
};
