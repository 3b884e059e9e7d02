// The eighth layer of the map view: short frame-strip animations on the map when a unit
// fires and when a shot or a melee hits a hex. The frames are drawn into an overlay of the
// back buffer that the paint event lays over it, so the map itself is never touched and is
// the same after an animation as before; the waits between frames let no user input through.
#pragma once

#include "XCAnimator.h"
#include "ZoomDraw.h"

#include <array>
#include <memory>

class RandomSC;

class AnimateDraw : public ZoomDraw {
    Q_OBJECT

public:
    static constexpr int FrameMilliseconds = 80;
    static constexpr int FramesPerAnimation = 12;

    explicit AnimateDraw(Control& engine, QWidget* parent = nullptr);
    ~AnimateDraw() override;

    void AnimateFireHit(const UnitState& firer, int x, int y);
    void AnimateMeleeHit(int x, int y);
    void ShowFiringUnit(const UnitState& unit, int x, int y);

    // The explosion row of a group (0 guns, 1 other units), from the view's own generator.
    int ExplosionVariant(int group);
    // The explosion row for a firing unit: a gun's variant, row 5, or 6 for skirmishers.
    int ExplosionRow(const UnitState& firer);
    // The firing sprite's direction and row, and the offset of its frame from the place.
    static Direction FiringDirection(const UnitState& unit, Direction towardsTarget);
    static int FiringRow(const UnitState& unit, Direction d);
    QPoint FiringOffset(const UnitState& unit, Direction d) const;
    // The frame size of the strips at the view's level.
    int FrameSize() const { return ZoomLevel() == 3 ? 32 : 64; }

    // One step of an animation and the composed picture, as the paint event shows it.
    void StepAnimation();
    const QImage& Overlay() const { return _overlay; }
    // Prepares an animation of strip row at a map point without running it.
    bool StartAnimation(const QImage& strip, int row, const QPoint& mapCentre);
    void EndAnimation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Runs the thirteen steps 80 ms apart.
    void RunAnimation(const QImage& strip, int row, const QPoint& mapCentre);
    QPoint MarkerCorner(int x, int y, const UnitState& unit) const;

    Control& _engine;
    std::array<std::unique_ptr<XCAnimator>, 3> _animators;
    std::unique_ptr<RandomSC> _random;
    QImage _overlay;
    bool _animating = false;
};
