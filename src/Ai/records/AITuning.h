// The 24 tuning values of the computer opponent: their built-in defaults, the order in
// which "Data/main.ai" gives them, the bounds a value from the file must keep and the
// reading of that file.
#pragma once

#include "FileError.h"

#include <array>
#include <istream>
#include <string>

struct AITuning {
    // The fields by index; those named Unused are read by nothing.
    enum Field : int {
        Unused0 = 0,
        Unused1 = 1,
        MaxDistance = 2,  // horizon of the enemy distance maps, their answer when no enemy is nearer
        RatingRadius = 3, // radius of the objective rating; distances of the movement step
        Unused4 = 4,
        Unused5 = 5,
        CloseDistance = 6,       // the close distance of the steps and planning
        DivisionKeepPercent = 7, // under this per cent a division keeps its own orders
        WagonStopDistance = 8,   // how far from its target a supply wagon stops
        MountedWeakPercent = 9,  // under this per cent an all-mounted group stops attacking
        MixedWeakPercent = 10,   // the same for a mixed group
        GunsWeakPercent = 11,    // the same for an all-guns group
        Unused12 = 12,
        Unused13 = 13,
        SquareCavalryDistance = 14, // enemy cavalry distance of the square test
        CavalryRadius = 15,         // pull-back, charge range and screen threat of cavalry
        Unused16 = 16,
        SquareThreat = 17,        // enemy threat at which a square is formed
        AdvanceDistance0 = 18,    // side 0: enemy distance within which a group advances
        AdvanceDistance1 = 19,    // the same for side 1
        NearDistance0 = 20,       // side 0: the near distance
        NearDistance1 = 21,       // the same for side 1
        StackPercent = 22,        // stack limit per cent of the movement step
        ChateauStackPercent = 23, // the same in a Chateau
    };
    static constexpr int FieldCount = 24;

    // The file, below the game's home folder.
    static constexpr char FileName[] = "Data/main.ai";
    // The field that each number of the file sets, in file order.
    static constexpr std::array<int, FieldCount> FileOrder = {0,  1,  2,  4,  5,  6,  3,  7,  8,  9,  10, 11,
                                                              12, 13, 14, 15, 16, 17, 20, 21, 18, 19, 22, 23};
    static constexpr std::array<int, FieldCount> Defaults = {2,  4,  20, 10, 2, 300, 5,  80, 5,  50, 40, 50,
                                                             10, 10, 6,  4,  7, 4,   12, 12, 12, 12, 40, 60};
    // The distance maps hold signed bytes: their horizon lies in 1..127.
    static constexpr int LargestDistance = 127;
    static constexpr int LargestThreat = 1000;

    // The least and largest value a field may take from the file.
    struct Bounds {
        int low;
        int high;
    };
    static Bounds BoundsOf(int field);

    // The defaults, then "Data/main.ai" when the game's home folder holds it (found
    // whatever the case of its name). A file that is refused leaves every default in
    // force; its error is kept (LoadError) and written to the error log.
    AITuning();
    // The defaults alone.
    struct DefaultsOnly {};
    explicit AITuning(DefaultsOnly) : fields(Defaults) {}

    // Reads the tuning text: up to 24 decimal integers separated by white space, in file
    // order; a shorter text leaves the later fields as they are. False, with error naming
    // source and line, for a word that is no number, a value out of its bounds or a 25th
    // value; the fields are then unchanged.
    [[nodiscard]] bool Read(std::istream& in, const std::string& source, FileError& error);
    // Reads the file at path; a missing file changes nothing and is no error.
    [[nodiscard]] bool Load(const std::string& path, FileError& error);

    int operator[](int field) const { return fields[static_cast<std::size_t>(field)]; }
    const FileError& LoadError() const { return _loadError; }

    std::array<int, FieldCount> fields;

private:
    FileError _loadError;
};
