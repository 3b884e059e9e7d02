// The scripted boxes and file dialogs of the window tests.
#include "WindowTestFixture.h"

#include "WindowTestApplication.h"

WindowTest::WindowTest()
    : _boxes(std::make_shared<ScriptedMessageSink>()), _fileDialogs(std::make_shared<ScriptedFileDialogService>())
{
    WindowTestApplication();
    _previousSink = InstallMessageSink(_boxes);
    _previousDialogs = InstallFileDialogService(_fileDialogs);
}

WindowTest::~WindowTest()
{
    InstallMessageSink(_previousSink);
    InstallFileDialogService(_previousDialogs);
}
