// The detail views of units and leaders in the hex information panel.
#include "UnitDetails.h"

#include "CompoundItem.h"
#include "Control.h"
#include "ItemWords.h"
#include "OptionalRule.h"
#include "ParameterData.h"
#include "RecordTraits.h"
#include "UnitState.h"

namespace {

// Strips from the top of the box downward while three more would still fit.
void Background(const BoxFrame& frame, BoxContents& box)
{
    // The background and the formation chain both step by the strip's height, so the text lines
    // match the strips in spacing.
    const int h = frame.strip.height();
    const int bottom = frame.origin.y() + frame.unitBox.height();
    // A strip without height would never move top forward, and the loop below would not end.
    if (h <= 0)
        return;
    // With origin y 0, a box 100 high and strips of 14, the tops are 2, 16, 30 and 44; at 58 the
    // sum reaches 100, which is no longer below the bottom.
    for (int top = frame.origin.y() + 2; top + 3 * h < bottom; top += h)
        box.blits.push_back({Unitname, QRect(QPoint(0, 0), frame.strip), QPoint(frame.origin.x() + 2, top)});
}

// Writes the record's own name first, then climbs from its formation through the parents, one
// strip lower per name, until the chain or the room ends.
void FormationChain(const UnitState& unit, const BoxFrame& frame, BoxContents& box)
{
    const int h = frame.strip.height();
    const int bottom = frame.origin.y() + frame.unitBox.height();
    QRect line(frame.origin + QPoint(3, 4), frame.strip);
    // Captures line by reference, so a translation made in the loop takes effect at the next call.
    const auto add = [&](const std::string& text) {
        box.Add({text, line, Qt::AlignHCenter | Qt::AlignTop, panel::White, TextStyle::Plain, PanelFont::Name});
    };
    add(unit.DisplayName().Text());
    // A formation that is the record's own item ends the walk, so its name is not written twice.
    for (const Item* formation = unit.Formation(); formation && formation != unit.item;
         formation = formation->Parent()) {
        line.translate(0, h);
        // Leaves room for two more lines below. With the box of 100 and strips of 14, names stand
        // at 4, 18, 32 and 46; 60 + 42 passes the bottom.
        if (line.top() + h + 2 * h >= bottom)
            break;
        add(formation->Name().Text());
    }
}

// Shadowed lines at a fixed pitch from a first rectangle.
class DetailLines {
public:
    // Holds the box by reference, so the box must outlive this object.
    DetailLines(BoxContents& box, QRect first, int pitch, PanelFont font)
        : _box(box), _first(first), _pitch(pitch), _font(font)
    {
    }
    void Add(const std::string& text, const QColor& colour = panel::White)
    {
        _box.Add({text, _first.translated(0, _pitch * _count++), Qt::AlignLeft | Qt::AlignVCenter, colour,
                  TextStyle::Shadowed, _font});
    }

private:
    BoxContents& _box;
    QRect _first;
    int _pitch;
    PanelFont _font;
    int _count = 0;
};

// Adds one line at most: a sheltered unit is reported as such and its fire share is not asked for.
void FireShareLine(Control& engine, HexPos hex, const UnitState& unit, DetailLines& lines)
{
    if (engine.ShelteredInSquare(unit, hex.x, hex.y)) {
        lines.Add("Within Square");
        return;
    }
    // Filled in by FireShareOf; zero means there is no percentage to show, and the share itself
    // then decides about "Masked".
    int multiplier = 0;
    const double share = engine.FireShareOf(unit, hex.x, hex.y, multiplier);
    if (multiplier != 0)
        lines.Add(LabelPercent("Front", multiplier));
    else if (share == 0.0 && engine.CanUnitFire(unit))
        lines.Add("Masked");
}

void WeaponLines(Control& engine, const UnitState& unit, DetailLines& lines)
{
    const Item& item = *unit.item;
    const char letter = item.Weapon();
    lines.Add(ParameterData::WeaponName(letter).Text());
    const int range = engine.MaxWeaponRange(letter);
    // A weapon without range still adds an empty line, which keeps the line after it at the same
    // distance from the weapon's name.
    lines.Add(range == 0 ? std::string()
                         : LabelNumber("Range", range) + (engine._parameters.CanFireIndirect(letter) ? " (I)" : ""));
    if (!engine._parameters.HasBayonet(letter) && item.Kind() != KindSupply)
        lines.Add("No Bayonet", panel::Highlight);
}

void ThreatLines(Control& engine, HexPos hex, const UnitState& unit, const BoxFrame& frame, BoxContents& box)
{
    const Item& item = *unit.item;
    const int side = UnitBox::SideOf(unit);
    // The chance is taken for the side the unit belongs to; nothing is shown at zero or less, nor
    // for leaders, guns, supplies and charging units.
    const int c = engine.ThreatCheckChance(unit, hex.x, hex.y, side);
    if (c <= 0 || item.Kind() == KindLeader || item.IsGun() || item.Kind() == KindSupply ||
        Record::HasFlags(unit, UnitFlag::Charging))
        return;
    const QPoint o = frame.origin;
    // A block of its own at the lower left, so its place doesn't depend on how many lines the
    // right-hand list has.
    DetailLines lines(box, Edges(o.x() + 6, o.y() + 84, o.x() + frame.leaderBox.width(), o.y() + 102), 11,
                      PanelFont::Detail);
    lines.Add(LabelPercent("Formation Fail", c));
    // Integer halves: a chance of 33 shows 16, while a chance of 1 halves to 0 and gets no second
    // line.
    if ((engine._rules & OptionalRule::MovementThreatDisorder) != 0 && c / 2 > 0)
        lines.Add(LabelPercent("Move Threat Fail", c / 2));
}

// The order of the calls is the order on screen. Optional lines take a place only when present and
// move those after them down.
void UnitLines(Control& engine, HexPos hex, const UnitState& unit, const BoxFrame& frame, BoxContents& box)
{
    const Item& item = *unit.item;
    const QPoint o = frame.origin;
    DetailLines lines(box, Edges(o.x() + 102, o.y() + 6, o.x() + frame.unitBox.width(), o.y() + 24), 14,
                      PanelFont::Status);
    lines.Add(ArmName(&item));
    if (item.Arm() == ArmInfantry)
        lines.Add(UnitDetails::RanksText(engine, unit));
    FireShareLine(engine, hex, unit, lines);
    if (unit.IsFanatical())
        lines.Add(LabelBonus("Fanatical", engine._parameters._fanaticismValue), panel::Highlight);
    WeaponLines(engine, unit, lines);
    ThreatLines(engine, hex, unit, frame, box);
}

const char* CommandText(const UnitState& leader)
{
    // Indexed directly by the formation's kind, so the texts must stay in the order of the kinds
    // from KindArmy to KindBrigade.
    static constexpr const char* Levels[] = {"Command: Army", "Command: Wing", "Command: Corps", "Command: Division",
                                             "Command: Brigade"};
    const Item* formation = leader.Formation();
    // A leader without a formation gets -1, which the range check turns into "Command: None".
    const int kind = formation ? formation->Kind() : -1;
    if (!leader.IsCommandingLeader() || kind < KindArmy || kind > KindBrigade)
        return "Command: None";
    return Levels[kind];
}

void LeaderLines(Control& engine, const UnitState& leader, const BoxFrame& frame, BoxContents& box)
{
    const QPoint o = frame.origin;
    DetailLines lines(box, Edges(o.x() + 6, o.y() + 82, o.x() + frame.leaderBox.width(), o.y() + 100), 11,
                      PanelFont::Detail);
    lines.Add(CommandText(leader));
    // The rating to compare with: 1 for an anonymous leader, otherwise the strength stored in the
    // item. If the current strength differs from it, both letters are shown.
    const int own = Record::HasFlags(leader, UnitFlag::AnonymousLeader) ? 1 : leader.item->Strength();
    const int current = leader.strength;
    lines.Add(current == own ? LabelLetter("Rating", RatingLetter(current))
                             : LabelLetters("Rating", RatingLetter(current), RatingLetter(own)),
              panel::Marked(Record::HasFlags(leader, UnitFlag::Disordered)));
    lines.Add(LabelLetter("Leadership", RatingLetter(leader.Quality())));
    // After a melee this line takes the place of the remaining movement.
    if (Record::HasFlags(leader, UnitFlag::Meleed)) {
        lines.Add("Has Meleed");
        return;
    }
    const int remaining = UnitBox::RemainingMovement(engine, leader);
    lines.Add(Record::HasFlags(leader, UnitFlag::CarriesBoats) ? LabelNumberB("Movement", remaining)
                                                               : LabelNumber("Movement", remaining));
}

} // namespace

// The first test that holds decides: travel formation goes before any size test, then small,
// oversized and large are tried in that order, and three ranks remain for the rest.
const char* UnitDetails::RanksText(Control& engine, const UnitState& unit)
{
    if (Record::HasFlags(unit, UnitFlag::Travel))
        return unit.item->IsTwoRankLine() ? "2-Rank Line" : "3-Rank Line";
    if (engine.IsSmallUnit(unit))
        return "Ranks 2";
    if (engine.IsOversizedLine(unit))
        return "Ranks 4";
    if (engine.IsLargeUnit(unit))
        return "Ranks 6";
    return "Ranks 3";
}

BoxContents UnitDetails::Details(Control& engine, HexPos hex, const UnitState& unit, const BoxFrame& frame)
{
    BoxContents box;
    // The helpers below read the item without testing it, so a record without one must leave here
    // with an empty box.
    if (!unit.item)
        return box;
    Background(frame, box);
    FormationChain(unit, frame, box);
    // Leader particulars need no hex; those of units do, because shelter, fire share and threat
    // depend on where the unit stands.
    if (UnitBox::IsLeader(unit))
        LeaderLines(engine, unit, frame, box);
    else
        UnitLines(engine, hex, unit, frame, box);
    return box;
}
