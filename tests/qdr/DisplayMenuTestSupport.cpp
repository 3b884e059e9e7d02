// The View menu tests' shared help.
#include "DisplayMenuTestSupport.h"

#include <filesystem>

// Builds the path of a test picture and saves the map view there; pending window events are
// processed before the picture is taken.
std::string ScreenshotPath(const std::string& name)
{
    std::filesystem::create_directories(VELLMOOR_SCREENSHOTS);
    return std::string(VELLMOOR_SCREENSHOTS "/display-") + name + ".png";
}

void DisplayMenuTest::KeepScreenshot(const std::string& name) const
{
    ProcessWindowEvents();
    window->View().grab().save(QString::fromStdString(ScreenshotPath(name)));
}
