// The harness that plays a battle with both sides under the computer opponent: set-up for
// reproducible play, the steps of a phase in the run loop's order, the phase advance and
// the checks of what the computer opponent does.
#include "AIHarness.h"
#include "RulesView.h"

#include "OptionalRule.h"
#include "RandomGlobals.h"
#include "Sides.h"

#include <ostream>
#include <sstream>

namespace aiharness {

// The log may be null: each write to it in this class tests the pointer first.
AIHarness::AIHarness(ControlView& engine, const Settings& settings, std::ostream* log)
    : _engine(engine), _settings(settings), _log(log)
{
}

// Prepare gives the engine a move watch and a path clock that capture this harness, so both must
// be taken off before it goes, or the engine would call into a destroyed object. The candidate
// order captures nothing and can stay.
AIHarness::~AIHarness()
{
    _engine._moveWatch = nullptr;
    _engine.SetPathClock(nullptr);
}

// Seeds both generators with the same value and replaces the engine's path clock by a counter, so
// that the time the engine reads depends on how often it asks and not on the speed of the machine.
// With a tick of 1000 nanoseconds, three readings lie 1000 apart each. A second call seeds again
// but does not set the counter back.
void AIHarness::Prepare()
{
    _randomSC.SetSeed(_settings.seed);
    _randomMTW.SetSeed(_settings.seed);
    _engine.SetPathClock([this] {
        _clockNanoseconds += _settings.pathTick.count();
        return std::chrono::nanoseconds(_clockNanoseconds);
    });
    // The candidates keep the order in which the engine lists them.
    _engine.SetCandidateOrder([](std::vector<HexPos>&) {});
    _engine._tripFireCallback = nullptr;
    _engine._moveWatch = [this](int fromX, int fromY, int toX, int toY, const int positions[], int count) {
        CheckMove(fromX, fromY, toX, toY, positions, count);
    };
}

bool AIHarness::OpenScenario(std::istream& scenario, const std::string& source, std::string& error)
{
    // This comes before StartBattle, so that anything random in the set-up already draws from the
    // chosen seed.
    Prepare();
    const int modes[2] = {AI::Automatic, AI::Automatic};
    const bool fog[2] = {_settings.fog, _settings.fog};
    XCString report;
    Scenario::TurnNumbers numbers;
    XCList<HexPos> changed;
    if (!_engine.StartBattle(scenario, modes, fog, report, numbers, changed, source)) {
        // The engine's own read error is preferred; the general text covers a failure that left
        // none.
        error = _engine.ReadError().IsSet() ? _engine.ReadError().Text() : source + ": the scenario cannot be opened";
        return false;
    }
    if (_log)
        *_log << "Battle opened: " << _engine.Title().Text() << "\n" << report.Text();
    return true;
}

bool AIHarness::OpenBattle(std::istream& battle, const std::string& source, std::string& error)
{
    if (!_engine.ReadBattle(battle, false, source)) {
        error = _engine.ReadError().Text();
        return false;
    }
    // Unlike in OpenScenario, this follows the reading, so the seed from the settings replaces
    // whatever state the reading left in the generators.
    Prepare();
    // Only a side saved as manual is switched to automatic. A side with another mode keeps it, and
    // the fog setting is not applied to it.
    for (int side = 0; side < 2; ++side) {
        if (_engine.AIMode(side) != AI::Manual)
            continue;
        _engine.SetAutomatic(side, _settings.fog);
    }
    return true;
}

std::string AIHarness::PhaseTitle() const
{
    std::ostringstream title;
    title << "== Turn " << _engine.Phase::Turn() << ", " << SideName(_engine._side) << ", "
          << Phase::PhaseName(_engine._phase) << "\n";
    return title.str();
}

// With manual defensive fire the phase decides the one kind played. Without it the sequence starts
// at the fire before movement, except in a melee phase under optional melee resolution: Melee is
// the last kind in NextKind, so nothing follows it.
AIHarness::Kind AIHarness::FirstKind() const
{
    if (_engine._rules & OptionalRule::ManualDefensiveFire) {
        switch (_engine._phase) {
        case MovementPhase: return Kind::Move;
        case MeleePhase: return Kind::Melee;
        default: return Kind::Fire;
        }
    }
    if ((_engine._rules & OptionalRule::OptionalMeleeResolution) && _engine._phase == MeleePhase)
        return Kind::Melee;
    return Kind::FireBeforeMove;
}

// A turn without phases runs fire, move, fire and melee; phase-based play one kind.
bool AIHarness::NextKind(Kind& kind) const
{
    if (_engine._rules & OptionalRule::ManualDefensiveFire)
        return false;
    switch (kind) {
    case Kind::FireBeforeMove: kind = Kind::Move; return true;
    case Kind::Move: kind = Kind::Fire; return true;
    case Kind::Fire: kind = Kind::Melee; return true;
    case Kind::Melee: return false;
    }
    return false;
}

// Plays the current phase to its end but does not leave it; AdvancePhase must follow. After the
// end of the battle it returns an empty text and touches nothing.
std::string AIHarness::PlayPhase()
{
    if (_ended)
        return "";
    std::string text = PhaseTitle();
    if (_engine.AIMode(_engine._side) == AI::Manual) {
        text += "(the side is not under the computer opponent)\n";
    } else {
        AIOrder order;
        XCList<AIOrder> subOrders;
        _engine.PlanNext(order, subOrders);
        Kind kind = FirstKind();
        do {
            int steps = 0;
            std::string report;
            // A step returns false, with its report untouched, once the engine has nothing more of
            // this kind to do.
            while (Step(kind, report)) {
                text += report;
                report.clear();
                ++_actions;
                // The step is counted before the test, so with a limit of 3 the third successful
                // step records the problem. Only this kind is abandoned; the next one is still
                // played. A limit below the movement cap also means that the cap test after the
                // loop cannot be met.
                if (++steps >= _settings.maxSteps) {
                    Problem("livelock: " + std::to_string(steps) + " steps of one kind in one phase");
                    break;
                }
            }
            // The movement step ends itself at its action cap, with a warning in the log.
            if (kind == Kind::Move && steps >= AIMove::MaxPhaseActions)
                Problem("the movement step reached its cap of " + std::to_string(steps) + " actions");
        } while (NextKind(kind));
        text += "A/I processing completed\n";
    }
    if (_log)
        *_log << text;
    return text;
}

bool AIHarness::Step(Kind kind, std::string& report)
{
    switch (kind) {
    case Kind::Move: return MoveStep(report);
    case Kind::Melee: return MeleeStep(report);
    case Kind::FireBeforeMove: return FireStep(true, report);
    case Kind::Fire: return FireStep(false, report);
    }
    return false;
}

namespace {

// Ends the text with exactly one added line break where one is lacking. An empty part adds nothing
// to a text that is empty or already ends a line.
void AppendLine(std::string& text, const XCString& part)
{
    text += part.Text();
    if (!text.empty() && text.back() != '\n')
        text += '\n';
}

} // namespace

bool AIHarness::MoveStep(std::string& report)
{
    XCList<HexPos> path;
    const XCString moved = _engine.NextMove(path);
    if (moved.Length() == 0)
        return false;
    AppendLine(report, moved);
    // The pending fire is played before the next move is asked for, so its results are on the map
    // when that move is chosen.
    PlayPendingTripFire(report);
    return true;
}

// The fire that a move left pending, then each further fire it draws at the same hex.
void AIHarness::PlayPendingTripFire(std::string& report)
{
    if (!_engine.HasTripFire())
        return;
    // The hex is copied before the first fire is executed, because each later check needs it again
    // whatever the engine does with its own target.
    const HexPos target = _engine.TripFire::_target;
    // The bound keeps a chain that never ends from hanging the run; it is then recorded as a
    // problem and play goes on.
    for (int fires = 0; fires < 1000; ++fires) {
        XCString text;
        XCString detail;
        _engine.ExecuteTripFire(text, detail);
        AppendLine(report, text);
        if (!_engine.CheckTripFire(target.x, target.y))
            return;
    }
    Problem("an opportunity fire chain did not end");
}

bool AIHarness::FireStep(bool beforeMovement, std::string& report)
{
    XCString setUp;
    HexPos firer;
    HexPos target;
    int unitNumber = 0;
    _engine.NextFire(setUp, firer, target, unitNumber, beforeMovement);
    if (setUp.Length() == 0)
        return false;
    AppendLine(report, setUp);
    XCString result;
    XCString detail;
    _engine.ResolveFire(result, firer, target, detail);
    AppendLine(report, result);
    // The detail is left out when the side whose phase it is plays under fog of war.
    if (!_engine.HasFogOfWar(_engine._side) && detail.Length() > 0)
        AppendLine(report, detail);
    // The opponent may answer the fire just made.
    if (firer != HexPos(-1, -1)) {
        XCString answer;
        _engine.TripFireChain(firer.x, firer.y, answer);
        if (answer.Length() > 0)
            AppendLine(report, answer);
    }
    return true;
}

bool AIHarness::MeleeStep(std::string& report)
{
    XCString setUp;
    HexPos target;
    _engine.NextMelee(setUp, target);
    if (setUp.Length() == 0)
        return false;
    AppendLine(report, setUp);
    // With a target off the map the defensive fire is skipped, but ResolveMelee is still called.
    if (_engine.IsOnMap(target.x, target.y)) {
        // The defenders may fire at each hex from which committed units attack.
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
            HexPos from;
            // The neighbour test comes first because it fills the hex that the second test reads;
            // at the map edge there is none.
            if (!_engine.Neighbour(d, target.x, target.y, from) || !_engine.HasCommittedUnit(from.x, from.y))
                continue;
            XCString answer;
            _engine.TripFireChain(from.x, from.y, answer);
            if (answer.Length() > 0)
                AppendLine(report, answer);
        }
    }
    XCString result;
    _engine.ResolveMelee(result, target);
    AppendLine(report, result);
    return true;
}

// Asks the engine's own movement rule about a step reported by the move watch. A refusal is
// recorded and logged but does not stop the step. The message gives the original count, as the
// check works on a count of its own.
void AIHarness::CheckMove(int fromX, int fromY, int toX, int toY, const int positions[], int count)
{
    // The check runs on a copy of the selection: it may shorten it.
    std::vector<int> selection(positions, positions + count);
    int checked = count;
    if (_engine.CanMove(fromX, fromY, toX, toY, selection.data(), checked))
        return;
    std::ostringstream what;
    what << PhaseTitle() << "a step from (" << fromX << ", " << fromY << ") to (" << toX << ", " << toY << ") of "
         << count << " units is refused: " << _engine.MoveRefusal().Text();
    _refusals.push_back(what.str());
    if (_log)
        *_log << "REFUSED: " << what.str() << "\n";
}

void AIHarness::Problem(const std::string& what)
{
    _problems.push_back(what);
    if (_log)
        *_log << "PROBLEM: " << what << "\n";
}

bool AIHarness::AdvancePhase()
{
    if (_ended)
        return false;
    // The phase is committed before the engine advances, and the new phase is entered only after a
    // successful advance. A failed advance marks the battle as ended, which makes later calls here
    // and to PlayPhase do nothing.
    _engine.Commit();
    if (!_engine.AdvancePhase()) {
        _ended = true;
        if (_log)
            *_log << "== The battle is over after " << _phases << " phases: victory points " << _engine.VictoryPoints()
                  << ", " << _actions << " actions\n";
        return false;
    }
    XCString report;
    XCList<HexPos> changed;
    XCList<HexPos> second;
    Scenario::TurnNumbers numbers;
    _engine.EnterPhase(report, changed, second, numbers);
    ++_phases;
    if (_log && report.Length() > 0)
        *_log << PhaseTitle() << report.Text();
    return true;
}

// Returns the phases really played, including the one whose advance ends the battle: if Play(5)
// meets the end at the third advance, it returns 3.
int AIHarness::Play(int phases)
{
    int played = 0;
    while (played < phases && !_ended) {
        PlayPhase();
        ++played;
        AdvancePhase();
    }
    return played;
}

void AIHarness::PlaySideTurn()
{
    // The side is noted before the first phase, since advancing changes it. At least one pass is
    // made, and the loop stops in the first phase of the other side, before playing it.
    const int side = _engine._side;
    do {
        PlayPhase();
        if (!AdvancePhase())
            return;
    } while (_engine._side == side);
}

std::string AIHarness::Written() const
{
    std::ostringstream out;
    _engine.WriteBattle(out);
    return out.str();
}

AIHarness::Generators AIHarness::SavedGenerators() const { return {_randomSC.Seed(), _randomMTW.Seed()}; }

// Sets the same two global generators that Prepare seeds. The path clock's counter is not part of
// the saved state and runs on.
void AIHarness::RestoreGenerators(const Generators& generators)
{
    _randomSC.SetSeed(generators.sc);
    _randomMTW.SetSeed(generators.mtw);
}

} // namespace aiharness
