// What the fire and melee commands' tests share.
#include "MeleeMenuTestSupport.h"

#include "FixedWeek.h"
#include "GameClock.h"
#include "GameMath.h"
#include "MapStatus.h"
#include "MessageBox.h"
#include "OptionalRule.h"
#include "ReportDialog.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <filesystem>

// Drives a shown melee window for tests, through its engine, its map view and the dialogs it
// opens. The fixture makes the window with message boxes recorded and the week and dice fixed; its
// helpers then set engine state directly or send mouse events. A modal dialog holds up the code
// that opens it, so an answer has to be armed before that action. A polling timer then delivers it
// from within the dialog's own event loop.
void KeepScreenshot(QWidget& widget, const char* name)
{
    std::filesystem::create_directories(VELLMOOR_SCREENSHOTS);
    widget.grab().save(QString::fromLatin1(VELLMOOR_SCREENSHOTS "/") + QString::fromLatin1(name));
}

void AnswerNextDialog(std::function<void(QWidget&)> answer)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setObjectName(QStringLiteral("answer-poll"));
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // A dialog is answered once it has been shown and has run its set-up.
        QWidget* dialog = QApplication::activeModalWidget();
        // "seen" holds what the previous tick found, so a dialog first visible at one tick is
        // answered at the next, about 10 ms later.
        if (dialog && dialog->isVisible() && poll->property("seen").toBool()) {
            // Stopped before the answer runs, since an answer that spins the event loop would
            // otherwise be called again. Deletion is deferred because this lambda belongs to the
            // timer's connection and still uses poll below.
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
        }
        poll->setProperty("seen", dialog && dialog->isVisible());
    });
    poll->start(10);
}

void AcceptNextReport(SeenReport& seen)
{
    // The answer runs later and writes through this reference, so seen must outlive the dialog.
    AnswerNextDialog([&seen](QWidget& dialog) {
        seen.title = dialog.windowTitle().toStdString();
        if (auto* report = qobject_cast<ReportDialog*>(&dialog)) {
            seen.text = report->Edit()->toPlainText().toStdString();
            report->OnOK();
        }
    });
}

PlayWindowTest::PlayWindowTest()
{
    InstallMessageSink(boxes);
    window = MakeShownWindow<MeleeMenu>();
    window->activateWindow();
    // A fatal ASSERT returns from its function and cannot be used in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Reports in their dialogs and boxes unless a test puts them on the map.
    Engine()._numbersOnly = false;
    FixWeekOfYear();
    SeedRandom(1813, false);
}

PlayWindowTest::~PlayWindowTest()
{
    // An answer never given must not wait for the next test's dialogs.
    for (QTimer* poll : QCoreApplication::instance()->findChildren<QTimer*>(QStringLiteral("answer-poll"))) {
        delete poll;
    }
    // The window is destroyed while the recording sink is still installed.
    window.reset();
    GameClock::SetSource({});
    InstallMessageSink(nullptr);
}

void PlayWindowTest::SetTurn(int side, int phase)
{
    Engine()._side = side;
    Engine()._phase = phase;
}

void PlayWindowTest::JaegerBesideTheLine(int phase)
{
    Engine()._rules |= OptionalRule::ManualDefensiveFire;
    SetTurn(0, phase);
    MoveTopUnit(Outposts, BesideTheLine);
}

void PlayWindowTest::MoveTopUnit(HexPos from, HexPos to)
{
    // Copied first, because TopOf returns a reference into the list that RemoveUnits changes.
    const UnitState unit = TopOf(from);
    // RemoveUnits counts from 1, unlike the 0-based indices of SelectUnits.
    const int top[] = {1};
    Engine().RemoveUnits(from.x, from.y, top, 1);
    Engine().PlaceUnit(unit, to.x, to.y, false);
    window->View().RedrawAll();
}

void PlayWindowTest::SelectUnits(HexPos hex, const std::vector<int>& indices)
{
    window->SelectHex(hex.x, hex.y);
    window->HexInfo().SetHexAndSelection(hex.x, hex.y, indices.data(), static_cast<int>(indices.size()));
}

void PlayWindowTest::RightClick(HexPos hex)
{
    MapView& view = window->View();
    view.ScrollToHex(hex.x, hex.y, true);
    const ViewPoint c = view.HexCentre(hex.x, hex.y);
    // Map to viewport coordinates, read after scrolling: a centre at 500 with the origin at 300
    // gives 200.
    const QPointF at(c.x - view.ScrollOriginX(), c.y - view.ScrollOriginY());
    QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.viewport()->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &release);
    ASSERT_EQ(view.ClickHex(), hex);
}

std::string PlayWindowTest::Status() const { return window->StatusBar().Text().toStdString(); }
