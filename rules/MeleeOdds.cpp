// The prediction of a melee shown before it is resolved: the advantage of the predicted
// losses of both sides, or what is known of the outcome, with the forces when neither
// side plays with fog of war.
#include "Melee.h"

#include "HexGeometry.h"

#include <limits>
#include <sstream>

int Melee::OddsShift(int attackerForce, int defenderForce) const
{
    // The ratio is taken in single precision: 5:6 lies just below 5/6, 6:5 just above 6/5.
    const float attackerLoss = static_cast<float>(_parameters.AttackLoss(defenderForce, true));
    const float defenderLoss = static_cast<float>(_parameters.DefenseLoss(attackerForce, true));
    float r;
    if (defenderLoss != 0.0f)
        r = attackerLoss / defenderLoss;
    else
        r = attackerLoss > 0.0f ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
    if (r > 2)
        return -3;
    if (r < 0.5)
        return 3;
    if (r > 1.6)
        return -2;
    if (r < 0.625)
        return 2;
    if (r > 1.2)
        return -1;
    if (r < 0.8333333333333334)
        return 1;
    return 0;
}

XCString Melee::MeleeOdds(int& code)
{
    XCString refusal;
    if (ResolveRefusal(refusal).Length() > 0) {
        code = OddsRefused;
        return refusal;
    }
    code = OddsOutcomeKnown;
    const HexPos d = _melee.defendingHex;
    if (IsBridgeMelee())
        return "Bridge Melee initiated";
    if (_melee.defenderForce == 0)
        return "Automatic victory";
    if (!_melee.attackersAllMounted && CanPushSkirmishers(_melee.attackerForce, d.x, d.y) &&
        HasRetreatHex(d.x, d.y, true))
        return "Skirmishers will evade melee";
    code = OddsShift(_melee.attackerForce, _melee.defenderForce);
    const char* const strengths[] = {"", " (slight)", "", " (strong)"};
    const char* const side = code > 0 ? " attacker" : " defender";
    std::ostringstream text;
    if (HasFogOfWar(0) || HasFogOfWar(1)) {
        if (code == 0)
            text << "No prediction";
        else
            text << "Advantage" << side;
        return XCString(text);
    }
    const bool unforeseeable = code == 0 || (_melee.attackersAllMounted && FormedInSquare(d.x, d.y)) ||
                               Terrain(d.x, d.y) == TerrainType::Chateau;
    if (unforeseeable)
        text << "No prediction";
    else
        text << "Advantage" << strengths[code < 0 ? -code : code] << side;
    text << "\n\nEffective attacking force of " << _melee.attackerForce << " (actual " << _melee.attackerActual
         << ")\nEffective defending force of " << _melee.defenderForce << " (actual " << _melee.defenderActual << ")\n";
    return XCString(text);
}
