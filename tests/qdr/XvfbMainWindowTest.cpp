// The main window on a real X server: the test runs itself again on its own Xvfb
// on Qt's X11 platform, opens the game's window on the bundled battle as the
// program does, drives it with key presses and menu clicks (full-screen map,
// the Settings menu's panel position and toolbar size) and reads the screen
// back to see the panel, the map and the toolbar where they belong; each
// toolbar's buttons on the screen are compared with the pictures the build made
// for them, the bases button changes the 3D map, and the program itself shows
// its introduction before its window.
#include "Auxiliary.h"
#include "BattlePlayer.h"
#include "DibImage.h"
#include "DisplayMenu.h"
#include "MapStatus.h"
#include "OptionsMenu.h"
#include "ParameterDialog.h"
#include "TempHome.h"
#include "ToolBarLayout.h"
#include "WindowTestSupport.h"
#include "XCDib.h"
#include "XvfbRun.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QToolButton>

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

const char* const ChildMarker = "VELLMOOR_QDR_XVFB_CHILD";

QImage GrabScreen()
{
    ProcessWindowEvents();
    QTest::qWait(150);
    ProcessWindowEvents();
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of a rectangle's pixels that show the panel as it draws itself.
double PanelShare(const QImage& screen, const QRect& area, const QImage& panel)
{
    int same = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 3) {
        for (int x = area.left(); x <= area.right(); x += 3) {
            const QPoint inPanel(x - area.left(), y - area.top());
            same += panel.valid(inPanel) && screen.pixel(x, y) == panel.pixel(inPanel) ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : double(same) / all;
}

QImage PanelPicture(OptionsMenu& window)
{
    return window.HexInfo().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect OnScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

// The share of an expected picture's pixels that the screen shows at a place,
// each colour channel within tolerance.
double MatchingShare(const QImage& screen, const QPoint& at, const QImage& expected, int tolerance = 24)
{
    int same = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QPoint on = at + QPoint(x, y);
            if (!screen.valid(on)) {
                continue;
            }
            const QRgb a = screen.pixel(on);
            const QRgb b = expected.pixel(x, y);
            same += std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
                            std::abs(qBlue(a) - qBlue(b)) <= tolerance
                        ? 1
                        : 0;
        }
    }
    return expected.isNull() ? 0.0 : double(same) / (expected.width() * expected.height());
}

QImage HomePicture(const std::string& name)
{
    const std::string path = FindGameFile(GameHome(), name);
    return DibToImage(XCDib(path.c_str())).convertToFormat(QImage::Format_RGB32);
}

// Each drawn button of the toolbar on the screen shows its cell of the toolbar's
// picture; the share of buttons that do.
double ToolBarMatchingShare(OptionsMenu& window, const QImage& screen)
{
    const QImage strip = HomePicture(ToolBarStripFile(ToolBarBitmapId(_toolBarType, _toolBarCategory)));
    const int cell = ToolBarCellSize(_toolBarType);
    int index = 0;
    int matching = 0;
    for (QToolBar* bar : window.ToolBarRows()) {
        for (QAction* action : bar->actions()) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            if (button == nullptr) {
                continue;
            }
            const QImage expected = strip.copy(index * cell, button->isChecked() ? cell : 0, cell, cell);
            matching += MatchingShare(screen, button->mapToGlobal(QPoint(0, 0)), expected) > 0.95 ? 1 : 0;
            ++index;
        }
    }
    return index == 0 ? 0.0 : double(matching) / index;
}

// Every toolbar in every size: saved for a person to look at, and compared.
void CheckEveryToolBar(OptionsMenu& window, const std::string& shots)
{
    for (const int type : {ToolBarSmall, ToolBarMedium, ToolBarLarge}) {
        for (const int category : {-1, 0, 1, 2, 4, 5, 6}) {
            GameOptions::ToolBarType.Set(static_cast<ToolBarTypeValue>(type));
            GameOptions::ToolBarCategory.Set(static_cast<ToolBarCategoryValue>(category));
            const QImage screen = GrabScreen();
            const QToolBar* last = window.ToolBarRows().back();
            const QRect bars(window.ToolBar()->mapToGlobal(QPoint(0, 0)),
                             last->mapToGlobal(QPoint(window.width(), last->height())));
            const std::string name = "toolbar-" + std::to_string(type) + "-" + std::to_string(category) + ".png";
            screen.copy(bars).save(QString::fromStdString(shots + name));
            if (category != ToolBarStaticAll) {
                EXPECT_GT(ToolBarMatchingShare(window, screen), 0.97) << name;
            }
        }
    }
}

// The toolbar's button of a command, by its place in the toolbar's table.
QToolButton* ToolBarButtonOf(ApplWindow& window, unsigned id)
{
    const std::vector<unsigned> ids = ToolBarButtonIds(_toolBarType, _toolBarCategory);
    const auto place = std::find(ids.begin(), ids.end(), id) - ids.begin();
    long index = 0;
    for (QToolBar* bar : window.ToolBarRows()) {
        for (QAction* action : bar->actions()) {
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                if (index++ == place) {
                    return button;
                }
            }
        }
    }
    return nullptr;
}

// The Map toolbar's bases button in the 3D Normal view takes the units' bases off the
// map on the screen, and a second click brings them back.
void CheckTheBasesButtonChangesTheMap(const std::string& shots)
{
    auto window = MakeShownWindow<DisplayMenu>();
    window->showMaximized();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    GameOptions::ToolBarCategory.Set(ToolBarMap);
    QTest::keyClick(window.get(), Qt::Key_5);
    ASSERT_EQ(window->View().ZoomLevel(), 4);
    QToolButton* bases = ToolBarButtonOf(*window, 702);
    ASSERT_NE(bases, nullptr);
    EXPECT_EQ(bases->toolTip(), "Toggle Bases (B)");
    const QRect map = OnScreen(*window->View().viewport());
    // The screen is read again until it shows what is asked, for a busy server.
    const auto grabUntil = [&map](const std::function<bool(const QImage&)>& shows) {
        QImage shown = GrabScreen().copy(map);
        for (QDeadlineTimer bound(20000); !shows(shown) && !bound.hasExpired();) {
            shown = GrabScreen().copy(map);
        }
        return shown;
    };
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            }
        }
        return count;
    };
    const QImage view = window->View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage with = grabUntil([&view](const QImage& shown) { return shown == view; });
    ASSERT_EQ(with, view) << "the 3D Normal view is on the screen";
    QTest::mouseClick(bases, Qt::LeftButton);
    EXPECT_FALSE(GameOptions::Bases.Get());
    const QImage without = grabUntil([&](const QImage& shown) { return differing(with, shown) > 1000; });
    without.save(QString::fromStdString(shots + "3d-without-bases.png"));
    const int changed = differing(with, without);
    EXPECT_GT(changed, 1000) << "the bases are gone from the map";
    QTest::mouseClick(bases, Qt::LeftButton);
    // The blinking hot spot may be in another phase than in the first picture.
    const auto back = [&](const QImage& shown) { return differing(shown, with) < changed / 4; };
    EXPECT_TRUE(back(grabUntil(back))) << "and back";
    window->close();
}

// The share of a rectangle's pixels that are not black.
double LitShare(const QImage& screen, const QRect& area)
{
    int lit = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 4) {
        for (int x = area.left(); x <= area.right(); x += 4) {
            lit += qGray(screen.pixel(x, y)) > 8 ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : double(lit) / all;
}

// The introduction video, 480 x 360, plays centred on the black curtain.
bool SeesTheVideo(const std::string& shots, const QPoint& coverAt, const QImage& cover)
{
    const QSize screenSize = QGuiApplication::primaryScreen()->size();
    const QRect video((screenSize.width() - 480) / 2, (screenSize.height() - 360) / 2, 480, 360);
    const QRect curtain(0, 0, screenSize.width(), video.top());
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(50);
        const QImage screen = GrabScreen();
        if (MatchingShare(screen, coverAt, cover) > 0.9) {
            return false;
        }
        if (LitShare(screen, video) > 0.9 && LitShare(screen, curtain) < 0.01) {
            screen.save(QString::fromStdString(shots + "introduction-video.png"));
            return true;
        }
    }
    return false;
}

// The program started as the README says: the video where the build made one, then
// the cover on a black curtain, then the main window.
void CheckIntroductionOfTheProgram(const std::string& shots)
{
    TempHome settings;
    QProcess game;
    game.setWorkingDirectory(QString::fromStdString(GameHome()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(settings.Path().string()));
    environment.remove(ChildMarker);
    game.setProcessEnvironment(environment);
    game.start(VELLMOOR_PROGRAM, {});
    ASSERT_TRUE(game.waitForStarted(5000));
    const QImage cover = HomePicture("Screens/cover.bmp");
    const QSize screenSize = QGuiApplication::primaryScreen()->size();
    const QPoint coverAt((screenSize.width() - cover.width()) / 2, (screenSize.height() - cover.height()) / 2);
    if (std::filesystem::exists(std::filesystem::path(GameHome()) / "Media" / "intro.avi")) {
        EXPECT_TRUE(SeesTheVideo(shots, coverAt, cover)) << "the video plays centred before the cover";
    }
    bool coverSeen = false;
    for (int i = 0; i < 100 && !coverSeen; ++i) {
        QTest::qWait(100);
        const QImage screen = GrabScreen();
        coverSeen = MatchingShare(screen, coverAt, cover) > 0.9;
        if (coverSeen) {
            screen.save(QString::fromStdString(shots + "introduction.png"));
        }
    }
    EXPECT_TRUE(coverSeen) << "the cover shows centred at start-up";
    bool windowSeen = false;
    for (int i = 0; i < 100 && !windowSeen; ++i) {
        QTest::qWait(100);
        const QImage screen = GrabScreen();
        windowSeen = MatchingShare(screen, coverAt, cover) < 0.5;
        if (windowSeen) {
            QTest::qWait(1500);
            GrabScreen().save(QString::fromStdString(shots + "after-introduction.png"));
        }
    }
    EXPECT_TRUE(windowSeen) << "the main window follows the cover";
    game.terminate();
    if (!game.waitForFinished(5000)) {
        game.kill();
        game.waitForFinished(5000);
    }
}

// Opens a menu of the menu bar with the mouse, then the items along the path.
void CheckPlayerSessionOnTheServer()
{
    GameHomeGuard home;
    auto window = MakeShownWindow<OptionsMenu>();
    window->showMaximized();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Kept after the run for a person to look at.
    std::filesystem::create_directories(VELLMOOR_SCREENSHOTS);
    const std::string shots = VELLMOOR_SCREENSHOTS "/";

    QImage screen = GrabScreen();
    screen.save(QString::fromStdString(shots + "main-window.png"));
    QImage panel = PanelPicture(*window);
    EXPECT_GT(PanelShare(screen, OnScreen(window->HexInfo()), panel), 0.8) << "the panel stands at the left";
    EXPECT_LT(PanelShare(screen, OnScreen(*window->View().viewport()), panel), 0.2) << "the map is drawn beside it";
    // Auto scroll (on by default) hides the scroll bars; turned off, they show at
    // once.
    EXPECT_FALSE(window->View().horizontalScrollBar()->isVisible());
    ClickMenu(*window, {"Settings", "Auto Scroll"});
    EXPECT_FALSE(GameOptions::Auto.Get());
    EXPECT_TRUE(window->View().horizontalScrollBar()->isVisible());
    EXPECT_TRUE(window->View().verticalScrollBar()->isVisible());

    const QRect panelArea = OnScreen(window->HexInfo());
    QTest::keyClick(window.get(), Qt::Key_Backslash);
    screen = GrabScreen();
    screen.save(QString::fromStdString(shots + "full-screen-map.png"));
    EXPECT_TRUE(window->IsFullScreenMap());
    EXPECT_LT(PanelShare(screen, panelArea, panel), 0.2) << "the map covers the panel's place";
    QTest::keyClick(window.get(), Qt::Key_Backslash);

    ClickMenu(*window, {"Settings", "Hex Info Area", "Right"});
    screen = GrabScreen();
    screen.save(QString::fromStdString(shots + "panel-right.png"));
    EXPECT_EQ(window->HexInfo().Position(), HexInfoRight);
    panel = PanelPicture(*window);
    EXPECT_GT(PanelShare(screen, OnScreen(window->HexInfo()), panel), 0.8);
    EXPECT_GT(window->HexInfo().mapToGlobal(QPoint(0, 0)).x(), window->View().mapToGlobal(QPoint(0, 0)).x());

    ClickMenu(*window, {"Settings", "Toolbar", "None"});
    EXPECT_EQ(GameOptions::ToolBarType.Get(), ToolBarNone);
    ClickMenu(*window, {"Settings", "Toolbar", "Large"});
    EXPECT_EQ(GameOptions::ToolBarType.Get(), ToolBarLarge);
    ClickMenu(*window, {"Settings", "Toolbar", "Category", "Map"});
    EXPECT_EQ(GameOptions::ToolBarCategory.Get(), ToolBarMap);
    screen = GrabScreen();
    screen.save(QString::fromStdString(shots + "toolbar-map-large.png"));
    EXPECT_GT(ToolBarMatchingShare(*window, screen), 0.97);
    QTest::keyClick(window.get(), Qt::Key_F2);
    screen = GrabScreen();
    screen.save(QString::fromStdString(shots + "parameter-data.png"));
    ASSERT_NE(window->ParameterReport(), nullptr);
    EXPECT_TRUE(window->ParameterReport()->isVisible());
    window->ParameterReport()->hide();
    CheckEveryToolBar(*window, shots);
    window->close();
    window.reset();
    CheckTheBasesButtonChangesTheMap(shots);
    CheckIntroductionOfTheProgram(shots);
}

const XvfbRun Server{"XvfbMainWindow", ChildMarker, "1280x800x24", "qdr-x11-leaks.supp"};

TEST(XvfbMainWindow, PlayerSession) { OnTheServer(Server, "PlayerSession", CheckPlayerSessionOnTheServer); }

} // namespace
