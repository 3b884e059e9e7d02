// A test fixture with its own game home: start-up values set for it, the clock pinned
// to 2024-03-05 14:07:09 local time, the program called "vellmoor" and a scripted
// message sink installed. The guard around every test puts all of it back afterwards
// (without starting up again in the program's home, which would empty its logs).
#pragma once

#include "GameClock.h"
#include "Logging.h"
#include "MessageBox.h"
#include "Startup.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

class LoggedHome : public testing::Test {
protected:
    void SetUp() override
    {
        InitStartupValues(home.Path().string());
        SetModuleNameFromPath("/usr/games/vellmoor");
        GameClock::SetSource([] { return PinnedTime(); });
        InstallMessageSink(sink);
        _loglevel = 0;
    }

    static GameClock::TimePoint PinnedTime()
    {
        std::tm local{};
        local.tm_year = 2024 - 1900;
        local.tm_mon = 2;
        local.tm_mday = 5;
        local.tm_hour = 14;
        local.tm_min = 7;
        local.tm_sec = 9;
        local.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&local));
    }

    static std::string Contents(LogFile file) { return TempHome::ReadFile(LogFilePath(file)); }

    static std::vector<std::string> Lines(LogFile file)
    {
        std::istringstream in(Contents(file));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    TempHome home;
    std::shared_ptr<ScriptedMessageSink> sink = std::make_shared<ScriptedMessageSink>();
};
