// The tests' view of the column movement layer: the helpers that the layer keeps to itself,
// published for the tests of an engine of that layer or above.
#pragma once

#include "Column.h"

template <typename Engine> class ColumnView : public Engine {
public:
    using Column::KindColumn;
    using Column::KindLine;
    using Column::KindSkirmishers;
    using Column::KindSquare;
    using Column::MatchesType;
};
