// What the main window's tests share: the application object, the game's home
// with its pictures and the bundled battle, and a main window made, shown and
// laid out at a fixed size.
#pragma once

#include "ModalAnswerer.h"
#include "OptionsStartState.h"

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

QApplication& WindowTestApplication();
void ProcessWindowEvents();
// The keys an earlier test's input left held (a click with Ctrl) count as released.
void ForgetHeldKeys(QWidget& window);
// The build's copy of the game's home, with the pictures the build makes.
std::string GameHome();

// Makes the game's home the home folder for the guard's life.
class GameHomeGuard {
public:
    GameHomeGuard();
    ~GameHomeGuard();
    GameHomeGuard(const GameHomeGuard&) = delete;
    GameHomeGuard& operator=(const GameHomeGuard&) = delete;

private:
    std::string _saved;
    std::string _savedFolder;
};

// Creates the window, opens the bundled battle in it and shows it at w x h.
template <typename Window> std::unique_ptr<Window> MakeShownWindow(int w = 1100, int h = 760)
{
    WindowTestApplication();
    // The phase banner a new battle shows is modal: it is answered unless the test
    // answers its dialogs itself.
    std::optional<ModalAnswerer> answerer;
    if (!ModalAnswerer::AnyLive()) {
        answerer.emplace();
    }
    auto window = std::make_unique<Window>(false, 0);
    window->Create();
    std::string error;
    window->OpenScenario("Scenarios/main.scn", error);
    window->resize(w, h);
    window->show();
    ProcessWindowEvents();
    ForgetHeldKeys(*window);
    return window;
}
