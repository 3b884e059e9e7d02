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
    static QApplication application(argc, argv);
    return application;
}
