// Comparison of two maps, hex by hex and label by label, for the map tests.
#pragma once

#include "MapLayerView.h"

#include <gtest/gtest.h>

// Walks both maps in step, with the expected one setting the ranges. The two sizes are asserted
// since these ranges index both maps; other header values are only reported, so one run can show
// several differences.
inline void ExpectSameMap(const TestMap& expected, const TestMap& actual)
{
    EXPECT_EQ(expected.Version(), actual.Version());
    ASSERT_EQ(expected.Width(), actual.Width());
    ASSERT_EQ(expected.Height(), actual.Height());
    EXPECT_EQ(expected.BaseElevation(), actual.BaseElevation());
    EXPECT_EQ(expected.ContourInterval(), actual.ContourInterval());
    EXPECT_EQ(expected.Spare(), actual.Spare());
    for (int x = 0; x < expected.Width(); ++x)
        for (int y = 0; y < expected.Height(); ++y)
            ASSERT_TRUE(expected.Hex(x, y) == actual.Hex(x, y)) << "hex (" << x << ", " << y << ")";
    // Without equal counts, the loop below would stop at the shorter list and pass.
    ASSERT_EQ(expected.Labels().Count(), actual.Labels().Count());
    const auto* a = expected.Labels().First();
    const auto* b = actual.Labels().First();
    for (; a && b; a = a->_next, b = b->_next)
        EXPECT_TRUE(a->_item == b->_item) << a->_item.text.Text() << " / " << b->_item.text.Text();
}
