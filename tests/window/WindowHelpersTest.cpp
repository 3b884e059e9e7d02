// Read-only files, minimised windows, event pumping and the wait cursor.
#include "WaitCursor.h"
#include "WindowHelpers.h"

#include "TempHome.h"
#include "TestApplication.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Tries the helpers on real files, a real widget, Qt's event queue and its stack of override
// cursors. The file test works inside a TempHome; the others make the application object first,
// since widgets, timers and cursors depend on it.
TEST(WindowHelpers, ReadOnlyFilesAndUnreadablePaths)
{
    TempHome home;
    const std::string writable = home.WriteFile("open.btl", "x");
    const std::string locked = home.WriteFile("locked.btl", "x");
    // This replaces the whole mode, so no write permission is left.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_FALSE(IsReadOnlyFile(writable.c_str()));
    EXPECT_TRUE(IsReadOnlyFile(locked.c_str()));
    // A missing file and a null path count as read-only too, so true does not prove that the file
    // exists.
    EXPECT_TRUE(IsReadOnlyFile((home / "missing.btl").c_str()));
    EXPECT_TRUE(IsReadOnlyFile(nullptr));
}

TEST(WindowHelpers, MinimisedWindow)
{
    TestApplication();
    QWidget window;
    window.show();
    EXPECT_FALSE(IsMinimised(&window));
    window.showMinimized();
    EXPECT_TRUE(IsMinimised(&window));
    EXPECT_FALSE(IsMinimised(nullptr));
}

TEST(WindowHelpers, PumpHandlesWhatWaitsAndPumpWhileStopsWithTheFlag)
{
    TestApplication();
    int handled = 0;
    // A zero timer fires only when events are next handled, so the count stays 0 until the pump
    // runs.
    QTimer::singleShot(0, [&] { ++handled; });
    PumpMessages();
    EXPECT_EQ(handled, 1);

    bool busy = true;
    // The flag is cleared by an event that the pumping itself has to deliver.
    QTimer::singleShot(0, [&] { busy = false; });
    PumpMessagesWhile(&busy);
    EXPECT_FALSE(busy);
    PumpMessagesWhile(nullptr);
}

TEST(WaitCursor, RestoresTheOldCursorOnce)
{
    TestApplication();
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        WaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        wait.Restore();
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        // Override cursors are stacked, so a second pop would take away the cross cursor. Restore
        // and the destructor may pop only once between them.
        wait.Restore();
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor wait;
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
