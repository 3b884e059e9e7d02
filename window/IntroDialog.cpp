// The introduction dialogs' shared set-up, timers and black background.
#include "IntroDialog.h"

#include "QtTimerTable.h"

#include <QPainter>

// Runs OnInitDialog ahead of the first show, passes elapsed timers to OnTimer and paints the
// background black.
IntroDialog::IntroDialog(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    SetTimerTable(std::make_unique<QtTimerTable>());
}

void IntroDialog::SetTimerTable(std::unique_ptr<TimerTable> timers)
{
    _timers = std::move(timers);
    _timers->SetHandler([this](int id) { OnTimer(id); });
}

void IntroDialog::showEvent(QShowEvent* event)
{
    // The flag is set before the call, so a show event raised inside OnInitDialog cannot start it
    // again.
    if (!_initialised) {
        _initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void IntroDialog::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }
