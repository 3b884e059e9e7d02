// What the tests of the play layers share: an answerer for the modal dialogs the
// window runs (the phase banner, reports, schedules), which records the name of
// each dialog it answered; windows whose player is not in control; and the battle
// engine opened on the bundled battle without a window.
#pragma once

#include "Control.h"
#include "ModalAnswerer.h"
#include "PhaseMenu.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A main window whose player is not in control of the side to move.
class RemoteControlWindow : public PhaseMenu {
public:
    using PhaseMenu::PhaseMenu;
    bool IsLocalControl() override { return _local; }
    bool _local = true;
};

// The bundled battle opened in an engine of its own; null when it cannot be read.
std::unique_ptr<Control> OpenBundledBattle();
