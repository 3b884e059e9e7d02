// QMessageBox behind MessageBoxX and the box lines of the log.
#include "QtMessageSink.h"

#include <QApplication>
#include <QString>

#include <utility>

// A button group not listed here gets a lone OK button, so the set is never empty; AnswerForButton
// relies on that.
QMessageBox::StandardButtons QtMessageSink::ButtonsForType(unsigned type)
{
    switch (BoxButtonsOf(type)) {
    case BoxOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxAbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case BoxYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case BoxYesNo: return QMessageBox::Yes | QMessageBox::No;
    case BoxRetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon QtMessageSink::IconForType(unsigned type)
{
    switch (BoxIconOf(type)) {
    case BoxIconStop: return QMessageBox::Critical;
    case BoxIconQuestion: return QMessageBox::Question;
    case BoxIconWarning: return QMessageBox::Warning;
    case BoxIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int QtMessageSink::AnswerForButton(QMessageBox::StandardButton button, unsigned type)
{
    static const std::pair<QMessageBox::StandardButton, int> answers[] = {
        {QMessageBox::Ok, AnswerOk},       {QMessageBox::Cancel, AnswerCancel}, {QMessageBox::Abort, AnswerAbort},
        {QMessageBox::Retry, AnswerRetry}, {QMessageBox::Ignore, AnswerIgnore}, {QMessageBox::Yes, AnswerYes},
        {QMessageBox::No, AnswerNo},
    };
    // The button must belong to this box type before its answer is looked up: Yes on an OK/Cancel
    // box falls through to the declining answer. NoButton, whose value is 0, does so too, since
    // testFlag matches 0 only against an empty set.
    if (ButtonsForType(type).testFlag(button)) {
        for (const auto& [standardButton, answer] : answers) {
            if (standardButton == button) {
                return answer;
            }
        }
    }
    return DecliningAnswer(type);
}

int QtMessageSink::Show(const std::string& text, const std::string& caption, unsigned type, BoxOwner owner)
{
    // activeWindow is null when no window of the application is active, and the box then has no
    // parent either.
    QWidget* const parent = owner == BoxOwner::ActiveWindow ? QApplication::activeWindow() : nullptr;
    QMessageBox box(IconForType(type), QString::fromStdString(caption), QString::fromStdString(text),
                    ButtonsForType(type), parent);
    // Blocks in its own event loop until the box is closed, so other events of the application go
    // on being handled meanwhile.
    box.exec();
    // With no clicked button, standardButton gives NoButton, which AnswerForButton turns into the
    // declining answer.
    return AnswerForButton(box.standardButton(box.clickedButton()), type);
}
