// The Sight layer: visibility, the choice of the line walker, the test of one hex on the
// line and the line-of-sight command.
#include "Sight.h"

#include "HexGeometry.h"

// Decides whether one hex can be seen from another. LineOfSight first tests the distance against
// CurrentVisibility, then picks a walker by the line's direction; Clear judges a single hex by
// handing its heights and units to PassesHex. Besides the answer, a test leaves results in mutable
// members: the blocking hex, the skirmisher mark, the report flag and, when reporting, the reason.
// The next test overwrites them, so although the methods are const, read these before testing
// another line.
Sight::Sight() : _blockingHex(-1, -1), _spottingPass(false), _throughSkirmishers(false), _report(false) {}

int Sight::CurrentVisibility() const
{
    int visibility = DayVisibility;
    if (IsDawn() || IsDusk())
        visibility = _parameters._twilightVisibility;
    else if (IsNight())
        visibility = NightVisibility;
    // Weather can only lower the visibility, and 0 means it sets no limit. A weather value of 20
    // cuts a day's 180 to 20 but leaves the night's 1 alone.
    const int weather = _parameters.WeatherVisibility(_weather);
    if (weather != 0 && weather < visibility)
        visibility = weather;
    return visibility;
}

bool Sight::HasLineOfSight(int x1, int y1, int x2, int y2) const
{
    const bool seen = LineOfSight(x1, y1, x2, y2, false);
    if (!seen)
        _blockingHex = HexPos(-1, -1);
    return seen;
}

bool Sight::LineOfSight(int x1, int y1, int x2, int y2, bool report) const
{
    _report = report;
    _blockingHex = HexPos(-1, -1);
    _throughSkirmishers = false;
    const int distance = HexDistance(x1, y1, x2, y2);
    if (distance > CurrentVisibility())
        return Fails("Range exceeds maximum visibility");
    // Must come before the line is built, since that reads the elevation of both ends.
    if (!IsOnMap(x1, y1) || !IsOnMap(x2, y2))
        return Fails("Failure of general LOS algorithm");
    const Line line{x1, y1, x2, y2, distance, HeightDifference(x1, y1, x2, y2), Elevation(x1, y1)};
    if (x1 == x2)
        return WalkColumn(line);
    Direction first;
    Direction second;
    DirectionsTowards(x1, y1, x2, y2, first, second);
    // A single direction means the line lies inside one sector; two different ones mean it runs
    // along the border between them, where the special walkers apply.
    if (first == second)
        return WalkGeneral(line, first);
    switch (first.Value()) {
    case Direction::UpRight: return WalkRow(line, 1);   // Up-Right and Down-Right
    case Direction::DownLeft: return WalkRow(line, -1); // Down-Left and Up-Left
    case Direction::DownRight:                          // Down-Right and Down
    case Direction::Down: return WalkArc(line, true);   // Down and Down-Left
    default: return WalkArc(line, false);               // Up and Up-Right, Up-Left and Up
    }
}

bool Sight::HexBlocksSight(int x1, int y1, int x, int y, int distance, int heightDelta) const
{
    if (!IsOnMap(x1, y1))
        return true;
    // The line's second end is a mere filler: Clear reads only the first end, the distance, the
    // height difference and the level.
    return Clear(Line{x1, y1, x1, y1, distance, heightDelta, Elevation(x1, y1)}, x, y);
}

bool Sight::Clear(const Line& line, int x, int y) const
{
    if (!IsOnMap(x, y))
        return true;
    // Example: the target is 4 hexes away and 40 feet higher, and a bare hex 1 hex along rises 20
    // feet. Then 20 * 4 = 80 exceeds 1 * 40 = 40, and the hex blocks. The cover is worked out only
    // if the terrain lets the line pass below men's height; outside a spotting pass, units not
    // shown count as none.
    return PassesHex(x, y, TerrainFeet(x, y), (Elevation(x, y) - line.level1) * ContourInterval(),
                     HexDistance(line.x1, line.y1, x, y), line.distance, line.heightDelta,
                     [&] { return _spottingPass || UnitsShown(x, y) ? CoverOf(x, y) : UnitCover::None; });
}

double Sight::TerrainFeet(int x, int y) const
{
    const int terrain = static_cast<int>(Terrain(x, y));
    // A terrain number outside the table counts as height 0.
    const int terrainHeight =
        terrain >= 0 && terrain < TerrainTypeCount ? _parameters._terrainHeight[static_cast<std::size_t>(terrain)] : 0;
    return terrainHeight * FeetPerMetre;
}

Sight::UnitCover Sight::CoverOf(int x, int y) const
{
    if (HexCounterPoints(x, y) == 0)
        return UnitCover::None;
    return OnlySkirmishers(x, y) ? UnitCover::Skirmishers : UnitCover::Blocks;
}

bool Sight::PassesCover(UnitCover cover, int x, int y) const
{
    if (cover == UnitCover::Blocks)
        return Blocks(x, y, "Line-Of-Sight is blocked by units");
    if (cover == UnitCover::Skirmishers)
        _throughSkirmishers = true;
    return true;
}

Sight::Segment Sight::SegmentBetween(int x1, int y1, int x2, int y2) const
{
    return SegmentBetween(x1, y1, x2, y2, HexDistance(x1, y1, x2, y2));
}

Sight::Segment Sight::SegmentBetween(int x1, int y1, int x2, int y2, int distance) const
{
    if (IsOnMap(x1, y1) && IsOnMap(x2, y2))
        return SegmentBetween(LineEndAt(x1, y1), LineEndAt(x2, y2), distance);
    // Off the map the line has no heights.
    return SegmentBetween(LineEnd{HexPos(x1, y1), HexCentreX(x1, y1), HexCentreY(x1, y1), 0},
                          LineEnd{HexPos(x2, y2), HexCentreX(x2, y2), HexCentreY(x2, y2), 0}, distance);
}

Sight::LineEnd Sight::LineEndAt(int x, int y) const
{
    return LineEnd{HexPos(x, y), HexCentreX(x, y), HexCentreY(x, y), IsOnMap(x, y) ? Elevation(x, y) : 0};
}

Sight::Obstacle Sight::ObstacleAt(int x, int y) const
{
    return Obstacle{TerrainFeet(x, y), Elevation(x, y), CoverOf(x, y)};
}

bool Sight::LineThroughSkirmishers(int x1, int y1, int x2, int y2) const
{
    const HexPos blocking = _blockingHex;
    const bool through = _throughSkirmishers;
    const bool report = _report;
    // Without report the test leaves _text untouched, which is why the reason needs no saving
    // here.
    LineOfSight(x1, y1, x2, y2, false);
    // The mark alone is the answer: a line that passed skirmishers and was blocked further on
    // still gives true.
    const bool passes = _throughSkirmishers;
    _blockingHex = blocking;
    _throughSkirmishers = through;
    _report = report;
    return passes;
}

XCString Sight::LookFrom(int x, int y, int toX, int toY) const
{
    if (!HexUnits(x, y).First())
        return "No units in hex to look from";
    if (SideOfHex(x, y) != _side)
        return "Cannot look using units from other side";
    if (LineOfSight(x, y, toX, toY, true))
        return "";
    // With report set, a failed test has just written its reason here.
    return _text;
}

int Sight::HeightDifference(int x1, int y1, int x2, int y2) const
{
    return (Elevation(x2, y2) - Elevation(x1, y1)) * ContourInterval();
}

void Sight::ReportBlocked(int x, int y, const char* reason) const { _text = reason + AtHexText(x, y); }

bool Sight::Fails(const char* reason) const
{
    if (_report)
        _text = reason;
    return false;
}
