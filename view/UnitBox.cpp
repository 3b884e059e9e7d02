// The normal views of the stack list's boxes and the unidentified-stack box.
#include "UnitBox.h"

#include "CompoundItem.h"
#include "Control.h"
#include "HexInfoMapView.h"
#include "ItemWords.h"
#include "MovementAllowance.h"
#include "RecordTraits.h"
#include "Sides.h"
#include "UnitState.h"

#include <algorithm>

namespace {

// The status lines of a unit box: shadowed, each 14 pixels below the last.
class StatusLines {
public:
    // Box and frame are both held by reference and must outlive this object.
    StatusLines(BoxContents& box, const BoxFrame& frame) : _box(box), _frame(frame) {}

    void Add(const std::string& text, const QColor& colour)
    {
        const QPoint o = _frame.origin;
        _box.Add({text,
                  Edges(o.x() + 102, o.y() + _offset, o.x() + _frame.unitBox.width() - UnitBox::StatusMargin,
                        o.y() + _offset + 18),
                  Qt::AlignLeft | Qt::AlignVCenter, colour, TextStyle::Shadowed, PanelFont::Status});
        // Each rectangle is 18 high but the step is 14, so neighbours overlap by 4 pixels. Six
        // lines, the most that Normal adds, start at 6, 20, 34, 48, 62 and 76 and end at 94, above
        // the formation word at 106.
        _offset += 14;
    }

private:
    BoxContents& _box;
    const BoxFrame& _frame;
    int _offset = 6;
};

// Facts about the record that several lines read.
struct Facts {
    // Engine, unit and item are references, so this lives no longer than the call that builds it,
    // and the record must have an item.
    Control& engine;
    HexPos hex;
    const UnitState& unit;
    const Item& item;
    int side;
    bool fog;
};

// The strength under fog of war: rounded to the figures an observer can make out.
std::string FoggedStrength(const Facts& r)
{
    const int n = r.unit.strength;
    const char* noun = UnitNoun(&r.item, 0);
    // Open ground is enough to read the leading digit; in concealing terrain the sight query has
    // to succeed as well.
    const bool exact =
        !r.engine.IsConcealingTerrain(r.hex.x, r.hex.y) || r.engine.UnitOfSideInSight(r.hex.x, r.hex.y, r.side, 3);
    // Division cuts off rather than rounds: 2345 reads "2XXX" when exact and "XXXX" when not, 345
    // reads "3XX" or "XXX", and 45 reads "4X" or "XX".
    const auto rounded = [&](int unit, const char* xs, const char* all) {
        return exact ? std::to_string(n / unit) + xs + " " + noun : std::string(all) + " " + noun;
    };
    // Guns that are not travelling show their true number despite the fog.
    if (r.item.IsGun() && !Record::HasFlags(r.unit, UnitFlag::Travel))
        return NumberNoun(n, noun);
    // A single digit is hidden in both cases, since showing it would give the full strength away.
    if (n <= 9)
        return std::string("X ") + noun;
    if (n > 999)
        return rounded(1000, "XXX", "XXXX");
    if (n > 99)
        return rounded(100, "XX", "XXX");
    return rounded(10, "X", "XX");
}

void StrengthLines(const Facts& r, StatusLines& lines)
{
    const int n = r.unit.strength;
    const bool detachment = Record::HasFlags(r.unit, UnitFlag::Skirmishers | UnitFlag::Squadron);
    // White under fog, because a highlight would tell the observer that the unit has taken losses.
    const QColor colour = r.fog ? panel::White : panel::Marked(!detachment && n < r.item.Strength());
    lines.Add(r.fog ? FoggedStrength(r) : NumberNoun(n, UnitNoun(&r.item, n)), colour);
    // The parent mark is left out under fog, so an observer can't tell the parent from its
    // detachment.
    const bool parent = !r.fog && Record::HasFlags(r.unit, UnitFlag::DetachmentParent);
    if (Record::HasFlags(r.unit, UnitFlag::Skirmishers))
        lines.Add(parent ? "Skirmisher (P)" : "Skirmisher", panel::Highlight);
    else if (Record::HasFlags(r.unit, UnitFlag::Squadron))
        lines.Add(parent ? "Squadron (P)" : "Squadron", panel::Highlight);
    else if (r.fog)
        lines.Add(LabelHidden("Strength"), colour);
    else
        lines.Add(LabelPercent("Strength", r.item.Strength() == 0 ? 0 : n * 100 / r.item.Strength()), colour);
}

void QualityLine(const Facts& r, StatusLines& lines)
{
    // Supply adds no line here, so the lines that follow move up by one step.
    if (r.item.Kind() == KindSupply)
        return;
    if (r.fog) {
        lines.Add(LabelHidden("Quality"), panel::White);
        return;
    }
    const int q = r.unit.Quality();
    // The letter stands for the unit's own quality; the highlight tells that its morale value in
    // this hex is lower, as with quality 4 and morale 3.
    lines.Add(LabelText("Quality", QualityLetters(q)),
              panel::Marked(r.engine.MoraleValue(r.unit, r.hex.x, r.hex.y, true) < q));
}

void FireLine(const Facts& r, StatusLines& lines)
{
    // Having fired is tested before the engine is asked, so the unit reads "Has Fired" rather than
    // "Cannot Fire".
    if (Record::HasFlags(r.unit, UnitFlag::Fired))
        lines.Add("Has Fired", panel::Highlight);
    else
        lines.Add(r.engine.CheckFiringUnit(r.unit, r.hex.x, r.hex.y, false, false) ? "Can Fire" : "Cannot Fire",
                  panel::White);
}

void MeleeLine(const Facts& r, StatusLines& lines)
{
    // A unit committed to an attack reads "Attacking" even if it is also flagged as having meleed.
    if (Record::HasFlags(r.unit, UnitFlag::Committed))
        lines.Add("Attacking", panel::Highlight);
    else if (Record::HasFlags(r.unit, UnitFlag::Meleed))
        lines.Add("Has Meleed", panel::Highlight);
    else if (r.engine.CanUnitAttack(r.unit))
        lines.Add(std::string("Can Melee") + (r.engine.CanUnitFire(r.unit) ? "+" : ""),
                  panel::Marked(Record::HasFlags(r.unit, UnitFlag::Charging) && r.unit.movementUsed == 0));
    else
        lines.Add("Cannot Melee", panel::White);
}

std::string MovementText(Control& engine, const UnitState& unit)
{
    const int remaining = UnitBox::RemainingMovement(engine, unit);
    return Record::HasFlags(unit, UnitFlag::CarriesBoats) ? LabelNumberB("Movement", remaining)
                                                          : LabelNumber("Movement", remaining);
}

void MovementLine(const Facts& r, StatusLines& lines)
{
    // Melee is tested before fog and therefore shows for a fogged unit too, while a pending attack
    // or earlier fire is hidden behind the fogged movement label.
    if (Record::HasFlags(r.unit, UnitFlag::Meleed))
        lines.Add("Has Meleed", panel::Highlight);
    else if (r.fog)
        lines.Add(LabelHidden("Movement"), panel::White);
    else if (Record::HasFlags(r.unit, UnitFlag::Committed))
        lines.Add("Attacking", panel::Highlight);
    else if (Record::HasFlags(r.unit, UnitFlag::Fired))
        lines.Add("Has Fired", panel::Highlight);
    else
        lines.Add(MovementText(r.engine, r.unit),
                  panel::Marked(UnitBox::RemainingMovement(r.engine, r.unit) <
                                MovementAllowance(r.engine._parameters, r.unit, false)));
}

void ActionLine(const Facts& r, StatusLines& lines)
{
    const int phase = r.engine.CurrentPhase();
    // Units of the side that is not current show movement in all phases; fire and melee lines are
    // for the current side. Each path adds exactly one line, which keeps the lines below in place.
    if (r.side != r.engine.Side())
        MovementLine(r, lines);
    else if (phase == DefensiveFirePhase || phase == OffensiveFirePhase)
        FireLine(r, lines);
    else if (phase == MeleePhase)
        MeleeLine(r, lines);
    else
        MovementLine(r, lines);
}

void FatigueLine(const Facts& r, StatusLines& lines)
{
    const int fatigue = r.unit.fatigue;
    // The level is clamped to 0 to 2 to stay within the colours used here; a higher level takes
    // the last of them.
    const QColor colour =
        fatigue != 0 ? panel::FatigueColours[std::clamp(Fatigue::FatigueLevel(r.unit), 0, 2)] : panel::White;
    // Fog is tested before the maximum, so "Max Fatigue" is not disclosed to an observer.
    if (r.fog)
        lines.Add(LabelHidden("Fatigue"), colour);
    else if (fatigue == r.engine._parameters._maxFatigue)
        lines.Add("Max Fatigue", colour);
    else
        lines.Add(LabelNumber("Fatigue", fatigue), colour);
}

void SpecialLine(const Facts& r, StatusLines& lines)
{
    // Under fog the line depends on a unit of that side being in sight, and is otherwise left out
    // altogether.
    if (r.fog && !r.engine.UnitOfSideInSight(r.hex.x, r.hex.y, r.side, 3))
        return;
    const char* kindName = UnitKindName(&r.item);
    // At most one word is added, the first that applies. An empty kind name means the item has no
    // special kind, and the pointer itself must not be null.
    if (kindName[0] != '\0')
        lines.Add(kindName, panel::Highlight);
    else if (r.item.IsPioneer())
        lines.Add("Pioneer", panel::Highlight);
    else if (r.item.IsRestricted())
        lines.Add("Restricted", panel::Highlight);
    else if (!r.fog && r.item.Arm() == ArmInfantry && !Record::HasFlags(r.unit, UnitFlag::Skirmishers) &&
             r.engine.CanUnitSkirmish(r.unit))
        lines.Add("Can Deploy", panel::Highlight);
}

// The formation word, then the item's own word that stands in its place.
std::string FormationWord(const Facts& r, bool& marked)
{
    const auto& u = r.unit;
    // The "(E)" suffix is withheld under fog, though a unit with no other formation flag still
    // reads "Extended" below.
    const bool extended = !r.fog && Record::HasFlags(u, UnitFlag::ExtendedLine);
    std::string word;
    marked = false;
    if (Record::HasFlags(u, UnitFlag::Skirmishers)) {
        word = "Skirmish";
        // The limit is an eighth of the maximum stacking for all skirmishers in the hex together:
        // with a maximum of 1000, a strength of 126 is marked and 125 is not.
        marked = !r.fog && r.engine._parameters._maxStacking / 8 < r.engine.SkirmisherStrength(r.hex.x, r.hex.y);
    } else if (Record::HasFlags(u, UnitFlag::Travel)) {
        word = extended ? "Column (E)" : "Column";
    } else if (Record::HasFlags(u, UnitFlag::Square)) {
        word = extended ? "Square (E)" : "Square";
    } else if (Record::HasFlags(u, UnitFlag::ExtendedLine)) {
        word = "Extended";
    } else if (r.fog) {
        word = "Line";
    } else {
        // A line that could still extend reads "Shortened"; under fog the branch above calls it
        // "Line" and keeps that back.
        word = r.engine.CanExtendLine(u) ? "Shortened" : "Line";
    }
    // These replace the word but leave the mark, so skirmishing cavalry still shows its
    // overcrowding in the colour of "Dismounted". Emplaced items are tested before guns, otherwise
    // an emplaced gun would read "Unlimbered".
    if (r.item.Arm() == ArmCavalry)
        word = Record::HasFlags(u, UnitFlag::Travel) ? "Mounted" : "Dismounted";
    else if (r.item.IsEmplaced())
        word = "Emplaced";
    else if (r.item.Kind() == KindShip)
        word = "Ship";
    else if (r.item.IsGun())
        word = Record::HasFlags(u, UnitFlag::Travel) ? "Limbered" : "Unlimbered";
    return word;
}

void FormationLine(const Facts& r, const BoxFrame& frame, BoxContents& box)
{
    bool marked = false;
    const std::string word = FormationWord(r, marked);
    const QPoint o = frame.origin;
    box.Add({word, Edges(o.x() + 120, o.y() + 106, o.x() + frame.unitBox.width(), o.y() + 124),
             Qt::AlignLeft | Qt::AlignVCenter, panel::Marked(marked), TextStyle::Shadowed, PanelFont::Status});
}

// Up to four banners in their slots, in the order the conditions are listed.
class Banners {
public:
    Banners(BoxContents& box, const BoxFrame& frame, bool altLabels) : _box(box), _frame(frame), _alt(altLabels) {}

    void Add(const char* text, const QColor& colour)
    {
        // Further banners are dropped, so the order of the calls is the order of importance. The
        // test also keeps the index inside BannerTops.
        if (_used >= 4)
            return;
        // The tops are not in rising order: the first three banners run downwards from 25 and the
        // fourth goes above them at 9.
        const int top = _frame.origin.y() + UnitBox::BannerTops[_used++];
        const int left = _frame.origin.x() + 3;
        _box.Add({text, Edges(left, top, left + _frame.strip.width(), top + 20),
                  Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, colour, TextStyle::Outlined,
                  PanelFont::Status, !_alt});
    }

private:
    BoxContents& _box;
    const BoxFrame& _frame;
    bool _alt;
    int _used = 0;
};

void AddBanners(const Facts& r, const BoxFrame& frame, bool altLabels, BoxContents& box)
{
    const auto& u = r.unit;
    Banners banners(box, frame, altLabels);
    // Rout, disorder and bridge repair exclude one another, so this group fills one slot at most.
    // Up to six banners can apply in all; then "FIXED" and "ISOLATED", added last, find no slot.
    if (Record::HasFlags(u, UnitFlag::Routed))
        banners.Add(" ROUTED ", panel::Red);
    else if (Record::HasFlags(u, UnitFlag::Disordered))
        banners.Add(" DISORDERED ", panel::Red);
    else if (Record::HasFlags(u, UnitFlag::RepairingBridge))
        banners.Add(" REPAIRING ", panel::Orange);
    if (Record::HasFlags(u, UnitFlag::Charging)) {
        // With extra movement the charge can go on if movement is left and a hex in the facing
        // direction is open; otherwise it is over. Without extra movement, a melee already fought
        // decides between "CHARGED" and "CHARGING".
        if (r.engine.ExtraMovement(u) != 0)
            banners.Add(UnitBox::RemainingMovement(r.engine, u) != 0 &&
                                r.engine.OpenHexInDirections(r.hex.x, r.hex.y, DirectionSet(u.facing.Value()))
                            ? " CAN CONTINUE "
                            : " CHARGED ",
                        panel::Orange);
        else
            banners.Add(Record::HasFlags(u, UnitFlag::Meleed) ? " CHARGED " : " CHARGING ", panel::Orange);
    }
    if (Record::HasFlags(u, UnitFlag::Uncrewed))
        banners.Add(" UNCREWED ", panel::Orange);
    // Ammunition and the fixed state are kept from an observer under fog, while the other banners
    // show regardless. Running out takes precedence over running low.
    if (!r.fog && Record::HasFlags(u, UnitFlag::OutOfAmmunition))
        banners.Add(" NO AMMO ", panel::Orange);
    else if (!r.fog && Record::HasFlags(u, UnitFlag::LowAmmunition))
        banners.Add(" LOW AMMO ", panel::Orange);
    if (!r.fog && Record::HasFlags(u, UnitFlag::Fixed))
        banners.Add(" FIXED ", panel::Orange);
    if (Record::HasFlags(u, UnitFlag::Isolated))
        banners.Add(" ISOLATED ", panel::Red);
}

void Names(const Facts& r, const HexInfoMapView& view, const BoxFrame& frame, BoxContents& box)
{
    const bool marked =
        view.HighlightMode() == HexInfoMapView::OrganisationHighlight && view.HighlightTest(r.unit, -1, -1) != 0;
    QColor colour = panel::Marked(marked);
    // Windows centres vertically only single lines: these names stand at the top of their strip.
    const int align = Qt::AlignHCenter | Qt::AlignTop;
    const QRect rect = UnitBox::NameRect(frame).translated(0, 2);
    // The lambda captures the colour by reference, so the assignments further down change the
    // colour of the names added after them.
    const auto add = [&](const std::string& text, const QRect& at) {
        box.Add({text, at, align, colour, TextStyle::Plain, PanelFont::Name});
    };
    // Under fog the names are told just for units in an enemy zone of control. Portrait uses the
    // same test, so picture and name are revealed together.
    if (r.fog && !r.engine.InEnemyZoc(r.hex.x, r.hex.y, r.side)) {
        add("Unknown", rect);
        return;
    }
    add(r.unit.DisplayName().Text(), rect);
    // The organisation highlight applies to the unit's own name alone.
    colour = panel::White;
    const Item* formation = r.unit.Formation();
    QRect next = rect;
    // A record whose formation is its own item would otherwise show the same name twice.
    if (formation && formation != &r.item) {
        next.translate(0, frame.strip.height());
        // A leader who is not the commanding one has the formation's name highlighted.
        if (UnitBox::IsLeader(r.unit) && !r.unit.IsCommandingLeader())
            colour = panel::Highlight;
        add(formation->Name().Text(), next);
    }
    if (r.fog)
        return;
    std::string marks;
    if (Record::HasFlags(r.unit, UnitFlag::Detached))
        marks = "Detached";
    if (r.engine.MixedOrganization(r.hex.x, r.hex.y, r.unit))
        marks += marks.empty() ? "Mixed" : "/Mixed";
    // Placed 13 pixels below the last name written, which is the first name if no formation line
    // was added. Both marks together read "Detached/Mixed".
    if (!marks.empty())
        add(marks, next.translated(0, 13));
}

void AddSymbol(const Facts& r, const BoxFrame& frame, BoxContents& box)
{
    const QPoint at = frame.origin + (UnitBox::IsLeader(r.unit) ? QPoint(80, 60) : QPoint(95, 98));
    box.symbol = SymbolBlit{UnitBox::SymbolCell(r.engine, r.unit, r.fog), at};
}

// The % operator keeps the sign of n, so a plain -3 % 11 is -3; adding m and taking the remainder
// again gives 8. m must be positive.
int NonNegativeModulo(int n, int m) { return (n % m + m) % m; }

void Portrait(const Facts& r, const BoxFrame& frame, BoxContents& box)
{
    const QPoint at = frame.origin + QPoint(frame.leaderBox.width() / 2 - 23, frame.leaderBox.height() / 3 - 29);
    // A record without a side uses the pictures of side 0 rather than a negative cell.
    const int side = std::max(r.side, 0);
    InfoPicture sheet = LeadersSheet;
    int cell = r.item.Number();
    if (r.fog && !r.engine.InEnemyZoc(r.hex.x, r.hex.y, r.side)) {
        sheet = AnonSheet;
        cell = side * 12;
    } else if (Record::HasFlags(r.unit, UnitFlag::AnonymousLeader)) {
        sheet = AnonSheet;
        // Each side has twelve cells: the first for an unknown leader and eleven that are chosen
        // by item number, so a leader keeps the same face. Number 25 of side 1 gives 12 + 3 + 1 =
        // 16.
        cell = side * 12 + NonNegativeModulo(r.item.Number(), 11) + 1;
    }
    box.blits.push_back({sheet, PortraitCells.Cell(cell), at, cell});
}

void CommandLetter(const Facts& r, const BoxFrame& frame, bool altLabels, BoxContents& box)
{
    if (r.fog)
        return;
    const QPoint o = frame.origin;
    if (r.unit.IsCommandingLeader())
        box.Add({UnitBox::LevelLetter(r.unit.Formation()), Edges(o.x() + 90, o.y() + 25, o.x() + 110, o.y() + 45),
                 Qt::AlignLeft | Qt::AlignVCenter, panel::Marked(Record::HasFlags(r.unit, UnitFlag::Disordered)),
                 TextStyle::Shadowed, PanelFont::Status});
    // Leaders return from Normal before AddBanners is reached, so their fixed banner is added
    // here, at the height of the first banner slot.
    if (Record::HasFlags(r.unit, UnitFlag::Fixed))
        box.Add({" FIXED ", Edges(o.x() + 3, o.y() + 25, o.x() + 3 + frame.strip.width(), o.y() + 45),
                 Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, panel::Orange, TextStyle::Outlined,
                 PanelFont::Status, !altLabels});
}

} // namespace

// A record without an item answers -1, which UnderFog takes as not fogged.
int UnitBox::SideOf(const UnitState& unit) { return unit.item ? SideOfSlot(unit.item->NationSlot()) : -1; }

bool UnitBox::UnderFog(Control& engine, const UnitState& unit)
{
    const int side = SideOf(unit);
    return side >= 0 && engine.HasFogOfWar(side);
}

bool UnitBox::IsLeader(const UnitState& unit) { return unit.item && unit.item->Kind() == KindLeader; }

int UnitBox::RemainingMovement(Control& engine, const UnitState& unit)
{
    // Movement used can exceed the allowance: 8 used of 6 gives 0, not -2.
    return std::max(MovementAllowance(engine._parameters, unit, false) - unit.movementUsed, 0);
}

int UnitBox::SymbolCell(Control& engine, const UnitState& unit, bool underFog)
{
    const int d = unit.facing.Index();
    // Skirmishers share one cell without a facing. A parent that is not under fog goes on to the
    // cell of its own formation; under fog it looks like the rest.
    if (Record::HasFlags(unit, UnitFlag::Skirmishers) &&
        (underFog || !Record::HasFlags(unit, UnitFlag::DetachmentParent)))
        return 89;
    if (Record::HasFlags(unit, UnitFlag::Travel))
        return 114 + d;
    if (Record::HasFlags(unit, UnitFlag::Square))
        return 88;
    if (Record::HasFlags(unit, UnitFlag::ExtendedLine))
        return 96 + d;
    // Facing cells come in blocks of six: 96 extended, 102 able to extend, 108 not able, 114
    // travelling. Facing 2 in travel gives 116. An index outside 0 to 5 would run into a
    // neighbouring block.
    return (engine.CanExtendLine(unit) ? 102 : 108) + d;
}

const char* UnitBox::LevelLetter(const Item* formation)
{
    static constexpr const char* Letters[] = {"A", "W", "C", "D", "B"};
    const int kind = formation ? formation->Kind() : -1;
    // The kind is used directly as the index, so the kinds from army to brigade must keep the
    // values 0 to 4 in the order of the letters. A null formation becomes -1 and gives the empty
    // string.
    return kind >= KindArmy && kind <= KindBrigade ? Letters[kind] : "";
}

QRect UnitBox::NameRect(const BoxFrame& frame) { return {frame.origin + QPoint(2, 84), frame.strip}; }

void UnitBox::AddNameStrips(BoxContents& box, const BoxFrame& frame)
{
    const QRect strip(QPoint(0, 0), frame.strip);
    box.blits.push_back({Unitname, strip, NameRect(frame).topLeft()});
    // Names moves the formation's name down by the same strip height, so both have to change
    // together.
    box.blits.push_back({Unitname, strip, NameRect(frame).topLeft() + QPoint(0, frame.strip.height())});
}

BoxContents UnitBox::Normal(Control& engine, const HexInfoMapView& view, HexPos hex, const UnitState& unit,
                            const BoxFrame& frame)
{
    BoxContents box;
    // This must come before the facts are gathered, since they dereference the item. A record
    // without one gives an empty box.
    if (!unit.item)
        return box;
    const Facts r{engine, hex, unit, *unit.item, SideOf(unit), UnderFog(engine, unit)};
    if (IsLeader(unit)) {
        Portrait(r, frame, box);
    } else {
        const int cell = r.item.Number();
        box.blits.push_back({UnitsSheet, UnitPictureCells.Cell(cell), frame.origin + QPoint(21, 3), cell});
    }
    AddNameStrips(box, frame);
    AddSymbol(r, frame, box);
    Names(r, view, frame, box);
    // Leaders have no status lines, formation word or banners.
    if (IsLeader(unit)) {
        CommandLetter(r, frame, view.AltLabels(), box);
        return box;
    }
    // The order of these calls sets the order on screen, because each line is placed below the one
    // before it.
    StatusLines lines(box, frame);
    StrengthLines(r, lines);
    QualityLine(r, lines);
    ActionLine(r, lines);
    FatigueLine(r, lines);
    SpecialLine(r, lines);
    FormationLine(r, frame, box);
    AddBanners(r, frame, view.AltLabels(), box);
    return box;
}

BoxContents UnitBox::Unknown(Control& engine, HexPos hex, const BoxFrame& frame)
{
    BoxContents box;
    const int slot = engine.NationOfHex(hex.x, hex.y);
    // The code picks the row of the background sheet and is held to its range of 0 to 5. Row 2
    // with a box height of 130 starts at y = 260.
    const int row = std::clamp(engine._oob.NationCode(slot), 0, 5);
    box.blits.push_back({Unitbox, QRect(QPoint(0, row * frame.unitBox.height()), frame.unitBox), frame.origin});
    // One picture for each side: the allies in the first cell, the French in the second.
    const int cell = SideOfSlot(slot) == 0 ? 1 : 0;
    box.blits.push_back({UnknownSheet, UnknownCells.Cell(cell), frame.origin + QPoint(10, 3), cell});
    AddNameStrips(box, frame);
    box.Add({"Unknown", NameRect(frame).translated(1, 2), Qt::AlignHCenter | Qt::AlignTop, panel::White,
             TextStyle::Plain, PanelFont::Name});
    const QPoint o = frame.origin;
    // Same place and height as the first status line of a normal box.
    box.Add({"Unknown", Edges(o.x() + 102, o.y() + 6, o.x() + frame.unitBox.width(), o.y() + 24),
             Qt::AlignLeft | Qt::AlignVCenter, panel::White, TextStyle::Shadowed, PanelFont::Status});
    return box;
}
