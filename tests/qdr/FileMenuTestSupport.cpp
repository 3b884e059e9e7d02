// The File menu tests' shared set-up.
#include "FileMenuTestSupport.h"

#include "PhaseDialog.h"

#include "Auxiliary.h"
#include "MessageBox.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

FileMenuHome::FileMenuHome()
    : _savedHome(_GameHomeDirectory),
      _savedFolder(fs::current_path().string()),
      _dialogs(std::make_shared<ScriptedFileDialogService>()),
      _boxes(std::make_shared<ScriptedMessageSink>())
{
    WindowTestApplication();
    // The build's home is shared: its large picture folders are linked, the battle's
    // small data files copied (the engine keeps names from files inside the home, links
    // included), and the two folders a File menu writes are the test's own.
    for (const fs::directory_entry& entry : fs::directory_iterator(GameHome())) {
        const std::string name = entry.path().filename().string();
        if (name == "Saves" || name == "Logs") {
            continue;
        }
        if (name == "Map" || name == "Info" || name == "Screens") {
            fs::create_directory_symlink(entry.path(), _home.Path() / name);
        } else {
            fs::copy(entry.path(), _home.Path() / name, fs::copy_options::recursive);
        }
    }
    fs::create_directories(_home.Path() / "Saves");
    _GameHomeDirectory = _home.Path().string();
    fs::current_path(_home.Path());
    _savedDialogs = InstallFileDialogService(_dialogs);
    _savedBoxes = InstallMessageSink(_boxes);
}

FileMenuHome::~FileMenuHome()
{
    InstallMessageSink(_savedBoxes);
    InstallFileDialogService(_savedDialogs);
    fs::current_path(_savedFolder);
    _GameHomeDirectory = _savedHome;
}

std::vector<std::string> FileMenuHome::BoxTexts() const
{
    std::vector<std::string> texts;
    for (const ShownBox& box : _boxes->Shown()) {
        texts.push_back(box.text);
    }
    return texts;
}

std::unique_ptr<FileMenuProbe> MakeFileWindow(const char* startFile, MultiPlayerMode startMode, bool startIsBattle,
                                              bool campaign, int campaignSide)
{
    WindowTestApplication();
    _firstPaint = false;
    auto window = std::make_unique<FileMenuProbe>(startFile, startMode, startIsBattle, campaign, campaignSide);
    window->Create();
    window->resize(1000, 700);
    window->show();
    ProcessWindowEvents();
    return window;
}

DialogAnswers::DialogAnswers() : _timer(new QTimer)
{
    _timer->setInterval(5);
    QObject::connect(_timer, &QTimer::timeout, [this] { Poll(); });
    _timer->start();
}

DialogAnswers::~DialogAnswers() { delete _timer; }

void DialogAnswers::Queue(const char* name, std::function<void(QDialog&)> action)
{
    _queue.push_back({name, std::move(action)});
}

void DialogAnswers::Poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) {
        _idleTicks = 0;
        return;
    }
    const std::string name = dialog->objectName().toStdString();
    // Every battle opened shows the phase banner: it is acknowledged and not noted.
    if (name == "BlankDialog" && qobject_cast<PhaseDialog*>(dialog) != nullptr) {
        dialog->accept();
        return;
    }
    const auto queued =
        std::find_if(_queue.begin(), _queue.end(), [&](const Answer& answer) { return answer.name == name; });
    if (queued == _queue.end()) {
        // A dialog nobody expected is closed after a while, so that no test hangs.
        if (++_idleTicks > 200) {
            _idleTicks = 0;
            _answered.push_back("unexpected " + name);
            dialog->done(QDialog::Rejected);
        }
        return;
    }
    _idleTicks = 0;
    const Answer answer = *queued;
    _queue.erase(queued);
    _answered.push_back(name);
    answer.action(*dialog);
}

void ClickControl(QDialog& dialog, int id)
{
    auto* button = dialog.findChild<QAbstractButton*>(QString::number(id));
    if (button == nullptr) {
        return;
    }
    // A radio or check box takes clicks on its mark and text only, at its left.
    const QPoint where = button->isCheckable() ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, where);
}
