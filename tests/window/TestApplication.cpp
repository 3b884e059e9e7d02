// The window tests' application object; its platform comes from QT_QPA_PLATFORM
// (offscreen under ctest).
#include "TestApplication.h"

QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "vellmoor_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

void ProcessPendingEvents()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}
