// Where message boxes go: the box type numbers (button sets and icons), the answer
// numbers callers compare, and the interface that shows a box and returns the answer.
#pragma once

#include <string>

// The parts of a box type: a button set in the low four bits, an icon in the next
// four; combine one of each with "|".
enum BoxType : unsigned {
    BoxOk = 0x0,               // OK
    BoxOkCancel = 0x1,         // OK, Cancel
    BoxAbortRetryIgnore = 0x2, // Abort, Retry, Ignore
    BoxYesNoCancel = 0x3,      // Yes, No, Cancel
    BoxYesNo = 0x4,            // Yes, No
    BoxRetryCancel = 0x5,      // Retry, Cancel
    BoxIconNone = 0x00,        // no icon
    BoxIconStop = 0x10,        // stop sign: an error
    BoxIconQuestion = 0x20,    // question mark
    BoxIconWarning = 0x30,     // exclamation mark: a warning
    BoxIconInformation = 0x40, // "i": information
};
inline constexpr unsigned BoxButtonsMask = 0x0F;
inline constexpr unsigned BoxIconMask = 0xF0;

// The button the user chose.
enum BoxAnswer : int {
    AnswerOk = 1,     // OK
    AnswerCancel = 2, // Cancel, or the box was closed
    AnswerAbort = 3,  // Abort
    AnswerRetry = 4,  // Retry
    AnswerIgnore = 5, // Ignore
    AnswerYes = 6,    // Yes
    AnswerNo = 7,     // No
};

// The button set of a box type; an unknown set counts as OK alone.
BoxType BoxButtonsOf(unsigned type);
// The icon of a box type; an unknown icon counts as none.
BoxType BoxIconOf(unsigned type);
// Which window a box belongs to.
enum class BoxOwner {
    ActiveWindow, // the window the user works in (MessageBoxX)
    None,         // no window: a box of its own (the boxes of log lines)
};

// The answer of a box that is dismissed without a choice: OK for an OK box, Abort
// for Abort/Retry/Ignore, No for Yes/No, else Cancel. It never asks to try again.
int DecliningAnswer(unsigned type);

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows text in a box titled caption with the buttons and icon of type, over the
    // window owner names; returns the answer (a BoxAnswer).
    virtual int Show(const std::string& text, const std::string& caption, unsigned type, BoxOwner owner) = 0;
};
