// The fire and melee animations, drawn into the view's overlay.
#include "AnimateDraw.h"

#include "Control.h"
#include "HexGeometry.h"
#include "RandomSC.h"

#include <QPaintEvent>
#include <QPainter>

// Plays a strip of frames over the finished map. The public Animate and Show methods pick a strip,
// a row and a map point, and RunAnimation then prepares the overlay, steps through the frames with
// a wait after each, and clears up. The steps change only the overlay; paintEvent copies it onto
// the map while _animating is set. Place and direction of a shot come partly from the engine's
// _fireReport, so that must describe the current shot before a call.
AnimateDraw::AnimateDraw(Control& engine, QWidget* parent) : ZoomDraw(engine, parent), _engine(engine)
{
    for (auto& animator : _animators) {
        animator = std::make_unique<XCAnimator>(64, 64);
    }
}

AnimateDraw::~AnimateDraw() = default;

void AnimateDraw::paintEvent(QPaintEvent* event)
{
    // The base class paints the map first, because the overlay is mostly transparent and has to
    // lie on top.
    ZoomDraw::paintEvent(event);
    if (_animating) {
        QPainter painter(viewport());
        painter.drawImage(event->rect().topLeft(), _overlay, event->rect());
    }
}

bool AnimateDraw::StartAnimation(const QImage& strip, int row, const QPoint& mapCentre)
{
    // A missing strip is refused before any state changes, so nothing needs ending afterwards.
    if (strip.isNull()) {
        return false;
    }
    if (_overlay.size() != viewport()->size()) {
        _overlay = QImage(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    // A newly made QImage has undefined pixels and a reused one may hold an old frame, so both are
    // cleared.
    _overlay.fill(Qt::transparent);
    const int size = FrameSize();
    // Map coordinates become window coordinates by subtracting the scroll origin; with size 64,
    // window point (200, 150) gives a frame at (168, 118).
    const QPoint window = mapCentre - QPoint(ScrollOriginX(), ScrollOriginY());
    const QRect frame(window.x() - size / 2, window.y() - size / 2, size, size);
    _animators[0]->Start(_overlay, frame, &strip, QPoint(0, row * size), FramesPerAnimation, -1);
    _animating = true;
    return true;
}

void AnimateDraw::StepAnimation()
{
    _animators[0]->Step(_overlay);
    // repaint paints at once, where update would only queue the frame behind the blocking wait.
    viewport()->repaint(_animators[0]->Frame());
}

void AnimateDraw::EndAnimation()
{
    // The flag drops before the repaint, so paintEvent draws the bare map there and the last frame
    // disappears.
    _animating = false;
    _overlay.fill(Qt::transparent);
    viewport()->repaint(_animators[0]->Frame());
}

void AnimateDraw::RunAnimation(const QImage& strip, int row, const QPoint& mapCentre)
{
    if (!StartAnimation(strip, row, mapCentre)) {
        return;
    }
    for (int i = 0; i <= FramesPerAnimation; ++i) {
        StepAnimation();
        WaitMilliseconds(FrameMilliseconds);
    }
    EndAnimation();
}

int AnimateDraw::ExplosionVariant(int group)
{
    static constexpr int sizes[2] = {5, 1};
    if (!_random) {
        _random = std::make_unique<RandomSC>();
    }
    group = std::clamp(group, 0, 1);
    const int earlier = group == 0 ? 0 : sizes[0];
    // Group 0 uses rows 0 to 4 and group 1 row 5: a draw of 0.5 gives 2 for guns and 5 for others.
    return earlier + static_cast<int>(sizes[group] * _random->Next());
}

int AnimateDraw::ExplosionRow(const UnitState& firer)
{
    // Skirmishers are tested first, so the flag outranks a gun; a unit without an item counts as
    // group 1.
    if (firer.flags & UnitFlag::Skirmishers) {
        return 6;
    }
    return ExplosionVariant(firer.item && firer.item->IsGun() ? 0 : 1);
}

QPoint AnimateDraw::MarkerCorner(int x, int y, const UnitState& unit) const
{
    if (unit.item && unit.position.IsValid()) {
        const ViewPoint corner = MarkerHexagon(x, y)[static_cast<std::size_t>(unit.position.Index())];
        return {corner.x, corner.y};
    }
    const ViewPoint c = HexCentre(x, y);
    return {c.x, c.y};
}

void AnimateDraw::AnimateFireHit(const UnitState& firer, int x, int y)
{
    const QImage& strip = StripAtlas(false);
    // Leaving here also spares the random draw that ExplosionRow may make.
    if (strip.isNull()) {
        return;
    }
    RunAnimation(strip, ExplosionRow(firer), MarkerCorner(x, y, _engine._fireReport.target));
}

void AnimateDraw::AnimateMeleeHit(int x, int y)
{
    const QImage& strip = StripAtlas(false);
    if (strip.isNull()) {
        return;
    }
    const ViewPoint c = HexCentre(x, y);
    RunAnimation(strip, 5, QPoint(c.x, c.y));
}

Direction AnimateDraw::FiringDirection(const UnitState& unit, Direction t)
{
    if (!(unit.flags & UnitFlag::Square)) {
        return unit.facing;
    }
    // A square fires from four directions only, so the six target directions are folded together;
    // UpRight and an invalid direction both end at Up.
    switch (t.Value()) {
    case Direction::DownRight:
    case Direction::Down: return Direction::DownRight;
    case Direction::DownLeft: return Direction::Down;
    case Direction::UpLeft:
    case Direction::Up: return Direction::UpLeft;
    default: return Direction::Up;
    }
}

int AnimateDraw::FiringRow(const UnitState& unit, Direction d)
{
    // Rows come in blocks of six, one per direction; here a gun outranks the skirmisher flag, so a
    // gun with direction index 2 uses row 14.
    const int base = unit.item && unit.item->IsGun() ? 12 : (unit.flags & UnitFlag::Skirmishers) ? 6 : 0;
    return base + (d.IsValid() ? d.Index() : 0);
}

QPoint AnimateDraw::FiringOffset(const UnitState& unit, Direction d) const
{
    const bool large = ZoomLevel() == 4;
    const int u = large ? 32 : 16, s = large ? 12 : 6;
    const bool infantry = unit.item && unit.item->Kind() == KindUnit && unit.item->Arm() == ArmInfantry;
    const bool skirmisher = unit.flags & UnitFlag::Skirmishers;
    const bool column = infantry && !skirmisher && (unit.flags & UnitFlag::Travel);
    const bool lineOrSkirmishers = infantry && !column;
    // Infantry of either formation gets the smaller rise, other arms the larger.
    const int high = lineOrSkirmishers || column ? (large ? -20 : -10) : (large ? -30 : -15);
    QPoint offset;
    switch (d.Value()) {
    case Direction::Up: offset = {u, high}; break;
    case Direction::UpRight:
        offset = lineOrSkirmishers ? QPoint(u, -s) : column ? QPoint(2 * u, 0) : QPoint(2 * u, -s);
        break;
    case Direction::DownRight: offset = {u, s}; break;
    case Direction::Down: offset = {-u, s}; break;
    case Direction::DownLeft:
        offset = lineOrSkirmishers ? QPoint(-u, -s) : column ? QPoint(-2 * u, 0) : QPoint(-2 * u, -s);
        break;
    case Direction::UpLeft: offset = {-u, high}; break;
    default: break;
    }
    // Guns reach half as far again sideways, except in the two directions left out: at level 4, Up
    // moves from 32 to 48.
    if (unit.item && unit.item->IsGun() && d != Direction::UpRight && d != Direction::DownLeft) {
        offset.rx() += offset.x() / 2;
    }
    return offset;
}

void AnimateDraw::ShowFiringUnit(const UnitState& unit, int x, int y)
{
    if (!Is3D()) {
        // Nothing to see in the flat views; the wait gives the firing sound its time.
        WaitMilliseconds((FramesPerAnimation + 1) * FrameMilliseconds);
        // Together with the wait above this makes 1040 + 560 = 1600 ms.
        WaitMilliseconds(7 * FrameMilliseconds);
        return;
    }
    RedrawHex(x, y);
    Direction first, towards;
    const HexPos target = _engine._fireReport.targetHex;
    // A negative target hex leaves towards at its default; that matters only for a square, as
    // other units fire along their facing.
    if (target.x >= 0 && target.y >= 0) {
        DirectionsTowards(x, y, target.x, target.y, first, towards);
    }
    const Direction d = FiringDirection(unit, towards);
    RunAnimation(StripAtlas(true), FiringRow(unit, d), MarkerCorner(x, y, unit) + FiringOffset(unit, d));
}
