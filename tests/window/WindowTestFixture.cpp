// The scripted boxes and file dialogs of the window tests.
#include "WindowTestFixture.h"

#include "TestApplication.h"

WindowTest::WindowTest()
    : _boxes(std::make_shared<ScriptedMessageSink>()), _fileDialogs(std::make_shared<ScriptedFileDialogService>())
{
    TestApplication();
    _previousSink = InstallMessageSink(_boxes);
    _previousDialogs = InstallFileDialogService(_fileDialogs);
}

WindowTest::~WindowTest()
{
    InstallMessageSink(_previousSink);
    InstallFileDialogService(_previousDialogs);
}
