// vellmoor-snapshot: renders a battle's map to a picture through the map view's own snapshot
// path, without a window, for people who make battles:
//   vellmoor-snapshot [--view N] [--season S] [--outlines] [--no-units] [--width W] SCENARIO PICTURE
// run in the game's home folder. SCENARIO is a file in "Scenarios" (or "Saves" with --saved);
// PICTURE's extension (.bmp, .png, .jpg) chooses its kind. N is the view, 0 "2D Extreme
// Zoom-Out" to 4 "3D Normal" (default 2, "2D Normal"); S the season, 0 none, 1 Snow, 2 Frozen,
// 3 Autumn (default: the battle's own). The forces are drawn as the player sees them at the
// battle's start; --no-units draws the ground alone. --width scales the finished picture to W
// pixels wide.
#include "BattleView.h"
#include "Control.h"
#include "DataFileOpener.h"
#include "Draw.h"
#include "Startup.h"
#include "ToolCommandLine.h"

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const ToolDescription Tool{
    "vellmoor-snapshot",
    "usage: vellmoor-snapshot [--view 0-4] [--season 0-3] [--outlines] [--no-units] [--width W] [--saved] SCENARIO "
    "PICTURE\n"
    "  renders the map of SCENARIO (a file of \"Scenarios\", or of \"Saves\" with --saved) to PICTURE\n"
    "  (.bmp, .png or .jpg); run it in the game's home folder\n"
    "  --view N     0 \"2D Extreme Zoom-Out\" to 4 \"3D Normal\" (default 2, \"2D Normal\")\n"
    "  --season S   0 none, 1 Snow, 2 Frozen, 3 Autumn (default: the battle's own)\n"
    "  --outlines   draws the hex outlines\n"
    "  --no-units   draws the ground alone, without the forces\n"
    "  --width W    scales the finished picture to W pixels wide (16 to 100000)\n"
    "  --help       shows this text; --version shows the version\n"
    "\nexit codes: 0 done, 1 a file was refused or not written, 2 a wrong command line\n"};

struct Request {
    int view = 2;
    int season = -1;
    int width = 0;
    bool outlines = false;
    bool saved = false;
    bool units = true;
    std::string scenario;
    std::string picture;
};

bool ReadNumber(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool Parse(int argc, char** argv, Request& request)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--view" && hasValue) {
            if (!ReadNumber(argv[++i], 0, 4, request.view))
                return false;
        } else if (arg == "--season" && hasValue) {
            if (!ReadNumber(argv[++i], 0, 3, request.season))
                return false;
        } else if (arg == "--width" && hasValue) {
            if (!ReadNumber(argv[++i], 16, 100000, request.width))
                return false;
        } else if (arg == "--outlines") {
            request.outlines = true;
        } else if (arg == "--no-units") {
            request.units = false;
        } else if (arg == "--saved") {
            request.saved = true;
        } else if (arg.starts_with('-')) {
            return false;
        } else if (request.scenario.empty()) {
            request.scenario = arg;
        } else if (request.picture.empty()) {
            request.picture = arg;
        } else {
            return false;
        }
    }
    return !request.scenario.empty() && !request.picture.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, Tool, std::cout))
        return *answered;
    Request request;
    if (!Parse(argc, argv, request))
        return WrongCommandLine(Tool, "the command line is not understood", std::cerr);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InitStartupValues(std::filesystem::current_path().string());
    const std::string path = std::string(request.saved ? "Saves/" : "Scenarios/") + request.scenario;
    std::string error;
    // Only a regular file is read: a folder or a FIFO named as the scenario is refused at once.
    const std::unique_ptr<std::istream> in =
        OpenDataFile(path, request.saved ? "saved battle" : "scenario file", error);
    if (!in)
        return RefusedFile(Tool, error, std::cerr);
    Control battle;
    if (!battle.ReadScenario(*in, path))
        return RefusedFile(Tool, battle.ReadError().Text(), std::cerr);
    if (request.season >= 0) {
        battle._season = request.season;
    }
    // The ground alone is the terrain view of the battle; with its forces, the game's view.
    std::unique_ptr<MapDraw> view;
    if (request.units) {
        view = std::make_unique<Draw>(battle);
    } else {
        view = std::make_unique<BattleView>(battle);
    }
    view->Reset();
    if (request.outlines) {
        view->ToggleOutlines();
    }
    view->SetZoomLevel(request.view, 0, 0);
    try {
        view->SaveSnapshot(request.picture.c_str());
    } catch (const std::runtime_error& error) {
        return RefusedFile(Tool, error.what(), std::cerr);
    }
    if (request.width > 0) {
        QImage picture(QString::fromStdString(request.picture));
        if (picture.isNull() || !picture.scaledToWidth(request.width, Qt::SmoothTransformation)
                                     .save(QString::fromStdString(request.picture))) {
            return RefusedFile(Tool, "cannot scale " + request.picture, std::cerr);
        }
    }
    return ToolSuccess;
}
