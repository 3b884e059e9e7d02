// The frame-strip animator.
#include "XCAnimator.h"

#include <QPainter>

// Plays frames that lie side by side in a strip, at one fixed place of a target picture. Start
// must come first: it saves the pixels under the frame, and Step puts them back before NextFrame
// draws and moves the source one frame width on.
XCAnimator::XCAnimator(int width, int height) : _background(width, height, QImage::Format_ARGB32_Premultiplied)
{
    _background.fill(Qt::transparent);
}

XCAnimator::~XCAnimator() = default;

void XCAnimator::Start(const QImage& target, const QRect& frame, const QImage* strip, const QPoint& source, int steps,
                       int restart)
{
    _strip = strip;
    _frame = frame;
    _sourceX = source.x();
    _sourceY = source.y();
    _baseX = source.x();
    _steps = steps;
    _restart = restart;
    _step = 0;
    _background.fill(Qt::transparent);
    QPainter p(&_background);
    // Source mode replaces pixels along with their alpha instead of blending them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), target, frame);
}

bool XCAnimator::NextFrame(QImage& target)
{
    if (_step >= _steps && _restart != -1) {
        SetStep(_restart);
    }
    if (_step < _steps) {
        if (_strip && !_strip->isNull()) {
            QPainter p(&target);
            p.drawImage(_frame.topLeft(), *_strip, QRect(QPoint(_sourceX, _sourceY), _frame.size()));
        }
        _sourceX += _frame.width();
    }
    // Counts past the last frame on purpose: with 12 steps, the thirteenth Step call still
    // restores the background, draws nothing and returns false.
    ++_step;
    return _step <= _steps;
}

bool XCAnimator::Step(QImage& target)
{
    if (_step > 0 && _step <= _steps) {
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(_frame.topLeft(), _background, QRect(QPoint(0, 0), _frame.size()));
    }
    return NextFrame(target);
}

void XCAnimator::SetStep(int n)
{
    _step = n;
    _sourceX = _baseX + n * _frame.width();
}
