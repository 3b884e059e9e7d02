// What the fire and melee commands' tests share: the real window up to the melee layer on
// the bundled battle with the dice of one week and one seed, the message boxes recorded,
// the modal dialogs answered as a player would, and the player's clicks and selections.
#pragma once

#include "MapStatus.h"
#include "MeleeMenu.h"
#include "ScriptedMessageSink.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The window of a player whose side is played on another computer.
class RemoteMeleeWindow : public MeleeMenu {
public:
    using MeleeMenu::MeleeMenu;
    bool IsLocalControl() override { return false; }
};

// Keeps a picture of the widget among the window tests' screenshots.
void KeepScreenshot(QWidget& widget, const char* name);

// Answers the next modal dialog when it is open: answer gets it, and must close it.
void AnswerNextDialog(std::function<void(QWidget&)> answer);
// The title and text of a report dialog answered by OK.
struct SeenReport {
    std::string title;
    std::string text;
};
void AcceptNextReport(SeenReport& seen);

// The allied Jaeger of the outposts, and the hex beside the French line at (22, 21) where
// the tests put it.
inline constexpr HexPos Outposts{30, 17};
inline constexpr HexPos FrenchLine{22, 21};
inline constexpr HexPos BesideTheLine{23, 21};

class PlayWindowTest : public ::testing::Test {
protected:
    PlayWindowTest();
    ~PlayWindowTest() override;

    Control& Engine() { return window->Engine(); }
    // The side to move and its phase, as the battle's turn would have them.
    void SetTurn(int side, int phase);
    // Phase-based play in the French phase, the Jaeger beside the French line.
    void JaegerBesideTheLine(int phase);
    // The top unit of a hex goes to the top of another.
    void MoveTopUnit(HexPos from, HexPos to);
    // The hex becomes the hot spot with the stack's units at the 0-based indices selected.
    void SelectUnits(HexPos hex, const std::vector<int>& indices);
    // A real right click on the hex: the view keeps it as the clicked hex.
    void RightClick(HexPos hex);
    std::string Status() const;
    const UnitState& TopOf(HexPos hex) { return Engine().HexUnits(hex.x, hex.y).First()->_item; }

    GameHomeGuard home;
    std::shared_ptr<ScriptedMessageSink> boxes = std::make_shared<ScriptedMessageSink>();
    std::unique_ptr<MeleeMenu> window;
};
