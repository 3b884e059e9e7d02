// The window tests' application object; its platform comes from QT_QPA_PLATFORM
// (offscreen under ctest).
#include "TestApplication.h"

QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "vellmoor_window_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's font caches go with the process, not at static destruction.
    static QApplication* const application = new QApplication(argc, argv);
    return *application;
}

void ProcessPendingEvents()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// The leak checker of the sanitizer build reads this: fontconfig keeps caches that it
// never frees, whatever Qt does with them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
