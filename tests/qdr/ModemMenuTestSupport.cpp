// The multi-player layer's test helpers.
#include "ModemMenuTestSupport.h"

#include "Auxiliary.h"
#include "MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <unistd.h>
#include <filesystem>
#include <sstream>

// Text snapshots of the engine let a test compare a battle or a hex before and after a step.
// DialogScript answers modal dialogs from a timer, which goes on firing inside the dialog's own
// event loop while the call that opened it is still blocked. ModemTest swaps the message sink and
// file dialog service for scripted ones in SetUp and gives the earlier ones back in TearDown.
std::string ModemWindow::BattleText()
{
    std::ostringstream out;
    Engine().WriteBattle(out);
    return out.str();
}

std::string ModemWindow::HexText(int x, int y)
{
    std::ostringstream out;
    Engine().WriteHexState(out, HexPos(x, y));
    return out.str();
}

DialogScript::DialogScript()
{
    _timer.setInterval(5);
    QObject::connect(&_timer, &QTimer::timeout, [this] { Poll(); });
    _timer.start();
}

DialogScript::~DialogScript() { _timer.stop(); }

void DialogScript::ThenType(const char* edit, const std::string& text)
{
    // The name is copied into a string because the answer runs later, when the caller's pointer
    // may no longer be valid.
    const std::string name = edit ? edit : "";
    Then([name, text](QDialog& dialog) {
        if (!name.empty())
            if (auto* line = dialog.findChild<QLineEdit*>(QString::fromStdString(name)))
                line->setText(QString::fromStdString(text));
        dialog.accept();
    });
}

void DialogScript::ThenCancel()
{
    Then([](QDialog& dialog) { dialog.reject(); });
}

void DialogScript::Poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || _answers.empty())
        return;
    // The answer leaves the queue before it runs. If it runs the event loop itself, the timer may
    // call Poll again, which must then find the next answer and not this one.
    Answer answer = std::move(_answers.front());
    _answers.pop_front();
    _answered = dialog;
    answer(*dialog);
}

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The time is looked at only after done has said no, so a condition that already holds
        // returns true without running an event.
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents();
    }
    return true;
}

HexPos HexOfSide(Control& engine, int side)
{
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            if (engine.HexUnits(x, y).Count() > 0 && engine.SideOfHex(x, y) == side)
                return HexPos(x, y);
    return HexPos(-1, -1);
}

void ModemTest::SetUp()
{
    _boxes = std::make_shared<ScriptedMessageSink>();
    _earlierSink = InstallMessageSink(_boxes);
    _files = std::make_shared<ScriptedFileDialogService>();
    _earlierFiles = InstallFileDialogService(_files);
}

void ModemTest::TearDown()
{
    // An empty factory removes any that a test installed, so that the next test starts without a
    // transport.
    ModemMenu::SetTransportFactory({});
    InstallMessageSink(_earlierSink);
    InstallFileDialogService(_earlierFiles);
}

bool ModemTest::BoxShown(const std::string& text, const char* caption) const
{
    for (const ShownBox& box : _boxes->Shown())
        if (box.text == text && (!caption || box.caption == caption))
            return true;
    return false;
}

std::string ModemTest::SavePath(const char* name) const
{
    const std::filesystem::path saves = std::filesystem::path(_GameHomeDirectory) / "Saves";
    std::filesystem::create_directories(saves);
    // The process number goes in front: process 812 and "fire.btr" give "812fire.btr".
    return (saves / (std::to_string(::getpid()) + name)).string();
}

SeparateHome::SeparateHome()
{
    for (const char* folder : {"Data", "Maps", "OOBs", "Scenarios"})
        std::filesystem::copy(std::filesystem::path(GameHome()) / folder, _home.Path() / folder,
                              std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(_home.Path() / "Saves");
}

void SeparateHome::Use() const
{
    _GameHomeDirectory = _home.Path().string();
    std::filesystem::current_path(_home.Path());
}
