// The figures of the tilted views: men in the dress of their troop type or nation, horses and
// riders, guns, teams and ships, drawn from the ground point they stand on.
#include "FigureParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// Draws small figures with QPainter out of strokes and simple shapes sized as fractions of a
// height or length. A Look supplies the dress, taken from an icon, a nation or a general, and Man
// turns it into a person by pose and facing. Horseman seats a Man on a horse, Gun stands Men
// around a piece, and Team joins Horsemen with a Gun or a wagon. Nothing has a depth buffer, so
// what is painted later covers what came before, and the order of calls decides what is seen. Pen
// and brush stay changed after a call.
const QColor Skin{232, 188, 150};
const QColor Hair{92, 62, 38};
const QColor Boot{28, 24, 22};
const QColor Musket{96, 62, 34};
const QColor Bronze{168, 122, 54};
const QColor Canvas{232, 226, 206};

QPen Outline(double w = 0.35) { return QPen(Ink(), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Sets the pen but not the brush, so a shape drawn after a Limb needs its own pen first. The round
// cap reaches half the width beyond both ends, which hides the joints between limbs that meet at
// one point.
void Limb(QPainter& p, const QPointF& a, const QPointF& b, const QColor& colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void HatOn(QPainter& p, const QPointF& head, double h, const Look& look, bool side)
{
    // Hats are measured in r, about the radius of the head that Man draws, upward from the head's
    // centre. The shako spans 2.7 r to 0.8 r above it, so its lower edge overlaps the crown and
    // leaves no gap.
    const double r = 0.09 * h;
    p.setPen(Outline(0.25));
    p.setBrush(look.hat);
    switch (look.hatKind) {
    case Hat::Shako:
        p.drawRect(QRectF(head.x() - r * 1.1, head.y() - r * 2.7, r * 2.2, r * 1.9));
        p.setBrush(look.facing);
        p.drawEllipse(QPointF(head.x(), head.y() - r * 3.0), r * 0.5, r * 0.7);
        break;
    case Hat::Bearskin: p.drawEllipse(QPointF(head.x(), head.y() - r * 2.2), r * 1.4, r * 2.0); break;
    case Hat::Helmet:
        p.drawEllipse(QPointF(head.x(), head.y() - r * 1.0), r * 1.15, r * 1.1);
        p.setPen(QPen(QColor(24, 20, 18), r * 0.7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(head.x(), head.y() - r * 2.2),
                   QPointF(head.x() + (side ? -r * 1.6 : 0), head.y() - r * (side ? 1.2 : 0.4)));
        break;
    case Hat::Busby:
        p.drawRect(QRectF(head.x() - r * 1.15, head.y() - r * 2.6, r * 2.3, r * 1.8));
        p.setBrush(look.facing);
        p.drawRect(QRectF(head.x() + r * 0.3, head.y() - r * 2.6, r * 1.0, r * 1.2));
        break;
    case Hat::Czapka:
        p.drawPolygon(QPolygonF() << QPointF(head.x() - r, head.y() - r) << QPointF(head.x() + r, head.y() - r)
                                  << QPointF(head.x() + r * 1.6, head.y() - r * 2.8)
                                  << QPointF(head.x() - r * 1.6, head.y() - r * 2.8));
        break;
    // Worn across the head: 2.1 r to either side from the front or back, but just 1.1 r when the
    // man is seen from the side.
    case Hat::Bicorne: p.drawEllipse(QPointF(head.x(), head.y() - r * 1.3), side ? r * 1.1 : r * 2.1, r * 0.9); break;
    case Hat::RoundHat:
        p.drawEllipse(QPointF(head.x(), head.y() - r * 0.8), r * 1.7, r * 0.5);
        p.drawRect(QRectF(head.x() - r * 0.9, head.y() - r * 2.2, r * 1.8, r * 1.4));
        break;
    }
}

} // namespace

const Look& LookOfIcon(int icon)
{
    // Values follow the field order of Look: coat, facing, trousers, hat, hat kind, lance,
    // cuirass. A row's position is its icon number, so inserting a row redresses the icons after
    // it.
    static const std::array<Look, FigureIconCount> looks{{
        {{96, 96, 112}, {190, 40, 40}, {226, 224, 214}, {24, 22, 24}, Hat::Shako},
        {{34, 54, 136}, {196, 32, 32}, {232, 230, 222}, {22, 20, 22}, Hat::Shako},
        {{36, 88, 54}, {226, 196, 64}, {92, 92, 100}, {22, 20, 22}, Hat::Shako},
        {{34, 54, 136}, {196, 32, 32}, {232, 230, 222}, {30, 22, 18}, Hat::Bearskin},
        {{84, 144, 204}, {240, 236, 226}, {164, 32, 40}, {44, 32, 22}, Hat::Busby},
        {{40, 50, 124}, {220, 40, 40}, {40, 50, 124}, {204, 32, 32}, Hat::Czapka, true},
        {{40, 112, 62}, {232, 200, 84}, {232, 230, 222}, {206, 172, 80}, Hat::Helmet},
        {{28, 38, 104}, {214, 40, 40}, {242, 242, 238}, {20, 16, 14}, Hat::Bearskin},
        {{62, 62, 72}, {200, 40, 40}, {62, 62, 72}, {22, 20, 22}, Hat::Shako},
        {{126, 114, 92}, {64, 86, 64}, {144, 134, 112}, {52, 44, 34}, Hat::RoundHat},
        {{40, 44, 72}, {204, 40, 40}, {40, 44, 72}, {22, 20, 22}, Hat::Shako},
        {{40, 50, 112}, {214, 40, 40}, {232, 230, 222}, {180, 186, 194}, Hat::Helmet, false, true},
        {{40, 44, 72}, {204, 40, 40}, {40, 44, 72}, {44, 32, 22}, Hat::Busby},
    }};
    // Icon numbers outside the table take the first or last row instead of reading past it. The
    // reference stays valid because the table is static.
    return looks[static_cast<std::size_t>(std::clamp(icon, 0, FigureIconCount - 1))];
}

Look LookOfNation(int nation)
{
    const Uniform& u = UniformOf(nation);
    // Lance and cuirass are left at their defaults, so a nation's figure carries neither.
    return {u.coat, u.facing, u.trousers, u.hat, Hat::Shako};
}

Look GeneralOf(int nation)
{
    const Uniform& u = UniformOf(nation);
    // Coat and trousers stay the nation's own, while the yellow facing and dark bicorne are the
    // same for every nation.
    return {u.coat, QColor(226, 190, 72), u.trousers, QColor(20, 18, 18), Hat::Bicorne};
}

// Halves depth and leaves width alone, so a ground circle becomes an ellipse half as tall as it is
// wide. Heights must not go through here; callers subtract them from the screen y at full size.
QPointF Screen(const QPointF& ground) { return {ground.x(), ground.y() * 0.5}; }

void Man(QPainter& p, const QPointF& foot, double h, const Look& look, const QPointF& f, Pose pose, bool musket)
{
    // The facing is sorted into three views that choose the details below. With f = (0.8, 0.6) the
    // man is seen from the front, with (1, 0) from the side. The 0.3 limits and the aim of the
    // musket expect f to be about one unit long.
    const bool toward = f.y() > 0.3, away = f.y() < -0.3, side = !toward && !away;
    const double sx = f.x() >= 0 ? 1.0 : -1.0, w = 0.16 * h;
    // A fallen man is two boxes and a head laid along the ground, and returns before hat and
    // musket. Facing left makes the box widths negative, hence normalized().
    if (pose == Pose::Fallen) {
        p.setPen(Outline());
        p.setBrush(look.trousers);
        p.drawRect(QRectF(foot.x(), foot.y() - 0.12 * h, 0.4 * h * sx, 0.16 * h).normalized());
        p.setBrush(look.coat);
        p.drawRect(QRectF(foot.x() - 0.36 * h * sx, foot.y() - 0.16 * h, 0.38 * h * sx, 0.22 * h).normalized());
        p.setBrush(Skin);
        p.drawEllipse(QPointF(foot.x() - 0.45 * h * sx, foot.y() - 0.05 * h), 0.08 * h, 0.08 * h);
        return;
    }
    const bool kneel = pose == Pose::Kneeling, rider = pose == Pose::Rider, run = pose == Pose::Running;
    // A running man tips toward his heading. From the front or back much of that is hidden, so the
    // sideways shift drops to 0.4 of its size.
    const double lean = run ? sx * 0.16 * h * (side ? 1.0 : 0.4) : 0.0;
    // For a rider the foot point is the seat, and his legs hang below it. Standing with h = 10,
    // the hip is 4.6 above the foot, the shoulder 8.2 and the head's centre 9.2; kneeling lowers
    // them all by 1.6.
    const double hip = rider ? foot.y() : foot.y() - (kneel ? 0.3 : 0.46) * h;
    const double shoulder = hip - 0.36 * h, headY = shoulder - 0.1 * h;
    const QPointF hipAt(foot.x(), hip), shoulderAt(foot.x() + lean, shoulder), head(foot.x() + lean * 1.2, headY);
    // Legs.
    if (rider) {
        Limb(p, hipAt, hipAt + QPointF(side ? sx * 0.06 * h : 0.1 * h, 0.3 * h), look.trousers, 0.12 * h);
        Limb(p, hipAt + QPointF(0.1 * h, 0.3 * h), hipAt + QPointF(0.1 * h, 0.36 * h), Boot, 0.12 * h);
    } else if (kneel) {
        Limb(p, hipAt, hipAt + QPointF(sx * 0.2 * h, 0.02 * h), look.trousers, 0.13 * h);
        Limb(p, hipAt + QPointF(sx * 0.2 * h, 0.02 * h), foot + QPointF(sx * 0.2 * h, 0), look.trousers, 0.12 * h);
        Limb(p, hipAt, foot - QPointF(sx * 0.12 * h, 0), look.trousers, 0.12 * h);
    } else {
        // The feet are set apart along the screen's x whatever the facing: 0.2 h each way when
        // running, 0.07 h when standing.
        const double stride = run ? 0.2 * h : 0.07 * h;
        for (const double s : {-1.0, 1.0}) {
            const QPointF to = foot + QPointF(s * stride, 0);
            Limb(p, hipAt + QPointF(s * 0.05 * h, 0), to, look.trousers, 0.13 * h);
            Limb(p, to + QPointF(0, -0.05 * h), to, Boot, 0.14 * h);
        }
    }
    // The coat, with its tails, belts, lapels or pack.
    QPolygonF coat;
    // The hem falls 0.06 h below the hip and is a little wider than the shoulders. Painted after
    // the legs, it covers their upper ends.
    coat << shoulderAt + QPointF(-w, 0) << shoulderAt + QPointF(w, 0) << hipAt + QPointF(w * 1.1, 0.06 * h)
         << hipAt + QPointF(-w * 1.1, 0.06 * h);
    p.setPen(Outline());
    p.setBrush(look.coat);
    p.drawPolygon(coat);
    // The first matching case wins, so a cuirass replaces belts, pack and facing stripe in every
    // view. A rider seen from behind without one matches no case and keeps a plain coat.
    if (look.cuirass) {
        p.setBrush(Steel);
        p.drawEllipse(QPointF(shoulderAt.x() * 0.5 + hipAt.x() * 0.5, shoulder + 0.14 * h), w * 0.85, 0.13 * h);
    } else if (toward) {
        p.setPen(QPen(QColor(240, 238, 228), 0.05 * h));
        p.drawLine(shoulderAt + QPointF(-w * 0.8, 0.02 * h), hipAt + QPointF(w * 0.8, 0));
        p.drawLine(shoulderAt + QPointF(w * 0.8, 0.02 * h), hipAt + QPointF(-w * 0.8, 0));
        p.setPen(QPen(look.facing, 0.06 * h));
        p.drawLine(shoulderAt + QPointF(-w * 0.9, 0.01 * h), shoulderAt + QPointF(w * 0.9, 0.01 * h));
    } else if (away && !rider) {
        p.setPen(Outline(0.25));
        p.setBrush(QColor(110, 74, 42));
        p.drawRect(QRectF(shoulderAt.x() - w * 0.8, shoulder + 0.04 * h, w * 1.6, 0.2 * h));
        p.setBrush(Canvas);
        p.drawRect(QRectF(shoulderAt.x() - w * 0.9, shoulder - 0.01 * h, w * 1.8, 0.06 * h));
    } else if (side) {
        Limb(p, shoulderAt + QPointF(sx * w * 0.8, 0.02 * h), hipAt + QPointF(sx * w * 0.9, 0), look.facing, 0.06 * h);
    }
    // Head and hat.
    p.setPen(Outline(0.25));
    // From behind no face shows, so the head is painted in the hair colour.
    p.setBrush(away ? Hair : Skin);
    p.drawEllipse(head, 0.085 * h, 0.09 * h);
    // The hat has to follow the head, since its lower edge lies over the crown.
    HatOn(p, head, h, look, side);
    // The musket shouldered, levelled when kneeling; the lance upright.
    if (look.lance && rider) {
        // The lance needs both the dress flag and the Rider pose; a man on foot in a lancer's
        // dress takes the musket branch. Its pennon trails away from the side he faces.
        Limb(p, shoulderAt + QPointF(sx * w, 0.2 * h), shoulderAt + QPointF(sx * w * 1.4, -0.9 * h), Musket, 0.05 * h);
        p.setPen(Qt::NoPen);
        p.setBrush(look.facing);
        const QPointF top = shoulderAt + QPointF(sx * w * 1.4, -0.86 * h);
        p.drawPolygon(QPolygonF() << top << top + QPointF(-sx * 0.26 * h, 0.05 * h) << top + QPointF(0, 0.14 * h));
    } else if (musket && !rider) {
        if (kneel) {
            // Levelled along the ground direction, the barrel shortens with the view: for h = 10
            // it is 6.2 long toward (1, 0) but 3.1 toward (0, 1).
            const QPointF aim = Screen(f);
            Limb(p, shoulderAt + QPointF(0, 0.04 * h), shoulderAt + QPointF(0, 0.04 * h) + aim * (0.62 * h), Musket,
                 0.06 * h);
        } else {
            // Seen from front or back the musket stands just outside the shoulder; from the side
            // it sits slightly behind the body's middle.
            const double mx = toward || away ? w * 1.25 : -sx * w * 0.4;
            Limb(p, QPointF(shoulderAt.x() + mx, hip + 0.04 * h), QPointF(shoulderAt.x() + mx * 0.8, headY - 0.34 * h),
                 Musket, 0.06 * h);
            // The steel covers the last 0.1 h of the musket and passes its end by 0.02 h, so it
            // must be painted second.
            Limb(p, QPointF(shoulderAt.x() + mx * 0.8, headY - 0.24 * h),
                 QPointF(shoulderAt.x() + mx * 0.8, headY - 0.36 * h), Steel, 0.04 * h);
        }
    }
}

QColor HorseColour(int n)
{
    static const std::array<QColor, 5> coats{QColor(116, 72, 40), QColor(72, 46, 30), QColor(148, 104, 62),
                                             QColor(40, 32, 28), QColor(184, 176, 164)};
    // The second remainder brings negative numbers into range: -1 gives (-1 + 5) % 5 = 4, the last
    // coat.
    return coats[static_cast<std::size_t>((n % 5 + 5) % 5)];
}

void Horseman(QPainter& p, const QPointF& at, double l, const Look* rider, const QPointF& f, bool gallop,
              const QColor& horse)
{
    // Half the body's length as seen on screen, so a horse heading toward or away from the viewer
    // is drawn half as long as one in profile. The point passed in is the ground under the middle
    // of the body.
    const QPointF axis = Screen(f) * (l * 0.5);
    const QPointF body = at + QPointF(0, -0.55 * l), rear = body - axis, front = body + axis;
    const double legLen = 0.5 * l;
    p.setPen(QPen(horse.darker(140), 0.14 * l, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF& hip : {rear, front}) {
        for (const double s : {-1.0, 1.0}) {
            // At a gallop the two legs of a pair swing apart by half the axis each, one forward
            // and one back; otherwise the hooves part by a small fixed amount.
            const QPointF kick = gallop ? axis * (0.5 * s) : QPointF(s * 0.04 * l, 0);
            p.drawLine(hip + QPointF(s * 0.05 * l, 0), hip + QPointF(0, legLen) + kick);
        }
    }
    // Kept as a lambda because its place in the painting order depends on the heading. Heading
    // away (f.y below 0) the neck is farther than the body and goes first; otherwise it goes last,
    // over body and rider. The two tests exclude each other, so it is drawn once.
    auto neck = [&] {
        const QPointF top = front + Screen(f) * (0.22 * l) + QPointF(0, -0.42 * l);
        Limb(p, front, top, horse, 0.2 * l);
        p.setPen(Outline(0.3));
        p.setBrush(horse);
        p.drawEllipse(top + Screen(f) * (0.12 * l) + QPointF(0, 0.06 * l), 0.13 * l, 0.1 * l);
    };
    Limb(p, rear, rear - Screen(f) * (0.12 * l) + QPointF(0, 0.3 * l), QColor(36, 26, 20), 0.08 * l);
    if (f.y() < 0) {
        neck();
    }
    p.setPen(QPen(Ink(), 0.22 * l + 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(rear, front);
    Limb(p, rear, front, horse, 0.36 * l);
    // A null rider leaves a bare horse. The cloth is 0.38 l wide against the body's 0.36 l, so a
    // thin edge shows on both sides. The rider comes after it to sit on top.
    if (rider) { // the saddle cloth in the rider's facing colour, and the rider
        Limb(p, body - axis * 0.2, body + axis * 0.2, rider->facing, 0.38 * l);
        Man(p, body + QPointF(0, -0.08 * l), l * 1.05, *rider, f, Pose::Rider);
    }
    // A galloping rider without a lance raises a blade; a lancer has his weapon from Man already.
    if (gallop && rider && !rider->lance) {
        Limb(p, body + QPointF(0.12 * l, -0.42 * l), body + QPointF(0.3 * l, -0.95 * l), Steel, 0.05 * l);
    }
    if (f.y() >= 0) {
        neck();
    }
}

void Gun(QPainter& p, const QPointF& at, const QPointF& f, const Look& crew, bool crewed)
{
    const QPointF across(-f.y(), f.x());
    // Maps gun coordinates to the screen: u forward along f, v sideways, z up. Height is taken off
    // after Screen, so it is not halved.
    auto g = [&](double u, double v, double z) { return at + Screen(f * u + across * v) + QPointF(0, -z); };
    struct Piece {
        double depth;
        int what; // 0 gun, 1.. crew
    };
    std::vector<Piece> pieces{{g(0, 0, 0).y(), 0}};
    const std::array<QPointF, 3> crewAt{QPointF(-5, 4.5), QPointF(-7, -3.5), QPointF(1, -5)};
    if (crewed) {
        for (int j = 0; j < 3; ++j) {
            pieces.push_back(
                {g(crewAt[static_cast<std::size_t>(j)].x(), crewAt[static_cast<std::size_t>(j)].y(), 0).y(), j + 1});
        }
    }
    // Farther pieces have a smaller screen y and are painted first. For f = (1, 0) the depths
    // relative to the gun are 2.25, -1.75 and -2.5, so the third and second men come before the
    // gun and the first man after it. Equal depths keep their listed order.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.depth < b.depth; });
    // The wheels turn with the heading: full circles of 2.6 in profile, narrowing to 0.7 end-on so
    // that they do not vanish.
    const double rx = std::max(0.7, 2.6 * std::abs(f.x())), ry = 2.6;
    for (const Piece& piece : pieces) {
        if (piece.what > 0) {
            const QPointF c = crewAt[static_cast<std::size_t>(piece.what - 1)];
            // The second man of the crew has his hands free of a musket.
            Man(p, g(c.x(), c.y(), 0), 9.0, crew, f, Pose::Standing, piece.what != 2);
            continue;
        }
        Limb(p, g(0, 0, 2.2), g(-8.5, 0, 0.3), WoodDark, 1.7);
        for (const double v : {-3.2, 3.2}) {
            p.setPen(QPen(WoodDark, 0.8));
            p.setBrush(Wood);
            p.drawEllipse(g(0, v, 2.6), rx, ry);
            p.setBrush(WoodDark);
            p.drawEllipse(g(0, v, 2.6), 0.6, 0.6);
        }
        // The wider dark stroke under the bronze leaves a rim of 0.35 on each side as the barrel's
        // outline.
        p.setPen(QPen(Ink(), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(g(-1.5, 0, 3.0), g(7.0, 0, 3.4));
        Limb(p, g(-1.5, 0, 3.0), g(7.0, 0, 3.4), Bronze, 1.7);
    }
}

void Team(QPainter& p, const QPointF& at, const QPointF& f, const Look& drivers, bool wagon)
{
    const QPointF across(-f.y(), f.x());
    auto g = [&](double u, double v) { return at + Screen(f * u + across * v); };
    struct Piece {
        double depth;
        int what; // 0 vehicle, 1.. horses
        double u, v;
    };
    // The vehicle sorts as one piece by the point u = -6, behind the two pairs of horses at 9 and
    // 19. Heading toward the viewer it is therefore painted first, heading away last.
    std::vector<Piece> pieces{{g(-6, 0).y(), 0, -6, 0}};
    for (const double u : {9.0, 19.0}) {
        for (const double v : {-2.6, 2.6}) {
            pieces.push_back({g(u, v).y(), 1, u, v});
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.depth < b.depth; });
    const Look plain{drivers.coat, drivers.facing, drivers.trousers, drivers.hat, Hat::RoundHat};
    int n = 0;
    for (const Piece& piece : pieces) {
        if (piece.what == 1) {
            // Drivers ride the near horses of each pair; the off horses go bare.
            const Look* rider = piece.v < 0 ? (wagon ? &plain : &drivers) : nullptr;
            // The coat number counts up in painting order, so the four horses get coats 0 to 3 and
            // differ from one another.
            Horseman(p, g(piece.u, piece.v), 9.0, rider, f, false, HorseColour(n++));
            continue;
        }
        const double rx = std::max(0.7, 3.0 * std::abs(f.x()));
        if (wagon) {
            for (const double v : {-3.4, 3.4}) {
                p.setPen(QPen(WoodDark, 0.8));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(g(-9, v) + QPointF(0, -3), rx, 3.0);
                p.drawEllipse(g(-1, v) + QPointF(0, -3), rx, 3.0);
            }
            QPolygonF box;
            box << g(-12, -3.4) + QPointF(0, -4) << g(2, -3.4) + QPointF(0, -4) << g(2, 3.4) + QPointF(0, -4)
                << g(-12, 3.4) + QPointF(0, -4);
            p.setPen(Outline(0.4));
            p.setBrush(Wood);
            p.drawPolygon(box);
            p.setBrush(Canvas);
            QPolygonF hood;
            for (const QPointF& c : box) {
                // Hood corners keep the numbering of the box, so hood[k] stands straight above
                // box[k] and the side panels can pair them by index.
                hood << c + QPointF(0, -5.5);
            }
            p.drawPolygon(QPolygonF() << box[0] << box[1] << hood[1] << hood[0]);
            p.drawPolygon(QPolygonF() << box[1] << box[2] << hood[2] << hood[1]);
            p.drawPolygon(hood);
        } else {
            Limb(p, g(-2, 0) + QPointF(0, -2.5), g(5, 0) + QPointF(0, -1.2), WoodDark, 1.2);
            p.setPen(Outline(0.4));
            p.setBrush(Wood);
            p.drawRect(QRectF(g(-1, 0) + QPointF(-3, -6), QSizeF(6, 3.4)));
            // The towed gun points backward. Its trail reaches 8.5 behind its own centre, which
            // puts the end at u = -9 + 8.5 = -0.5, by the limber's box.
            Gun(p, g(-9, 0), -f, drivers, false);
        }
    }
}

void Ship(QPainter& p, const QPointF& at, const QPointF& f)
{
    const QPointF across(-f.y(), f.x());
    auto g = [&](double u, double v, double z) { return at + Screen(f * u + across * v) + QPointF(0, -z); };
    QPolygonF deck, hull;
    // The outline starts at the bow and runs once round the deck. The hull at the water is the
    // same outline drawn in to 0.9 of its length and 0.8 of its breadth, so the sides slope.
    for (const auto& [u, v] :
         std::array<std::pair<double, double>, 6>{{{30, 0}, {14, 8}, {-22, 8}, {-28, 0}, {-22, -8}, {14, -8}}}) {
        deck << g(u, v, 6);
        hull << g(u * 0.9, v * 0.8, 0);
    }
    p.setPen(Outline(0.6));
    p.setBrush(QColor(70, 46, 30));
    for (int j = 0; j < 6; ++j) {
        // The remainder joins the sixth corner back to the first. The deck is painted after the
        // side panels and covers the ones behind it.
        const int k = (j + 1) % 6;
        p.drawPolygon(QPolygonF() << deck[j] << deck[k] << hull[k] << hull[j]);
    }
    p.setBrush(QColor(170, 128, 80));
    p.drawPolygon(deck);
    for (const double u : {-14.0, 2.0, 17.0}) {
        Limb(p, g(u, 0, 6), g(u, 0, 50 - std::abs(u)), WoodDark, 1.3);
        for (const double z : {18.0, 32.0}) {
            // Masts reach 36, 48 and 33, and a sail needs its z plus 8 to fit below the top. The
            // lower sail at 18 fits on all three, the upper at 32 needs 40 and fits only on the
            // middle mast.
            if (z + 8 > 50 - std::abs(u)) {
                continue;
            }
            p.setPen(Outline(0.4));
            p.setBrush(Canvas);
            p.drawPolygon(QPolygonF() << g(u, -11, z + 10) << g(u, 11, z + 10) << g(u, 12, z - 1) << g(u, -12, z - 1));
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    // Matches the top of the middle mast, 50 - 2 = 48; change both together.
    const QPointF top = g(2, 0, 48);
    p.drawPolygon(QPolygonF() << top << top + QPointF(-Screen(f).x() * 8 + 1, 1.5) << top + QPointF(0, 3));
}

void Standard(QPainter& p, const QPointF& foot, double h, const QColor& colour)
{
    Limb(p, foot, foot + QPointF(0, -h), QColor(70, 48, 26), 0.9);
    p.setPen(Outline(0.4));
    p.setBrush(colour);
    // The flag starts near the pole's edge and flies to the right, level with the top. For h = 20
    // it measures 10 by 6.4.
    p.drawRect(QRectF(foot.x() + 0.4, foot.y() - h, h * 0.5, h * 0.32));
}

} // namespace art
