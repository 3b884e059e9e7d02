// The one Qt application of a window test program, made on first use.
#pragma once

#include <QApplication>

QApplication& TestApplication();

// Handles the events waiting now (paints, posted events) and returns.
void ProcessPendingEvents();
