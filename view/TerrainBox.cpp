// The terrain lines and the hex diagram of the hex information panel.
#include "TerrainBox.h"

#include "Control.h"
#include "OptionalRule.h"
#include "Sides.h"
#include "Terrain.h"

#include <array>

namespace {

// Writes the terrain lines at k = 0, 1, 2 ... in the line colour of the moment.
class LineWriter {
public:
    // Keeps a reference to the box, which must outlive the writer, but its own copy of the area.
    LineWriter(BoxContents& box, const QRect& area, bool vertical) : _box(box), _area(area), _vertical(vertical) {}

    void At(int k, const std::string& text)
    {
        PanelText line;
        line.text = text;
        line.rect = TerrainBox::LineRect(_area, k, _vertical);
        line.align = TerrainBox::LineAlignment(k);
        line.colour = colour;
        line.style = TextStyle::Shadowed;
        line.font = PanelFont::Terrain;
        _box.Add(std::move(line));
    }
    // The label takes the even index and the value the odd one, so k must be even for both to land
    // on the same row; see LineRect.
    void Pair(int k, const std::string& label, const std::string& value)
    {
        At(k, label);
        At(k + 1, value);
    }

    // At copies this colour into the line it writes. A caller that sets Highlight has to put White
    // back, or the lines written afterwards stay highlighted.
    QColor colour = panel::White;

private:
    BoxContents& _box;
    QRect _area;
    bool _vertical;
};

// A negative side stands for no side and counts as not fogged; testing it first keeps a negative
// number from reaching HasFogOfWar.
bool SideHasFog(Control& engine, int side) { return side >= 0 && engine.HasFogOfWar(side); }

// Writes the ground line at k and answers the index of its value.
int GroundLine(Control& engine, HexPos hex, LineWriter& out, int k)
{
    const auto& combat = engine._parameters._terrainCombat;
    const TerrainType terrain = engine.Terrain(hex.x, hex.y);
    // The bridge is tested first, so a bridged hex shows its bridge instead of its terrain, even
    // over frozen water.
    if (engine.HasBridge(hex.x, hex.y)) {
        const int capacity = engine._bridges[hex.x][hex.y].capacity;
        out.colour = capacity == 0 ? panel::Highlight : panel::White;
        out.Pair(k, "Bridge", TerrainBox::BridgeCapacityKnown(engine, hex) ? std::to_string(capacity) : "??");
        out.colour = panel::White;
    } else if (terrain == TerrainType::Water && engine._season == SeasonFrozen) {
        // Frozen water takes the combat percentage of clear terrain, not the one listed for water.
        out.Pair(k, "Ice", NumberSuffix(combat[static_cast<std::size_t>(TerrainType::Clear)], "%"));
    } else {
        out.Pair(k, engine.TerrainName(hex.x, hex.y), NumberSuffix(combat[static_cast<std::size_t>(terrain)], "%"));
    }
    // This is the odd index just used, not the next free one: with k = 2 the line fills 2 and 3
    // and the answer is 3. Lines adds 1 to reach the next row.
    return k + 1;
}

// The objective or exit of the hex at n; answers whether a line was written.
bool ObjectiveLine(Control& engine, HexPos hex, LineWriter& out, int n)
{
    const ObjectiveHex objective = engine._objectiveHexes[hex.x][hex.y];
    // Zero means neither objective nor exit. The sign separates the two kinds: negative for an
    // exit, positive for an objective.
    if (objective.value == 0)
        return false;
    out.colour = panel::Highlight;
    // An exit's worth is stored negated and shifted by one, which keeps a worthless exit apart
    // from an empty hex: -1 reads as 0 points and -26 as 25.
    if (objective.value < 0) {
        // An exit held by nobody belongs to no nation: its worth is not told.
        const bool hidden = objective.holder < 0 || SideHasFog(engine, SideOfSlot(objective.holder));
        out.Pair(n, std::string(objective.holder < 0 ? "Unknown" : engine._oob.NationName(objective.holder)) + " Exit",
                 hidden ? "?" : std::to_string(-objective.value - 1));
    } else {
        out.Pair(n, "Objective", NumberSuffix(objective.value, "Pts"));
    }
    out.colour = panel::White;
    return true;
}

// The abatis or trench of the hex at n; answers whether a line was written.
bool FortificationLine(Control& engine, HexPos hex, LineWriter& out, int n)
{
    const auto& table = engine._parameters;
    const char* label = nullptr;
    int fire = 0;
    // Abatis win over a trench: a hex with both shows the abatis and their fire value.
    if (engine.HasFortification(hex.x, hex.y, FortificationBits::Abatis)) {
        label = "Abatis";
        fire = table._abatisFire;
    } else if (engine.HasFortification(hex.x, hex.y, FortificationBits::Trench)) {
        label = "Trench";
        fire = table._trenchFire;
    } else {
        return false;
    }
    out.colour = panel::Highlight;
    out.At(n, label);
    // A fire value of zero leaves the right half of the row blank. The caller still moves on by a
    // whole row, because the label has been written.
    if (fire != 0)
        out.At(n + 1, std::to_string(fire));
    out.colour = panel::White;
    return true;
}

// The hexside labels of one direction: outer and inner, with their offsets.
struct SideLabel {
    std::string text;
    int dx = 0;
    int dy = 0;
};

// Pixel offsets from the centre of the area, indexed by direction: Up first, then clockwise, with
// y growing downwards. The inner ring repeats the same order closer in, so both arrays must keep
// the order of Direction::Index.
constexpr std::array<QPoint, 6> OuterOffsets{{{0, -48}, {34, -24}, {34, 24}, {0, 48}, {-34, 24}, {-34, -24}}};
constexpr std::array<QPoint, 6> InnerOffsets{{{0, -36}, {19, -12}, {19, 12}, {0, 36}, {-19, 12}, {-19, -12}}};

bool Carries(Control& engine, HexPos hex, HexsideLayer layer, Direction d)
{
    return engine.Hexsides(hex.x, hex.y, layer).Contains(d);
}

// Spreads the names of one hexside over two rings so that they don't all pile up in one label.
// Roads of the four kinds go outside. A hedge goes outside unless a road shares the hexside, and
// an embankment goes outside when a stream or creek does. The remaining layers go inside.
bool IsOuterLabel(Control& engine, HexPos hex, HexsideLayer layer, Direction d)
{
    const auto carries = [&](HexsideLayer l) { return Carries(engine, hex, l, d); };
    const bool road = carries(HexsideLayer::Path) || carries(HexsideLayer::Road) || carries(HexsideLayer::Pike) ||
                      carries(HexsideLayer::Rail);
    switch (layer) {
    case HexsideLayer::Path:
    case HexsideLayer::Road:
    case HexsideLayer::Pike:
    case HexsideLayer::Rail: return true;
    case HexsideLayer::Hedge: return !road;
    case HexsideLayer::Embank: return carries(HexsideLayer::Stream) || carries(HexsideLayer::Creek);
    default: return false;
    }
}

void AddLayerName(SideLabel& label, QPoint offset, const char* name)
{
    // The first name fixes the position. Later ones are joined with a slash, as in "A/B", and the
    // label moves 15 pixels right of the plain offset; a third name does not move it further,
    // since dx is set afresh rather than added to.
    if (label.text.empty()) {
        label = {name, offset.x(), offset.y()};
        return;
    }
    label.text += std::string("/") + name;
    label.dx = offset.x() + 15;
}

// Up labels move down, Down labels up, in a vertical panel.
int VerticalNudge(int directionIndex, bool outer)
{
    // Both nudges point towards the centre: the outer Up label goes from -48 to -46 and the outer
    // Down label from 48 to 46. The other four directions stay put.
    const int step = outer ? 2 : 1;
    return directionIndex == 0 ? step : directionIndex == 3 ? -step : 0;
}

void HexsideLabels(Control& engine, HexPos hex, const QRect& area, bool vertical, BoxContents& box)
{
    std::array<SideLabel, 6> outer;
    std::array<SideLabel, 6> inner;
    // Layers form the outer loop, so names that share a label are joined in the order of the layer
    // numbers.
    for (int l = 0; l < HexsideLayerCount; ++l) {
        const auto layer = static_cast<HexsideLayer>(l);
        for (Direction d = Direction::Up; d.IsValid(); d = d.Next()) {
            if (!Carries(engine, hex, layer, d))
                continue;
            const auto i = static_cast<std::size_t>(d.Index());
            const bool isOuter = IsOuterLabel(engine, hex, layer, d);
            QPoint offset = (isOuter ? OuterOffsets : InnerOffsets)[i];
            // The offset is a copy, so the nudge leaves the shared tables alone.
            if (vertical)
                offset.ry() += VerticalNudge(d.Index(), isOuter);
            AddLayerName((isOuter ? outer : inner)[i], offset, HexsideLayerName(layer));
        }
    }
    // The whole area is shifted by the offset and the text centred in it, which puts the middle of
    // the label at that offset from the hexagon's centre.
    for (const auto* labels : {&outer, &inner})
        for (const SideLabel& label : *labels)
            if (!label.text.empty())
                box.Add({label.text, area.translated(label.dx, label.dy),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, panel::White, TextStyle::Plain,
                         PanelFont::Detail});
}

} // namespace

QRect TerrainBox::LineRect(const QRect& area, int k, bool vertical)
{
    const int h = vertical ? VerticalRowHeight : HorizontalRowHeight;
    // Integer division gives a label and its value the same row: k = 4 and k = 5 both give 2,
    // which is 28 pixels below the first row at a row height of 14.
    const int top = area.top() + 12 + k / 2 * h;
    return Edges(area.left() + 7, top, area.left() + 115, top + h);
}

int TerrainBox::LineAlignment(int k)
{
    return (k % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextSingleLine;
}

BoxContents TerrainBox::Lines(Control& engine, HexPos hex, const QRect& area, bool vertical)
{
    BoxContents box;
    LineWriter out(box, area, vertical);
    int k = 0;
    if (engine.SpottedLevel(hex.x, hex.y) == 1) {
        out.colour = panel::Highlight;
        out.At(0, "Spotted");
        out.colour = panel::White;
        // "Spotted" has no value beside it but takes a full row, so the ground line starts at the
        // next even index.
        k = 2;
    }
    k = GroundLine(engine, hex, out, k);
    out.Pair(k + 1, "Elevation", NumberSuffix(engine.ElevationHeight(hex.x, hex.y), "ft"));
    // GroundLine answered its odd index, so elevation fills k + 1 and k + 2 and the next row
    // starts at k + 3. Without "Spotted" that makes 0-1 ground, 2-3 elevation and n = 4; with it,
    // n = 6. From here n advances by 2 just for lines really written, so no gaps appear.
    int n = k + 3;
    const int nation = engine.NationOfHex(hex.x, hex.y);
    // The test for -1 also protects the ammunition table below, which is indexed by nation.
    if (engine.UnitsShown(hex.x, hex.y) && nation != -1) {
        const bool hidden = SideHasFog(engine, SideOfSlot(nation));
        out.Pair(n, "Ammo", hidden ? "?" : std::to_string(engine._artilleryAmmo[static_cast<std::size_t>(nation)]));
        n += 2;
    }
    if (ObjectiveLine(engine, hex, out, n))
        n += 2;
    if (const int source = engine._supplySources[hex.x][hex.y]; source != -1) {
        out.Pair(n, "Source", SideName(source));
        n += 2;
    }
    if (FortificationLine(engine, hex, out, n))
        n += 2;
    if (engine.IsDisorderTerrain(hex.x, hex.y, true)) {
        // The wider wording needs both the second query and the column movement rule; if either
        // fails, the line names just line and cavalry. Being the last line, it does not advance n.
        const bool all = engine.IsDisorderTerrain(hex.x, hex.y, false) &&
                         (engine._rules & OptionalRule::ColumnMovementRestriction) != 0;
        out.colour = panel::Highlight;
        out.At(n, all ? "All Disorder" : "Line/Cav Disorder");
    }
    return box;
}

BoxContents TerrainBox::Diagram(Control& engine, HexPos hex, const QRect& area, bool vertical)
{
    BoxContents box;
    // The hexagon and the labels are both placed from this area, so they stay aligned when it
    // moves.
    box.hexagon = area.center();
    HexsideLabels(engine, hex, area, vertical, box);
    box.Add({CentreFigures(engine, hex), area, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, panel::White,
             TextStyle::Plain, PanelFont::Detail});
    return box;
}

bool TerrainBox::BridgeCapacityKnown(Control& engine, HexPos hex)
{
    const int side = engine.SideOfHex(hex.x, hex.y);
    const bool fog0 = engine.HasFogOfWar(0);
    const bool fog1 = engine.HasFogOfWar(1);
    // One of four conditions is enough: the hex belongs to a side without fog, neither side has
    // fog, or a side without fog passes the nearness query, which is asked with the other side's
    // number. If both sides are fogged, none of them can hold.
    return (side != -1 && !engine.HasFogOfWar(side)) || (!fog0 && !fog1) ||
           (!fog1 && engine.EnemyCombatUnitsNear(hex.x, hex.y, 0)) ||
           (!fog0 && engine.EnemyCombatUnitsNear(hex.x, hex.y, 1));
}

std::string TerrainBox::CentreFigures(Control& engine, HexPos hex)
{
    const int s = engine.Side();
    // When the current side itself plays under fog, neither figure is given, not even for its own
    // hexes.
    if (engine.HasFogOfWar(s))
        return "N / A";
    const int hexSide = engine.SideOfHex(hex.x, hex.y);
    // A hex that belongs to nobody is judged by the other side's fog. For the current side's own
    // hex this is false, because its fog was ruled out above, so both figures appear.
    const bool fog = engine.HasFogOfWar(hexSide == -1 ? OtherSide(s) : hexSide);
    const int threat = engine.EnemyThreat(hex.x, hex.y, s, false);
    // Under fog the threat is told just for hexes next to the current side, and the strength not
    // at all. With a strength of 400 and a threat of 250 the text is "? / ?" at a distance, "? /
    // 250" when adjacent and "400 / 250" without fog.
    if (fog && !engine.AdjacentToSide(hex.x, hex.y, s))
        return "? / ?";
    if (fog)
        return "? / " + std::to_string(threat);
    return std::to_string(engine.HexStackStrength(hex.x, hex.y)) + " / " + std::to_string(threat);
}
