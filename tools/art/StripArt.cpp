// The animation strips of the tilted views: twelve frames a row of an explosion (gun fire,
// musketry and melee, skirmishers) or of a unit firing toward its facing, flash then smoke.
#include "UnitArt.h"

#include <cmath>

namespace art {

namespace {

constexpr int Frames = 12;

// Smoke thins out with its age (0 new .. 1 gone): the 1-bit mask lets no partial cover, so
// the puff's fill pattern loses pixels instead.
Qt::BrushStyle Thinning(double age)
{
    static constexpr std::array<Qt::BrushStyle, 7> steps{Qt::SolidPattern,  Qt::Dense1Pattern, Qt::Dense2Pattern,
                                                         Qt::Dense3Pattern, Qt::Dense4Pattern, Qt::Dense5Pattern,
                                                         Qt::Dense6Pattern};
    return steps[static_cast<std::size_t>(std::clamp(static_cast<int>(age * 7.0), 0, 6))];
}

void Puff(QPainter& p, const QPointF& c, double r, double age, int shade)
{
    const QColor smoke(226 - shade, 224 - shade, 218 - shade);
    p.setPen(age < 0.4 ? QPen(smoke.darker(135), 0.6) : Qt::NoPen);
    p.setBrush(QBrush(smoke, Thinning(age)));
    p.drawEllipse(c, r, r * 0.86);
}

void Flash(QPainter& p, const QPointF& c, double r, int points, double turn)
{
    QPolygonF star;
    for (int j = 0; j < 2 * points; ++j) {
        const double a = turn + j * M_PI / points, rr = j % 2 ? r * 0.45 : r;
        star << c + QPointF(std::cos(a) * rr, std::sin(a) * rr * 0.8);
    }
    p.setPen(QPen(QColor(214, 60, 16), 0.7));
    p.setBrush(QColor(255, 196, 40));
    p.drawPolygon(star);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 210));
    p.drawEllipse(c, r * 0.3, r * 0.26);
}

// Frame t of an explosion: the flash grows over frames 0..3, smoke rises and thins after.
void Explosion(QPainter& p, int row, int t)
{
    Dice dice(static_cast<unsigned>(row * 31 + 7));
    const bool gun = row < 5, skirmish = row == 6;
    const double size = gun ? 9.0 + row : skirmish ? 4.5 : 6.5;
    const int puffs = gun ? 7 : skirmish ? 3 : 5;
    for (int j = 0; j < puffs; ++j) {
        const QPointF at(dice.Range(-0.8, 0.8) * size, dice.Range(-0.4, 0.5) * size);
        const double start = dice.Range(1.0, 3.0), drift = dice.Range(0.4, 0.9);
        if (t < start) {
            continue;
        }
        const double age = (t - start) / (Frames - start);
        Puff(p, at + QPointF(0, -age * size * drift), size * (0.3 + 0.35 * age), age, j % 3 * 18);
    }
    if (t < 5) {
        const double grow = t < 2 ? 0.55 + 0.25 * t : 1.05 - 0.2 * (t - 2);
        Flash(p, QPointF(0, 0), size * grow, gun ? 7 : 5, row * 0.4 + t * 0.3);
        if (!gun && !skirmish) { // musketry crackles at several points
            Flash(p, QPointF(-size * 0.9, size * 0.2), size * grow * 0.5, 4, t);
            Flash(p, QPointF(size * 0.9, -size * 0.1), size * grow * 0.5, 4, -t);
        }
    }
}

// Frame t of a unit firing toward facing d: muzzle flashes at the front, smoke rolling forward.
void Firing(QPainter& p, int row, int t)
{
    const int kind = row / 6, facing = row % 6;
    const QPointF d0 = Ground(facing);
    const QPointF d = d0 / std::hypot(d0.x(), d0.y()), a(-Flat(facing).y(), Flat(facing).x() * 0.5);
    const int muzzles = kind == 0 ? 5 : kind == 1 ? 2 : 1;
    const double spread = kind == 0 ? 4.2 : 5.0, size = kind == 2 ? 6.0 : 2.8;
    for (int j = 0; j < muzzles; ++j) {
        const QPointF mouth = a * ((j - (muzzles - 1) / 2.0) * spread) + d * 3.0;
        if (t >= 1) {
            const double age = (t - 1) / static_cast<double>(Frames - 1);
            for (int k = 0; k < (kind == 2 ? 3 : 1); ++k) {
                const QPointF at = mouth + d * (age * 9.0 + k * 3.5) + QPointF(0, -age * 5.0 - k);
                Puff(p, at, (kind == 2 ? 3.6 : 2.2) + age * (kind == 2 ? 4.5 : 2.8), age, (j + k) % 2 * 20);
            }
        }
        // Muskets go off a frame apart; a gun and the first musket fire at once.
        const int first = j == 0 ? 0 : (j * 5 + facing) % 2;
        if (t >= first && t <= first + 2) {
            Flash(p, mouth + d * 1.5, size * (t == first ? 1.0 : 0.7), 5, t + j);
        }
    }
}

} // namespace

void PaintStrip(QPainter& p, bool firing, int cell, double u)
{
    p.scale(u, u);
    const int row = cell / Frames, t = cell % Frames;
    firing ? Firing(p, row, t) : Explosion(p, row, t);
}

} // namespace art
