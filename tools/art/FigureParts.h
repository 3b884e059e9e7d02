// The small painted figures of the tilted views: a man, a horse with its rider, a gun, a
// limber, a wagon and a ship, each standing at a point of the ground and facing a direction,
// in the dress of an order-of-battle icon or a nation.
#pragma once

#include "UnitArt.h"

namespace art {

enum class Hat { Shako, Bearskin, Helmet, Busby, Czapka, Bicorne, RoundHat };

// How a figure is dressed.
struct Look {
    QColor coat, facing, trousers, hat;
    Hat hatKind = Hat::Shako;
    bool lance = false;
    bool cuirass = false;
};
// The dress of order-of-battle icon k (troop types, see ArtSheets.h).
const Look& LookOfIcon(int icon);
// A nation's line dress, and its generals' dress.
Look LookOfNation(int nation);
Look GeneralOf(int nation);

enum class Pose { Standing, Kneeling, Running, Fallen, Rider };

// The ground plane seen from the tilted views: a ground offset becomes a screen offset.
QPointF Screen(const QPointF& ground);

// One man whose feet are at the screen point, h tall, facing the ground direction f.
void Man(QPainter& p, const QPointF& foot, double h, const Look& look, const QPointF& f, Pose pose, bool musket = true);
// A horse standing (or galloping) at the screen point, length l, with its rider (or none).
void Horseman(QPainter& p, const QPointF& at, double l, const Look* rider, const QPointF& f, bool gallop,
              const QColor& horse);
// A field gun with or without crew, its muzzle toward f.
void Gun(QPainter& p, const QPointF& at, const QPointF& f, const Look& crew, bool crewed);
// A team of horses pulling a limbered gun or a supply wagon toward f.
void Team(QPainter& p, const QPointF& at, const QPointF& f, const Look& drivers, bool wagon);
void Ship(QPainter& p, const QPointF& at, const QPointF& f);
// A flag on a pole rising from the screen point.
void Standard(QPainter& p, const QPointF& foot, double h, const QColor& colour);

// Horse coats by a number, for variety.
QColor HorseColour(int n);

} // namespace art
