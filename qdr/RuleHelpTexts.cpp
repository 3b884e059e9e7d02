// The tool tips of the optional rules dialog: one explanation per rule bit.
#include "RuleDialog.h"

namespace {

// Holds the explanations that the rules dialog shows as tool tips, and hands them out by rule bit.
// The entries stand in the order of the box ids, and position is their sole key: the id comments
// are not checked by anything. Adjacent string literals join into one entry, so the comma after
// each entry matters; a lost comma would merge two texts, shift all later ones by one rule and
// leave the last bit reading past the array. The dialog reads the texts as UTF-8, escapes them for
// HTML and keeps their "\r\n" breaks, so they are written as plain text without markup.
constexpr const char* HelpTexts[] = {
    // 102
    "Select this option to award Victory Points for enemy leaders that are "
    "killed, wounded, or captured.",
    // 103
    "Select this option to reduce the amount of secondary routing that occurs. "
    "The default routing rules "
    "require that units adjacent to a unit that has failed its morale check "
    "must also take a morale "
    "check. This is applied recursively if those units also fail their check. "
    "While this can result in "
    "the rout of large number of units, given normal probabilities it is "
    "self-limiting — that is, it "
    "stops after a certain number of iterations based on the "
    "situation.\r\n\r\nWhen Rout Limiting is in "
    "effect, units in adjacent hexes undergoing a morale check receive a "
    "progressively larger modifier "
    "to their default morale. This modifier starts at 1 and is increased by 1 "
    "for each iteration based "
    "on a failed morale check. As these modifiers increase, a point is reached "
    "where units stop routing "
    "which, in general, will be before they would have stopped otherwise.",
    // 104
    "Select this option to cause Isolated units to have their strength divided "
    "by 2 when defending in a "
    "melee. Also, Isolated leaders receive no benefit from their commanders "
    "during command checks. When "
    "an Isolated Artillery unit fires, it may become Low or Out-Of-Ammo. The "
    "Artillery unit will become "
    "resupplied when it becomes non-Isolated, unless the Artillery supply "
    "level for its side is zero.",
    // 105
    "With this option selected, each turn will consist of a number of Phases "
    "rather than two-player "
    "turns.",
    // 106
    "Select this option to allow some units to retreat from a hex after being "
    "defeated in melee even "
    "when there is not enough room for all of the units to retreat.",
    // 107
    "Select this option to cause infantry units that move in line formation to "
    "have the chance of "
    "becoming Disordered.",
    // 108
    "Select this option to have the morale of non-Skirmisher units, with "
    "non-Skirmisher friendly units "
    "on both flanks, increased by 1 for the purpose of Rout and Disorder "
    "determination. Another way to "
    "refer to this is as \"double flank elbow courage.\"",
    // 109
    "Select this option to have the terrain modifier of the defending hex "
    "applied to melee results.",
    // 110
    "With this option selected, the resulting fire casualty values are based "
    "on the average of two "
    "default fire calculations. This produces values which are more likely to "
    "be in the midrange of the "
    "casualty interval rather than uniformly distributed.",
    // 111
    "With this option selected, the resulting melee casualty values are based "
    "on the average of two "
    "default melee casualties. This has the effect of reducing the variation "
    "in casualty values.",
    // 112
    "Select this option to have the fire value affected by the total number of "
    "men in the target hex. "
    "When the target hex has more than 2/3 total stacking value of men in it, "
    "then the fire value "
    "against units in this affect is multiplied by Total/Value, where Total is "
    "the total number of men "
    "in the target hex, and Value is the 2/3 stacking value.",
    // 113
    "Select this option to have Artillery Pass-Through fire effects apply to "
    "Infantry in Column and "
    "Square formations as well as Infantry in Line formation.",
    // 114
    "Select this option to allow units to move one hex through enemy "
    "Zone-Of-Control per turn and to "
    "allow units to retreat one hex through enemy Zone-Of-Control.",
    // 115
    "Select this option to allow cavalry units to melee attack units that have "
    "all already been meleed "
    "against.",
    // 116
    "Select this option to allow infantry units to melee attack units that "
    "have all already been meleed "
    "against.",
    // 117
    "Select this option to prevent opportunity fire from being targeted "
    "against hexes that only contain "
    "skirmishers with a strength <= 1/8 stacking limit.",
    // 118
    "Select this option to prevent the defenders of a melee from retreating "
    "into hexes containing only "
    "enemy skirmishers.",
    // 119
    "Select this option to prevent defenders in a melee that have no valid "
    "retreat hex from being "
    "eliminated.",
    // 120
    "Select this option to cause units that are moving to be subject to a "
    "similar disorder check due to "
    "threat as when units attempt to change formation. Depending on the "
    "strength of the facing defending "
    "units and the morale of the moving units, this may cause disorder and "
    "deplete movement.",
    // 121
    "Select this option to prevent non-cavalry units not in the command radius "
    "of their immediate "
    "commanding officer from initiating melee attacks. This does not apply to "
    "Leaders who are detached "
    "from their next in command. Also, when this optional rule is in effect, a "
    "Detached unit can not "
    "take control of an Objective hex.",
    // 122
    "Select this option to have the Defensive Fire Phase of Play-By-E-Mail "
    "(PBEM) games conducted under "
    "the control of the computer. This rule greatly facilitates the playing of "
    "PBEM games in Phase Mode "
    "as it allows play with only one file transfer per turn. Using this rule "
    "allows the range of fire "
    "generated by ADF to be adjusted using the Auto DF Dialog which is "
    "displayed from the A/I Menu.",
    // 123
    "Select this option to have a -1 morale modifier applied to units in the "
    "same hex with units from "
    "different brigades.",
    // 124
    "Select this option to have units that move, melee, or are fired upon "
    "during night turns accrue "
    "Fatigue at the rate of 50 points per turn.",
    // 125
    "Select this option to have a separate melee phase added to each side's "
    "turn such that all movement "
    "and fire takes place, the turn is advanced, and then melees are "
    "conducted. This only pertains to "
    "Turn-based play, since Phase-based play already takes place in discrete "
    "sections.",
    // 126
    "Select this option to have infantry in column formation become disordered "
    "when entering obstructed "
    "terrain (forest, towns, marsh).",
    // 127
    "Select this option to have visible hex shading be displayed only from "
    "hexes occupied by friendly "
    "forces.",
    // 128
    "Select this option to allow formed infantry of sufficient strength to "
    "push skirmishers out of their "
    "hex.",
};

} // namespace

// Bits count from 1 but the array from 0, hence the subtraction: box 112 is bit 11 and reads entry
// 10, the text on target density. The range test must match the number of entries, so adding a
// rule means adding its text and raising the 27 together. Bit 0, a negative bit or 28 gives an
// empty string rather than null, so a caller can convert the result without a test. The texts are
// literals with static lifetime; the caller may keep the pointer and must not free it.
const char* RuleHelpText(int bit) { return bit >= 1 && bit <= 27 ? HelpTexts[bit - 1] : ""; }
