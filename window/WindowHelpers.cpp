// The windows' small helpers over Qt and the file system.
#include "WindowHelpers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <filesystem>

bool IsLargeFonts()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->logicalDotsPerInchY() > 96;
}

bool IsMinimised(const QWidget* window) { return window != nullptr && window->isMinimized(); }

bool IsReadOnlyFile(const char* path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path != nullptr ? path : "", error);
    if (error || !fs::exists(status))
        return true;
    // The permission bits, not whether this user could write: an administrator can write
    // to a file that is marked read-only all the same.
    const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & writable) == fs::perms::none;
}

void PumpMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PumpMessagesWhile(const bool* flag)
{
    while (flag != nullptr && *flag) {
        PumpMessages();
        // Gives other threads (which may clear the flag) the processor between passes.
        if (*flag)
            QThread::msleep(1);
    }
}
