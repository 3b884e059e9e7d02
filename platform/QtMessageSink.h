// The game's message boxes: a modal QMessageBox over the active window (or over no
// window), with the buttons and icon of the box type and the chosen button turned back
// into its answer.
#pragma once

#include "MessageSink.h"

#include <QMessageBox>

class QtMessageSink : public MessageSink {
public:
    int Show(const std::string& text, const std::string& caption, unsigned type, BoxOwner owner) override;

    // The standard buttons of a box type.
    static QMessageBox::StandardButtons ButtonsForType(unsigned type);
    // The icon of a box type.
    static QMessageBox::Icon IconForType(unsigned type);
    // The answer of a chosen button; a box closed without a choice (or an unexpected
    // button) gives the type's declining answer.
    static int AnswerForButton(QMessageBox::StandardButton button, unsigned type);
};
