// The phase banner shown at each new phase.
#include "PhaseDialog.h"

#include "Auxiliary.h"
#include "Control.h"
#include "OptionalRule.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

// Shows a frameless banner in the middle of the primary screen until a click, a key or the timer
// closes it. exec starts the timer if automatic closing is on, and the closing events go through
// accept to done, which stops it. The picture cell, turn and last turn are read from the engine at
// each painting, so the engine must outlive the dialog.
PhaseDialog::PhaseDialog(QWidget* parent, const Control& engine)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), _engine(engine)
{
    setObjectName("BlankDialog");
    setFixedSize(CellWidth, CellHeight);
    _box.load(QString::fromStdString(FindGameFile(_GameHomeDirectory, "Screens/phasebox.bmp")));
    _font.setPixelSize(14);
}

PhaseDialog::~PhaseDialog() = default;

QPoint PhaseDialog::Cell(int phase, int side, std::uint32_t rules)
{
    static constexpr int Rows[2][5] = {{0, 0, 1, 0, 0}, {1, 1, 0, 1, 1}};
    // When this holds, phases move one column to the right. With manual defensive fire, phase 2
    // gives column 3; the melee rule does the same except in the movement phase, which keeps its
    // own column. The row is then looked up by column, because column 2 has the two sides swapped.
    const bool byPhases = (rules & OptionalRule::ManualDefensiveFire) != 0 ||
                          ((rules & OptionalRule::OptionalMeleeResolution) != 0 && phase != MovementPhase);
    const int column = std::clamp(byPhases ? phase + 1 : phase, 0, 4);
    return {column, Rows[side == 1 ? 1 : 0][column]};
}

int PhaseDialog::exec()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - CellWidth) / 2, area.y() + (area.height() - CellHeight) / 2);
    }
    if (_autoClose) {
        _timer = startTimer(AutoCloseMs, Qt::PreciseTimer);
    }
    const int result = QDialog::exec();
    StopTimer();
    return result;
}

void PhaseDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPoint cell = Cell(_engine.CurrentPhase(), _engine.Side(), _engine._rules);
    // Without the picture, the turn numbers are still drawn, on black.
    if (_box.isNull()) {
        painter.fillRect(rect(), Qt::black);
    } else {
        painter.drawImage(QRect(0, 0, CellWidth, CellHeight), _box,
                          QRect(CellOrigin(cell), QSize(CellWidth, CellHeight)));
    }
    painter.setFont(_font);
    painter.setPen(QColor(255, 204, 0));
    const auto centred = [&](int x, int number) {
        // The text's top stands at y, centred on x.
        painter.drawText(QRect(x - 40, 115, 80, 20), Qt::AlignHCenter | Qt::AlignTop, QString::number(number));
    };
    centred(44, _engine.Phase::Turn());
    centred(78, _engine.LastTurn());
}

void PhaseDialog::keyPressEvent(QKeyEvent*) { accept(); }

void PhaseDialog::mousePressEvent(QMouseEvent* event)
{
    // A right click while automatic closing is on turns it off and leaves the banner open; while
    // it is off, the click turns it on and closes the banner at once.
    if (event->button() == Qt::RightButton) {
        if (_autoClose) {
            _autoClose = false;
            StopTimer();
            return;
        }
        _autoClose = true;
    }
    accept();
}

void PhaseDialog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == _timer) {
        accept();
    }
}

void PhaseDialog::done(int result)
{
    // Stopping here covers each way of closing; exec stops again afterwards, which does nothing
    // once the timer number is 0.
    StopTimer();
    QDialog::done(result);
}

void PhaseDialog::StopTimer()
{
    if (_timer != 0) {
        killTimer(_timer);
        _timer = 0;
    }
}
