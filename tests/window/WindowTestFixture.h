// A fixture for window tests: the Qt application, a scripted message sink and scripted
// file dialogs, all put back when the test ends.
#pragma once

#include "FileDialogService.h"
#include "MessageBox.h"
#include "ScriptedFileDialogService.h"

#include <gtest/gtest.h>

#include <memory>

class WindowTest : public testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    ScriptedMessageSink& Boxes() { return *_boxes; }
    ScriptedFileDialogService& FileDialogs() { return *_fileDialogs; }

private:
    std::shared_ptr<ScriptedMessageSink> _boxes;
    std::shared_ptr<ScriptedFileDialogService> _fileDialogs;
    std::shared_ptr<MessageSink> _previousSink;
    std::shared_ptr<FileDialogService> _previousDialogs;
};
