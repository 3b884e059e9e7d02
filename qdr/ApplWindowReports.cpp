// Where the main window shows a report: on the map or in a report dialog, with
// the report settings the computer opponent's run changes for a while.
#include "ApplWindow.h"

#include "ReportDialog.h"
#include "Startup.h"

// False while a command report's dialog is open; ShowCommandReport alone changes it.
bool _commandReportIdle = true;

void ApplWindow::ShowReport(const char* text, const char* caption, int x, int y)
{
    // The position x, y matters only on this path; the dialog ignores it.
    if (_engine->_numbersOnly) {
        _view->SetOnMapText(XCString(text), x, y, false);
        return;
    }
    ReportDialog dialog("ReportOKDialog", _reportParent, true);
    dialog.SetAutoClose(_reportAutoClose);
    dialog.SetDelay(_reportDelay);
    dialog.SetReport(text, caption);
    // With a delay of 0 the dialog is filled but not run, so the call returns without waiting.
    if (_reportDelay != 0) {
        dialog.exec();
        repaint();
    }
}

void ApplWindow::ShowCommandReport(const char* text, int side)
{
    // exec() runs its own event loop, so another report can arrive while one is open; it is
    // dropped, not queued.
    if (_continuous || !_commandReportIdle) {
        return;
    }
    _commandReportIdle = false;
    const std::string caption = (side == 0 ? std::string("French") : _secondSideName) + " Command Report";
    ReportDialog dialog("CommandDialog", this, true);
    dialog.SetReport(text, caption.c_str());
    dialog.exec();
    _commandReportIdle = true;
}

// There is one saved set, not a stack, so each push needs its pop before the next push.
void ApplWindow::PushReportSettings(QWidget* parent, bool autoClose, int delay)
{
    _savedReportParent = _reportParent;
    _savedReportAutoClose = _reportAutoClose;
    _reportParent = parent;
    // A push can turn auto-close on but not off: passing false while it is already on leaves it on
    // until the pop.
    _reportAutoClose = autoClose || _reportAutoClose;
    SetReportDelay(delay);
}

void ApplWindow::PopReportSettings()
{
    _reportParent = _savedReportParent;
    _reportAutoClose = _savedReportAutoClose;
    RestoreReportDelay();
}

void ApplWindow::SetReportDelay(int milliseconds)
{
    // PushReportSettings uses this same slot. Going from 500 to 0 saves 500; a second call with
    // 100 before the restore would save 0, and the 500 would be lost.
    _savedReportDelay = _reportDelay;
    _reportDelay = milliseconds;
}

void ApplWindow::RestoreReportDelay() { _reportDelay = _savedReportDelay; }
