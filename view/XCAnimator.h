// One frame-strip animation stepped over a saved background: each step puts back what lay
// under the frame and draws the next frame there; the step after the last frame only puts
// the background back.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

class XCAnimator {
public:
    // A background store of width x height pixels.
    XCAnimator(int width, int height);
    ~XCAnimator();
    XCAnimator(const XCAnimator&) = delete;
    XCAnimator& operator=(const XCAnimator&) = delete;

    // Keeps the strip (not owned) and where its frames go, and saves the target's pixels
    // under the frame rectangle. restart -1 stops after the last frame.
    void Start(const QImage& target, const QRect& frame, const QImage* strip, const QPoint& source, int steps,
               int restart);
    // Draws the next frame; true while the step is still at most the number of steps.
    bool NextFrame(QImage& target);
    // Puts the background back (after the first step), then draws the next frame.
    bool Step(QImage& target);
    void SetStep(int n);

    int CurrentStep() const { return _step; }
    int Steps() const { return _steps; }
    const QRect& Frame() const { return _frame; }

private:
    const QImage* _strip = nullptr;
    int _step = 0;
    int _steps = 12;
    int _sourceX = 0;
    int _sourceY = 0;
    int _restart = -1;
    int _baseX = 0;
    QRect _frame;
    QImage _background;
};
