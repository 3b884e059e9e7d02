// The main window tests' shared set-up.
#include "WindowTestSupport.h"

#include "Auxiliary.h"

#include <QTest>

#include <filesystem>

// The font library keeps its configuration until the process ends; that is no
// leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

QApplication& WindowTestApplication()
{
    static int argc = 1;
    static char name[] = "vellmoor_qdr_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects outlive the test program's statics.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

void ProcessWindowEvents()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

void ForgetHeldKeys(QWidget& window)
{
    QTest::keyRelease(&window, Qt::Key_Control);
    QTest::keyRelease(&window, Qt::Key_Alt);
    QTest::keyRelease(&window, Qt::Key_Shift);
}

std::string GameHome() { return VELLMOOR_PICTURE_HOME; }

GameHomeGuard::GameHomeGuard() : _saved(_GameHomeDirectory), _savedFolder(std::filesystem::current_path().string())
{
    _GameHomeDirectory = GameHome();
    std::filesystem::current_path(GameHome());
}

GameHomeGuard::~GameHomeGuard()
{
    _GameHomeDirectory = _saved;
    std::filesystem::current_path(_savedFolder);
}
