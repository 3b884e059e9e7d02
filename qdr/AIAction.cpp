// The computer opponent's action dialog.
#include "AIAction.h"

#include "Auxiliary.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

AIAction::AIAction(QWidget* mainWindow) : QDialog(nullptr), _mainWindow(mainWindow)
{
    setObjectName("AIDialog");
    setWindowTitle("AI Action Dialog");
    setModal(false);
    _edit = new QPlainTextEdit(this);
    _edit->setObjectName("1401");
    _edit->setReadOnly(true);
    _stepButton = new QPushButton("Step", this);
    _stepButton->setObjectName("1");
    _stepButton->setDefault(true);
    _runButton = new QPushButton("Run", this);
    _runButton->setObjectName("1402");
    _cancelButton = new QPushButton("Cancel", this);
    _cancelButton->setObjectName("2");
    auto* help = new QPushButton("Help", this);
    help->setObjectName("9");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {_stepButton, _runButton, _cancelButton, help}) {
        // In a QDialog an auto-default button takes over Enter when it gets the focus. Switching
        // that off here and on again for Step alone keeps Enter on Step.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    _stepButton->setAutoDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_edit);
    layout->addLayout(buttons);
    resize(300, 180);
    connect(_stepButton, &QPushButton::clicked, this, [this] { Step(); });
    connect(_runButton, &QPushButton::clicked, this, [this] { ToggleRun(); });
    connect(_cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(help, &QPushButton::clicked, this, [this] { Help(); });
    // Single shot, so one report leads to at most one automatic step; the next report arms the
    // timer again.
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, [this] { Step(); });
}

AIAction::~AIAction() = default;

void AIAction::SetCallbacks(std::function<void()> step, std::function<void()> cancel)
{
    _step = std::move(step);
    _cancel = std::move(cancel);
}

void AIAction::EndWait(bool keepHeldOff)
{
    _waiting = false;
    hide();
    if (!keepHeldOff) {
        _mainWindow->setEnabled(true);
    }
    _timer.stop();
}

// Takes the waiting step, whether a click, the timer, Run or a new speed asks for it. Without a
// waiting step it does nothing.
void AIAction::Step()
{
    if (!_waiting) {
        return;
    }
    // At Top speed the next report follows at once and holds the main window off again:
    // releasing it in between would change and repaint every widget of the window twice
    // an action, for nothing the player sees. A step that ends the run releases it first.
    const bool keepHeldOff = HiddenAtTopSpeed() && _continues && _continues();
    // The wait ends before the callback runs, because the callback may call ShowReport and begin a
    // new wait, which a later EndWait would wipe out.
    EndWait(keepHeldOff);
    if (_step) {
        _step();
    }
    // The run was expected to go on but no new report came, so nothing else would enable the main
    // window again.
    if (keepHeldOff && !_waiting) {
        _mainWindow->setEnabled(true);
    }
}

// Unlike Step, this does not ask whether a step waits: the cancel callback runs in either case.
void AIAction::Cancel()
{
    EndWait();
    if (_cancel) {
        _cancel();
    }
}

void AIAction::Help()
{
    // Keeps the run from moving on while the player reads. The report still waits, so Step or a
    // new speed continues it.
    _timer.stop();
    OpenManual("user.pdf", "9.24");
}

// Pausing stops the timer and leaves the report waiting. Starting takes the waiting step at once,
// without the delay; later reports then arm the timer themselves.
void AIAction::ToggleRun()
{
    if (_running) {
        _timer.stop();
    }
    _running = !_running;
    _runButton->setText(_running ? "Pause" : "Run");
    if (_running) {
        Step();
    }
}

void AIAction::ShowReport(const std::string& text)
{
    _text = text;
    // Set before ArmTimer below, which does nothing unless a step waits.
    _waiting = true;
    _editStale = true;
    if (isVisible()) {
        FillEdit();
    }
    emit ReportShown(QString::fromStdString(text));
    if (_running) {
        ArmTimer(_speed);
    }
    _mainWindow->setEnabled(false);
    setEnabled(true);
    // A dialog that waits for the player is always shown, whatever the speed: the
    // main window would otherwise stay held off with nothing to click.
    if (!HiddenAtTopSpeed()) {
        show();
        PlaceOnce();
        raise();
        activateWindow();
        _stepButton->setFocus();
    }
}

void AIAction::SetSpeed(int milliseconds, bool showInDialog)
{
    _speed = milliseconds;
    // With results on the map, the waiting step's delay starts afresh at the new speed and a pause
    // ends. The dialog's own running state is not touched.
    if (!showInDialog) {
        ArmTimer(milliseconds);
        _paused = false;
        return;
    }
    // A run in progress takes its step now instead of waiting out the old delay. Otherwise
    // choosing a speed starts the run, and ToggleRun takes that first step.
    if (_running) {
        if (HiddenAtTopSpeed()) {
            hide();
        } else {
            show();
        }
        Step();
    } else {
        ToggleRun();
    }
}

void AIAction::SetPaused(bool paused)
{
    _paused = paused;
    if (paused) {
        _timer.stop();
    } else {
        // Resuming waits the full delay again, not what was left of it when the pause began.
        ArmTimer(_speed);
    }
}

void AIAction::Reset()
{
    _paused = false;
    _speed = 1000;
}

void AIAction::ArmTimer(int milliseconds)
{
    if (_waiting) {
        _timer.start(milliseconds);
    }
}

void AIAction::PlaceOnce()
{
    if (_placed) {
        return;
    }
    // Later reports leave the dialog where the player has moved it.
    _placed = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The frame's size counts the title bar and borders, which is why ShowReport calls this
        // after show. On a 1920 by 1080 screen a frame of 300 by 210 goes to (1600, 810).
        move(area.width() - frameGeometry().width() - 20, area.height() - frameGeometry().height() - 60);
    }
}

QPlainTextEdit* AIAction::Edit()
{
    FillEdit();
    return _edit;
}

void AIAction::FillEdit()
{
    if (_editStale) {
        _editStale = false;
        _edit->setPlainText(QString::fromStdString(_text));
    }
}

void AIAction::showEvent(QShowEvent* event)
{
    FillEdit();
    QDialog::showEvent(event);
}

void AIAction::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handling of Escape would merely close the dialog, without the cancel callback
    // and with the main window still disabled.
    if (event->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    // Keys with a modifier are not offered to the callback; like those it declines, they go on to
    // QDialog, which handles Enter.
    if (_keys && event->modifiers() == Qt::NoModifier && _keys(event->key())) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void AIAction::closeEvent(QCloseEvent* event)
{
    // Closing the window is Cancel: the main window never stays held off.
    event->ignore();
    // The dialog is hidden by EndWait inside Cancel, so the ignored close event leaves no window
    // behind.
    Cancel();
}
