// The parameter data file: plain text under the labels of the parameter listing, one
// field per line in sections headed as the listing heads them, the weapons, the melee
// table and the weather entries as blocks. Its reader and writer.
#pragma once

#include "FileError.h"

#include <istream>
#include <ostream>
#include <string>

class ParameterData;

class ParameterDataFile {
public:
    // The first line of every file: these words, a blank and the version.
    static constexpr char Header[] = "Vellmoor Parameter Data";
    static constexpr int CurrentVersion = 1;

    // Fills table, which holds the defaults of the battle's nation count, from the file.
    // False at the first problem, with error naming the source, the line, the field and
    // what was wrong; table is then partly filled and must not be used.
    [[nodiscard]] static bool Read(std::istream& in, const std::string& sourceName, ParameterData& table,
                                   FileError& error);
    // Writes every field of the table; true when the stream took every line.
    static bool Write(std::ostream& out, const ParameterData& table);
};
