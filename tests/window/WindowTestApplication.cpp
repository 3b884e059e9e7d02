// The test program's Qt application, shared by every window test in the process.
#include "WindowTestApplication.h"

#include <QApplication>

QApplication& WindowTestApplication()
{
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *running;
    }
    static int argc = 1;
    static char name[] = "vellmoor_window_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's font caches die with the process, not at static destruction.
    static QApplication* const application = new QApplication(argc, argv);
    return *application;
}

// The leak checker of the sanitizer build reads this: fontconfig keeps caches that it
// never frees, whatever Qt does with them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
