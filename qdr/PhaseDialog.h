// The phase banner shown at each new phase: one cell of the phase-box picture for the
// phase and the side, with the turn and the last turn written on it. A key, a left click
// or (once set by a right click) its one-second timer closes it with OK; a right click
// switches that timer on and off for the rest of the run.
#pragma once

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPoint>

#include <cstdint>

class Control;

class PhaseDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int CellWidth = 266;
    static constexpr int CellHeight = 137;
    static constexpr int AutoCloseMs = 1000;

    PhaseDialog(QWidget* parent, const Control& engine);
    ~PhaseDialog() override;

    // The picture's column and row for the phase, the side to move and the rules.
    static QPoint Cell(int phase, int side, std::uint32_t rules);
    // The top-left pixel of a cell in the picture.
    static QPoint CellOrigin(QPoint cell) { return {1 + CellWidth * cell.x(), 1 + CellHeight * cell.y()}; }

    bool AutoClose() const { return _autoClose; }
    int exec() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void done(int result) override;

private:
    void StopTimer();

    const Control& _engine;
    QImage _box;
    QFont _font;
    bool _autoClose = false;
    int _timer = 0;
};
