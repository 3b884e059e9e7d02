// A small harness of the test and benchmark programs (not a command of the game): it plays
// a battle with both sides under the computer opponent, phase by phase, as the game's run
// loop does but without a window: the movement step until it has nothing left, the fire
// steps and the melee steps each set up and then resolved, the opportunity fire that
// answers an action carried out by the engine, and the phase advance. Its play is
// reproducible: fixed generator seeds, a path clock that advances by a fixed tick per
// read and a fixed order of the opportunity-fire candidates. Every step of units is
// checked again by the rules before it is made, and a step loop that does not end is
// reported as a livelock.
#pragma once

#include "ControlView.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace aiharness {

class AIHarness {
public:
    struct Settings {
        // The generators' seed at the start of play.
        int seed = 1813;
        // Both sides play Automatic; with fog of war when set.
        bool fog = false;
        // How far the path clock moves at each read of the path-finder.
        std::chrono::nanoseconds pathTick{std::chrono::microseconds(5)};
        // The most steps of one kind in one phase before the harness calls it a livelock.
        int maxSteps = 30000;
    };

    // Plays on engine; each phase's report and the result are written to log when given.
    AIHarness(ControlView& engine, const Settings& settings, std::ostream* log = nullptr);
    ~AIHarness();
    AIHarness(const AIHarness&) = delete;
    AIHarness& operator=(const AIHarness&) = delete;

    // Opens the scenario as the game does, both sides under the computer opponent. False,
    // with error, when it cannot be read.
    bool OpenScenario(std::istream& scenario, const std::string& source, std::string& error);
    // Reads a saved battle into the engine and hands both sides to the computer opponent
    // when the file leaves them Manual.
    bool OpenBattle(std::istream& battle, const std::string& source, std::string& error);
    // Puts the engine and the generators in reproducible play; called by the openers.
    void Prepare();

    // The side to move's steps of the phase, to the end; its report text.
    std::string PlayPhase();
    // The next phase entered; false when the battle is over.
    bool AdvancePhase();
    // PlayPhase and AdvancePhase up to phases times or to the end of the battle; the number
    // of phases played.
    int Play(int phases);
    // Plays every phase of the side to move's player turn (up to the other side's), to the
    // end of the battle at the latest.
    void PlaySideTurn();

    // The battle file of the engine as it stands.
    std::string Written() const;
    // The generators' state, to carry a saved battle's play on in another engine.
    struct Generators {
        int sc = 0;
        int mtw = 0;
    };
    Generators SavedGenerators() const;
    void RestoreGenerators(const Generators& generators);

    // What went wrong: livelocks, the movement step's action cap reached, a fire chain
    // that did not end.
    const std::vector<std::string>& Problems() const { return _problems; }
    // The steps of units that the rules refused when the harness checked them before they
    // were made (the command then refuses them too, and the computer opponent stops).
    const std::vector<std::string>& Refusals() const { return _refusals; }
    // The actions carried out: moves, fires, melees.
    int Actions() const { return _actions; }
    int Phases() const { return _phases; }
    bool Ended() const { return _ended; }

private:
    enum class Kind { FireBeforeMove, Move, Fire, Melee };
    Kind FirstKind() const;
    bool NextKind(Kind& kind) const;
    // One step of the kind: true when an action was found (and carried out).
    bool Step(Kind kind, std::string& report);
    bool MoveStep(std::string& report);
    bool FireStep(bool beforeMovement, std::string& report);
    bool MeleeStep(std::string& report);
    void PlayPendingTripFire(std::string& report);
    void CheckMove(int fromX, int fromY, int toX, int toY, const int positions[], int count);
    void Problem(const std::string& what);
    std::string PhaseTitle() const;

    ControlView& _engine;
    Settings _settings;
    std::ostream* _log;
    std::int64_t _clockNanoseconds = 0;
    std::vector<std::string> _problems;
    std::vector<std::string> _refusals;
    int _actions = 0;
    int _phases = 0;
    bool _ended = false;
};

} // namespace aiharness
