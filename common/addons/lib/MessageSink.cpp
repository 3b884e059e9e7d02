// The box type helpers shared by every message sink.
#include "MessageSink.h"

// Masks a box type into its button set and icon, and picks the dismissal answer from the button
// set alone.
BoxType BoxButtonsOf(unsigned type)
{
    const unsigned buttons = type & BoxButtonsMask;
    return buttons <= BoxRetryCancel ? static_cast<BoxType>(buttons) : BoxOk;
}

BoxType BoxIconOf(unsigned type)
{
    const unsigned icon = type & BoxIconMask;
    // The masked icon keeps its bit position: 0x50 exceeds 0x40 and becomes BoxIconNone.
    return icon <= BoxIconInformation ? static_cast<BoxType>(icon) : BoxIconNone;
}

int DecliningAnswer(unsigned type)
{
    switch (BoxButtonsOf(type)) {
    case BoxOk: return AnswerOk;
    case BoxAbortRetryIgnore: return AnswerAbort;
    case BoxYesNo: return AnswerNo;
    default: return AnswerCancel;
    }
}
