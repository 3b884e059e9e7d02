// The computer opponent's action dialog: it shows the report of each action of a
// run and steps the run on the player's "Step", or by itself while it runs at one
// of the four speeds.
#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

class AIAction : public QDialog {
    Q_OBJECT
public:
    // The window whose input is held off while a report waits; not the dialog's
    // parent, so that holding it off leaves the dialog usable.
    explicit AIAction(QWidget* mainWindow);
    ~AIAction() override;

    void SetCallbacks(std::function<void()> step, std::function<void()> cancel);
    // Whether the run's next step goes on with the run (another action follows at once):
    // at Top speed the main window then stays held off through that step.
    void SetContinuesCallback(std::function<bool()> continues) { _continues = std::move(continues); }
    // The main window's keys that work while the dialog has the focus (the speeds
    // and the pause): true when the key was taken.
    void SetKeyCallback(std::function<bool(int key)> keys) { _keys = std::move(keys); }

    // Shows the report and holds off the main window until the next step. The
    // dialog stays hidden only while it runs at Top speed.
    void ShowReport(const std::string& text);
    void SetSpeed(int milliseconds, bool showInDialog);
    void SetPaused(bool paused);
    void ToggleRun();
    // Unpaused at the Medium speed.
    void Reset();
    // The delay of the next steps, nothing else changed.
    void UseSpeed(int milliseconds) { _speed = milliseconds; }

    int Speed() const { return _speed; }
    bool Running() const { return _running; }
    bool Paused() const { return _paused; }
    const std::string& Text() const { return _text; }
    // The report's text edit, holding the last report shown.
    QPlainTextEdit* Edit();
    QPushButton* StepButton() const { return _stepButton; }
    QPushButton* RunButton() const { return _runButton; }
    QPushButton* CancelButton() const { return _cancelButton; }

    // A step of the run waits without a report in the dialog (results on the map,
    // paused): resuming or a new speed takes it.
    void AwaitStep() { _waiting = true; }
    bool Waiting() const { return _waiting; }
    // Ends the dialog's wait: hidden, the main window usable again, its timer
    // stopped.
    void EndWait() { EndWait(false); }

signals:
    // A report came, whether the dialog shows it now or not.
    void ReportShown(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void EndWait(bool keepHeldOff);
    void Step();
    void Cancel();
    void Help();
    void ArmTimer(int milliseconds);
    // Puts the dialog once near the bottom right corner of the screen.
    void PlaceOnce();
    bool HiddenAtTopSpeed() const { return _running && _speed == 0; }
    // Puts the last report into the edit when it is not there yet.
    void FillEdit();

    QWidget* _mainWindow;
    std::string _text;
    QPlainTextEdit* _edit;
    QPushButton* _stepButton;
    QPushButton* _runButton;
    QPushButton* _cancelButton;
    std::function<void()> _step;
    std::function<void()> _cancel;
    std::function<bool(int key)> _keys;
    std::function<bool()> _continues;
    QTimer _timer;
    bool _placed = false;
    // A hidden dialog's reports follow one another without being seen: only the last
    // goes into the edit, when the dialog shows or the edit is read.
    bool _editStale = false;
    // A step waits: only then do Step, Run, a speed or the timer continue the run,
    // so that no key continues a run twice or one that is over.
    bool _waiting = false;
    bool _running = false;
    bool _paused = false;
    int _speed = 1000;
};
