// The Qt box's mapping of box types to buttons and icons and of buttons to answers.
// No box is ever shown.
#include "QtMessageSink.h"

#include <gtest/gtest.h>

namespace {

using Buttons = QMessageBox::StandardButtons;

// Both tests walk a table through static functions of the sink, so no application object is made.
// A box type packs two choices into one number, and the first table checks that they are read
// independently; the second checks the way back from a button to an answer.
TEST(QtMessageSink, ButtonsAndIconsOfEachType)
{
    // The low hex digit picks the buttons and the high one the icon: 0x22 gives Abort, Retry and
    // Ignore with the question icon. In 0x9F neither digit is known, so it falls back to Ok
    // without an icon.
    const std::tuple<unsigned, Buttons, QMessageBox::Icon> cases[] = {
        {0x00, QMessageBox::Ok, QMessageBox::NoIcon},
        {0x11, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Critical},
        {0x22, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Question},
        {0x33, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning},
        {0x44, QMessageBox::Yes | QMessageBox::No, QMessageBox::Information},
        {0x05, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::NoIcon},
        {0x9F, QMessageBox::Ok, QMessageBox::NoIcon},
    };
    for (const auto& [type, buttons, icon] : cases) {
        EXPECT_EQ(QtMessageSink::ButtonsForType(type), buttons) << type;
        EXPECT_EQ(QtMessageSink::IconForType(type), icon) << type;
    }
}

TEST(QtMessageSink, ChosenButtonGivesItsAnswer)
{
    const std::tuple<unsigned, QMessageBox::StandardButton, int> cases[] = {
        {BoxOk, QMessageBox::Ok, AnswerOk},
        {BoxOkCancel, QMessageBox::Cancel, AnswerCancel},
        {BoxAbortRetryIgnore, QMessageBox::Abort, AnswerAbort},
        {BoxAbortRetryIgnore, QMessageBox::Retry, AnswerRetry},
        {BoxAbortRetryIgnore, QMessageBox::Ignore, AnswerIgnore},
        {BoxYesNoCancel, QMessageBox::Yes, AnswerYes},
        {BoxYesNo | BoxIconQuestion, QMessageBox::No, AnswerNo},
        {BoxRetryCancel, QMessageBox::Retry, AnswerRetry},
        // Closed without a choice, or a button the box does not have.
        {BoxYesNo, QMessageBox::NoButton, AnswerNo},
        {BoxRetryCancel, QMessageBox::NoButton, AnswerCancel},
        {BoxAbortRetryIgnore, QMessageBox::NoButton, AnswerAbort},
        {BoxOk, QMessageBox::Yes, AnswerOk},
    };
    // The type is needed beside the button, since NoButton alone is ambiguous: it gives No, Cancel
    // or Abort depending on the box.
    for (const auto& [type, button, answer] : cases) {
        EXPECT_EQ(QtMessageSink::AnswerForButton(button, type), answer) << type << " " << button;
    }
}

} // namespace
