// Small questions and services of the windows: large fonts, a minimised window, a
// read-only file, and handling the events that wait.
#pragma once

class QWidget;

// The primary screen's vertical logical pixels per inch exceed 96.
bool IsLargeFonts();
bool IsMinimised(const QWidget* window);
// The file carries no write permission for anybody; a path whose attributes cannot be read
// (a missing one too) counts as read-only.
bool IsReadOnlyFile(const char* path);
// Handles every event waiting for this thread, then returns.
void PumpMessages();
// Handles events for as long as the flag stays set.
void PumpMessagesWhile(const bool* flag);
