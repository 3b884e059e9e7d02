// The base of the introduction's dialogs (curtain, video, cover): a frameless black
// dialog whose set-up runs once, before it is first shown, with numbered timers that a
// test can drive on a manual clock.
#pragma once

#include "TimerTable.h"

#include <QDialog>

#include <memory>

class IntroDialog : public QDialog {
    Q_OBJECT
public:
    explicit IntroDialog(QWidget* parent = nullptr);

    // Replaces the dialog's timers; before it is shown.
    void SetTimerTable(std::unique_ptr<TimerTable> timers);
    TimerTable& Timers() { return *_timers; }

protected:
    // Runs once, before the dialog is first shown.
    virtual void OnInitDialog() {}
    // Runs for each timer that elapses.
    virtual void OnTimer(int) {}

    void showEvent(QShowEvent* event) override;
    // The background: black.
    void paintEvent(QPaintEvent* event) override;

private:
    bool _initialised = false;
    std::unique_ptr<TimerTable> _timers;
};
