// What the View menu's tests share: the window on the bundled battle, a way to work
// a modal dialog the command under test opens, and the folder of the screenshots.
#pragma once

#include "CompoundItem.h"
#include "DisplayMenu.h"
#include "MapStatus.h"
#include "OrgDialog.h"
#include "ScriptedMessageSink.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

// Runs work on the first modal dialog that opens while trigger runs; false when none
// opened.
template <typename Dialog> bool WorkModal(const std::function<void()>& trigger, std::function<void(Dialog&)> work)
{
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            opened = true;
            work(*dialog);
        }
    });
    poll.start();
    trigger();
    poll.stop();
    return opened;
}

// The file of a screenshot kept as a test artefact; its folder is made.
std::string ScreenshotPath(const std::string& name);

class DisplayMenuTest : public ::testing::Test {
protected:
    DisplayMenuTest() : sink(std::make_shared<ScriptedMessageSink>())
    {
        InstallMessageSink(sink);
        window = MakeShownWindow<DisplayMenu>();
    }
    ~DisplayMenuTest() override
    {
        window.reset();
        InstallMessageSink(nullptr);
    }

    void Run(unsigned id) { window->Commands().Run(id); }
    bool Checked(unsigned id) const { return window->Commands().Action(id)->isChecked(); }
    QString Status() const { return window->StatusBar().Text(); }
    std::string LastBoxText() const { return sink->Shown().empty() ? std::string() : sink->Shown().back().text; }
    std::string LastBoxCaption() const { return sink->Shown().empty() ? std::string() : sink->Shown().back().caption; }
    // Saves the map view's picture as a test artefact.
    void KeepScreenshot(const std::string& name) const;

    GameHomeGuard home;
    std::shared_ptr<ScriptedMessageSink> sink;
    std::unique_ptr<DisplayMenu> window;
};
