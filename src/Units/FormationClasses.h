// The formation classes of a record, a hex or a selection (formed, mounted, line, column,
// square) and the rule that tells which classes may not share a hex.
#pragma once

struct FormationClasses {
    bool formed = false;
    bool mounted = false;
    bool line = false;
    bool column = false;
    bool square = false;

    friend bool operator==(const FormationClasses&, const FormationClasses&) = default;

    FormationClasses& operator|=(const FormationClasses& other)
    {
        formed = formed || other.formed;
        mounted = mounted || other.mounted;
        line = line || other.line;
        column = column || other.column;
        square = square || other.square;
        return *this;
    }
};

// Formed troops with mounted cavalry, line with column or square, column with square.
inline bool Clash(const FormationClasses& a, const FormationClasses& b)
{
    return (a.formed && b.mounted) || (b.formed && a.mounted) || (a.line && b.column) || (b.line && a.column) ||
           (a.line && b.square) || (b.line && a.square) || (a.column && b.square) || (b.column && a.square);
}
