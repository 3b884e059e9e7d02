// The program's message box: MessageBoxX shows a box through the installed message
// sink (a Qt box in the game, a recording, scripted sink everywhere else).
#pragma once

#include "MessageSink.h"
#include "ScriptedMessageSink.h"

#include <memory>

// Shows text in a box titled caption with the buttons and icon of type and returns
// the answer; at log level 2 and above the box is traced in the engine log.
int MessageBoxX(const char* text, const char* caption, unsigned type);

// Makes sink the process's box sink (null: a fresh ScriptedMessageSink); returns the
// one it replaces.
std::shared_ptr<MessageSink> InstallMessageSink(std::shared_ptr<MessageSink> sink);
// The sink boxes go to now; a ScriptedMessageSink until another is installed.
MessageSink& CurrentMessageSink();
