// The seven figure sheets of the tilted views (guns, cavalry, infantry, teams, skirmishers,
// leaders, ships) by their cell layouts, and the six base sheets under them.
#include "FigureParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// Draws the figures and their stands for the tilted views. PaintFigure scales the painter, splits
// the cell number into a facing and a row, picks the look for that row and passes both to the
// helper for the sheet. The helpers place men or horses as offsets on the flat ground, sort them
// by y so that nearer ones cover farther ones, and only then project them with Screen. Random
// scatter is seeded with the cell number, so a cell looks the same on every run. PaintBase stands
// apart and decodes its own cell numbering.
constexpr int RoutedRow = FigureIconCount; // the first row of routed figures in sheets 2 and 4
constexpr double ManHeight = 10.0;

// A figure before projection: both its offset and its facing are flat ground vectors, so sorting
// must use this y and drawing must pass the offset through Screen.
struct Placed {
    QPointF ground;
    QPointF facing;
};

// Draws men at ground points (offsets from the ground point under the cell centre), back first.
void Men(QPainter& p, std::vector<Placed> men, const Look& look, Pose pose, double lift)
{
    // A smaller y is farther away and is drawn first. The stable sort keeps men at equal y in the
    // order they were added, which keeps the picture reproducible.
    std::stable_sort(men.begin(), men.end(),
                     [](const Placed& a, const Placed& b) { return a.ground.y() < b.ground.y(); });
    for (const Placed& m : men) {
        // The lift is added after the projection, so it moves the feet down by whole screen units
        // and is not flattened.
        Man(p, Screen(m.ground) + QPointF(0, lift), ManHeight, look, m.facing, pose);
    }
}

// A line of two ranks, a column of four ranks, or a hollow square.
void Infantry(QPainter& p, int formation, int facing, const Look& look)
{
    // Here a is the facing turned a quarter, the direction along a rank: facing 0 gives f = (0,
    // -1) and a = (1, 0).
    const QPointF f = Flat(facing), a(-f.y(), f.x());
    std::vector<Placed> men;
    if (formation == 0) {
        for (int rank = 0; rank < 2; ++rank) {
            for (int j = 0; j < 5; ++j) {
                // Five men 5.6 apart, from -11.2 to 11.2, with the ranks 2.3 before and behind the
                // centre.
                men.push_back({a * ((j - 2) * 5.6) - f * (rank * 4.6 - 2.3), f});
            }
        }
    } else if (formation == 1) {
        for (int rank = 0; rank < 4; ++rank) {
            for (int j = 0; j < 3; ++j) {
                // Three men abreast in ranks 4.4 apart, from 6.6 before the centre to 6.6 behind
                // it.
                men.push_back({a * ((j - 1) * 5.0) - f * (rank * 4.4 - 6.6), f});
            }
        }
    } else {
        // The square ignores the facing: its four sides stand 8 out from the centre and look
        // outwards, three men to a side.
        for (int side = 0; side < 4; ++side) {
            const QPointF out(std::cos(side * M_PI / 2), std::sin(side * M_PI / 2)), along(-out.y(), out.x());
            for (int j = 0; j < 3; ++j) {
                men.push_back({out * 8.0 + along * ((j - 1) * 5.2), out});
            }
        }
    }
    Men(p, men, look, Pose::Standing, 7.0);
}

// Scatters the men around the centre, each turned up to 0.7 radians, about 40 degrees, from the
// facing. It does its own sorting and drawing because Men gives one pose to the whole group.
void Routed(QPainter& p, int facing, const Look& look, int seed, int count)
{
    Dice dice(static_cast<unsigned>(seed));
    const QPointF f = Flat(facing);
    std::vector<Placed> men;
    for (int j = 0; j < count; ++j) {
        const double a = std::atan2(f.y(), f.x()) + dice.Range(-0.7, 0.7);
        men.push_back({QPointF(dice.Range(-12, 12), dice.Range(-10, 10)), QPointF(std::cos(a), std::sin(a))});
    }
    std::stable_sort(men.begin(), men.end(),
                     [](const Placed& a, const Placed& b) { return a.ground.y() < b.ground.y(); });
    for (std::size_t j = 0; j < men.size(); ++j) {
        // The index counts after sorting, so the fallen man is the second from the back and is
        // covered by those in front.
        Man(p, Screen(men[j].ground) + QPointF(0, 7), ManHeight, look, men[j].facing,
            j == 1 ? Pose::Fallen : Pose::Running, j % 2 == 0);
    }
}

// Three grey figures facing down the screen under a question mark, with no nation's colours, so
// the picture gives nothing away.
void HiddenMarker(QPainter& p)
{
    const Look shadow{{84, 84, 90}, {84, 84, 90}, {70, 70, 76}, {60, 60, 66}, Hat::Shako};
    Men(p, {{{-6, 0}, Flat(3)}, {{0, -2}, Flat(3)}, {{6, 0}, Flat(3)}}, shadow, Pose::Standing, 7.0);
    QFont font("Liberation Sans");
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QColor(250, 240, 200));
    p.drawText(QRectF(-8, -18, 16, 14), Qt::AlignCenter, "?");
}

// Formed cavalry is three horses abreast at -9, 0 and 9; routed cavalry is two at -4.5 and 4.5,
// each shifted along the facing and turned by up to 0.6 radians.
void Cavalry(QPainter& p, int facing, const Look& look, bool routed, int seed)
{
    const QPointF f = Flat(facing), a(-f.y(), f.x());
    Dice dice(static_cast<unsigned>(seed));
    std::vector<Placed> horses;
    const int count = routed ? 2 : 3;
    for (int j = 0; j < count; ++j) {
        QPointF dir = f;
        QPointF at = a * ((j - (count - 1) / 2.0) * 9.0);
        if (routed) {
            const double ang = std::atan2(f.y(), f.x()) + dice.Range(-0.6, 0.6);
            dir = QPointF(std::cos(ang), std::sin(ang));
            at += f * dice.Range(-6, 6);
        }
        horses.push_back({at, dir});
    }
    std::stable_sort(horses.begin(), horses.end(),
                     [](const Placed& x, const Placed& y) { return x.ground.y() < y.ground.y(); });
    // Horse colours start from the cell number and step on by one for each horse, so neighbours in
    // a group ask for different colour numbers.
    int n = seed;
    for (const Placed& h : horses) {
        Horseman(p, Screen(h.ground) + QPointF(0, 12), 11.0, &look, h.facing, routed, HorseColour(n++));
    }
}

void Skirmishers(QPainter& p, int facing, const Look& look, bool routed)
{
    const QPointF f = Flat(facing), a(-f.y(), f.x());
    if (routed) {
        // A routed skirmisher is a single man running against the cell's facing.
        Man(p, QPointF(0, 9), ManHeight, look, -f, Pose::Running, false);
        return;
    }
    std::vector<Placed> men{{a * -3.0 - f * 2.0, f}, {a * 3.0 + f * 2.0, f}};
    std::stable_sort(men.begin(), men.end(),
                     [](const Placed& x, const Placed& y) { return x.ground.y() < y.ground.y(); });
    // After the sort the first man is the farther one. He stands and the nearer one kneels, so the
    // front man hides less of him.
    Man(p, Screen(men[0].ground) + QPointF(0, 9), ManHeight, look, f, Pose::Standing);
    Man(p, Screen(men[1].ground) + QPointF(0, 9), ManHeight, look, f, Pose::Kneeling);
}

void Leader(QPainter& p, int facing, int nation)
{
    const QPointF f = Flat(facing), a(-f.y(), f.x());
    const Look general = GeneralOf(nation), aide = LookOfNation(nation);
    // The flag marks the general and travels with the position, because the sort may swap the two
    // riders. The aide rides 4 units further back.
    std::vector<std::pair<QPointF, bool>> riders{{a * -6.0, true}, {a * 6.0 - f * 4.0, false}};
    std::stable_sort(riders.begin(), riders.end(),
                     [](const auto& x, const auto& y) { return x.first.y() < y.first.y(); });
    for (const auto& [ground, isGeneral] : riders) {
        const QPointF at = Screen(ground) + QPointF(0, 13);
        Horseman(p, at, 12.0, isGeneral ? &general : &aide, f, false,
                 isGeneral ? QColor(230, 226, 218) : HorseColour(1));
        if (!isGeneral) {
            Standard(p, at + QPointF(2.5, -12), 12.0, NationColour(nation));
        }
    }
}

} // namespace

// Expects the origin at the cell centre. Everything below is measured in units of the smaller
// size, and u enlarges it.
void PaintFigure(QPainter& p, int sheet, int cell, double u)
{
    p.scale(u, u);
    const int facing = cell % 6;
    switch (sheet) {
    case 0: {
        const int row = cell / 6;
        Gun(p, QPointF(0, 6), Flat(facing), LookOfIcon(row), row < FigureIconCount);
        return;
    }
    case 1: {
        const int group = cell / 6;
        // Routed groups come first, one per nation slot, then the formed ones, one per icon. Cells
        // beyond both stay empty.
        if (group < FigureSlotCount) {
            Cavalry(p, facing, LookOfNation(group), true, cell);
        } else if (group - FigureSlotCount < FigureIconCount) {
            Cavalry(p, facing, LookOfIcon(group - FigureSlotCount), false, cell);
        }
        return;
    }
    case 2: {
        // This sheet has 13 columns, so the facing must come from the column and not from the
        // cell: 0 to 5 are lines, 6 to 11 columns, 12 the square. Cell 20 is row 1, column 7, a
        // column with facing 1.
        const int row = cell / 13, column = cell % 13;
        if (row < RoutedRow) {
            Infantry(p, column < 6 ? 0 : column < 12 ? 1 : 2, column % 6, LookOfIcon(row));
        } else if (column < 12) {
            // A routed row holds two nations of six facings: the second routed row, column 8, is
            // nation 3 with facing 2.
            Routed(p, column % 6, LookOfNation(2 * (row - RoutedRow) + column / 6), cell, 5);
        } else if (row == RoutedRow) {
            // The last column has no facing to show in the routed rows; the first of them holds
            // the marker and the others stay empty.
            HiddenMarker(p);
        }
        return;
    }
    case 3: {
        const int row = cell / 6;
        const QPointF f = Flat(facing);
        // Starts the team 6.5 ground units behind the centre. Row 0 has no nation and takes a
        // plain brown look, so nations begin at row 1.
        Team(p, -Screen(f * 6.5) + QPointF(0, 12), f,
             row == 0 ? Look{{120, 104, 80}, {90, 70, 50}, {110, 100, 84}, {60, 48, 36}} : LookOfNation(row - 1),
             row == 0);
        return;
    }
    case 4: {
        const int row = cell / 6;
        Skirmishers(p, facing, row < RoutedRow ? LookOfIcon(row) : LookOfNation(row - RoutedRow), row >= RoutedRow);
        return;
    }
    case 5: Leader(p, facing, cell / 6); return;
    default: Ship(p, QPointF(0, 18), Flat(facing)); return;
    }
}

void PaintBase(QPainter& p, int type, int cell, double u)
{
    p.scale(u, u);
    // A stand looks the same after a half turn, so three orientations cover six facings. Type 3
    // has a single picture for them.
    const int per = type == 3 ? 1 : 3, index = cell / per, orientation = cell % per;
    // The look of picture index: nation n's plain base at n + 8 (n div 2) + 2, selected + 2,
    // first highlight + 4 (+ 6 selected), second highlight + 30 (+ 32 selected); 0 and 1 the
    // two highlight colours without a nation.
    int nation = -1, highlight = 0;
    bool selected = false;
    if (index == 0 || index == NoBasesSecondHighlight) {
        highlight = index + 1;
    } else {
        // The plain bases of nations 0 to 5 are at 2, 3, 12, 13, 22 and 23. Index 17 is therefore
        // 13 + 4: nation 3 with the first highlight.
        for (int n = 0; n < 6 && nation < 0; ++n) {
            const int plain = n + 8 * (n / 2) + 2;
            for (const auto& [offset, h, s] : std::array<std::tuple<int, int, bool>, 6>{
                     {{0, 0, false}, {2, 0, true}, {4, 1, false}, {6, 1, true}, {30, 2, false}, {32, 2, true}}}) {
                if (index == plain + offset) {
                    nation = n;
                    highlight = h;
                    selected = s;
                }
            }
        }
        if (nation < 0) {
            // Indexes such as 10 and 11 match no nation, and their cells are left empty.
            return;
        }
    }
    static constexpr std::array<QSizeF, 6> sizes{{{38, 20}, {85, 45}, {48, 24}, {49, 24}, {48, 24}, {13, 7}}};
    const QSizeF size = sizes[static_cast<std::size_t>(type)];
    // A flat stand on the ground, turned with the facing (0 Up/Down, 1 Up-Right/Down-Left,
    // 2 Down-Right/Up-Left), seen from the tilted view.
    const QPointF f = Flat(orientation), a(-f.y(), f.x());
    // Depth is a ground length before projection, which is why it may exceed the cell height: type
    // 0 starts 24 deep in a cell 20 high.
    const double depth = type == 4 ? size.width() * 0.42 : type == 3 ? size.width() * 0.8 : size.height() * 1.2;
    const double width = type == 3 ? size.width() * 0.8 : size.width() * 0.86;
    const double halfW = width / 2, halfD = depth / 2;
    QPolygonF stand;
    // The corners go round the rectangle in order; another order would make the outline cross
    // itself.
    for (const auto& [x, y] : std::array<std::pair<double, double>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
        stand << Screen(a * (x * halfW) + f * (y * halfD));
    }
    // Keep the stand inside the cell whatever its turn.
    const QRectF box = stand.boundingRect();
    // Only ever shrinks, since 1.0 caps it. The margins of 2 and 3 leave room for the outline and
    // the lower edge. Scaling about the origin keeps the stand centred.
    const double fit = std::min({1.0, (size.width() - 2) / box.width(), (size.height() - 3) / box.height()});
    QTransform shrink;
    shrink.scale(fit, fit);
    stand = shrink.map(stand);
    const QColor ground = nation < 0 ? QColor(96, 100, 80) : Mix(NationColour(nation), QColor(80, 84, 64), 0.45);
    const QColor rim = highlight == 1 ? FirstHighlight() : highlight == 2 ? SecondHighlight() : ground.darker(170);
    p.setPen(Qt::NoPen);
    p.setBrush(rim.darker(160));
    // A darker copy slightly lower, drawn first, shows below the stand as its thickness.
    p.drawPolygon(stand.translated(0, std::max(1.0, size.height() * 0.08)));
    // Selection turns the outline white and so hides the highlight there, but the lower edge still
    // carries the highlight colour.
    p.setPen(QPen(selected ? QColor(255, 255, 255) : rim,
                  highlight || selected ? std::max(1.2, size.height() * 0.12) : 0.8));
    p.setBrush(ground);
    p.drawPolygon(stand);
}

} // namespace art
