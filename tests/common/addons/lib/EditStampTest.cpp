// Edit stamps: equal marks of one object mean no write was noted in between, and the marks of
// two objects, a copy and its source among them, never meet.
#include "EditStamp.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(EditStamp, AMarkStaysUntilAnEditIsNoted)
{
    EditStamp stamp;
    const EditStamp::Mark first = stamp.Now();
    EXPECT_EQ(stamp.Now(), first);
    stamp.NoteEdit();
    const EditStamp::Mark second = stamp.Now();
    EXPECT_NE(second, first);
    stamp.NoteEdit();
    EXPECT_NE(stamp.Now(), second);
    EXPECT_NE(stamp.Now(), first);
    EXPECT_NE(EditStamp().Now(), EditStamp::Mark{});
}

// A copy edited as often as its source would otherwise show the source's mark over other
// contents; an assignment or a move also leaves behind memory that a kept mark no longer
// describes.
TEST(EditStamp, CopiesAssignmentsAndMovesNeverShareOrKeepAMark)
{
    struct Case {
        const char* what;
        void (*act)(EditStamp& source, EditStamp& target);
        bool sourceChanges;
    };
    const Case cases[] = {
        {"copied", [](EditStamp& s, EditStamp& t) { t = EditStamp(s); }, false},
        {"assigned", [](EditStamp& s, EditStamp& t) { t = s; }, false},
        {"moved into a new one", [](EditStamp& s, EditStamp& t) { t = EditStamp(std::move(s)); }, true},
        {"move-assigned", [](EditStamp& s, EditStamp& t) { t = std::move(s); }, true},
    };
    for (const Case& c : cases) {
        EditStamp source;
        EditStamp target;
        source.NoteEdit();
        target.NoteEdit();
        const EditStamp::Mark sourceBefore = source.Now();
        const EditStamp::Mark targetBefore = target.Now();
        ASSERT_NE(sourceBefore, targetBefore) << c.what;
        c.act(source, target);
        EXPECT_NE(target.Now(), targetBefore) << c.what;
        EXPECT_NE(target.Now(), sourceBefore) << c.what;
        EXPECT_EQ(source.Now() != sourceBefore, c.sourceChanges) << c.what;
        source.NoteEdit();
        target.NoteEdit();
        EXPECT_NE(source.Now(), target.Now()) << c.what;
    }
}

} // namespace
