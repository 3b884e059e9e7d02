// The one Qt application object every window test needs; made on first use.
#pragma once

class QApplication;

QApplication& WindowTestApplication();
