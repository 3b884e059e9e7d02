// Keeps the battle the engine holds while another file is read into it, so that a
// damaged or foreign file never leaves a half-read battle behind: the battle as it
// was is put back when the read failed.
#pragma once

#include <string>

class Control;

class BattleKeeper {
public:
    // Takes a copy of the engine's battle, when it holds one.
    explicit BattleKeeper(Control& engine);

    // Reads the copy back into the engine; without one the engine is left empty.
    void Restore();

private:
    Control& _engine;
    bool _held = false;
    std::string _battle;
};
