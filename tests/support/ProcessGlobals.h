// A guard that saves the process-wide state tests change and puts it back when it goes
// away; the test program wraps every test in one, so no test sees another's leftovers.
#pragma once

#include "Auxiliary.h"
#include "DataFileOpener.h"
#include "GameClock.h"
#include "Logging.h"
#include "MessageBox.h"
#include "ProfileStore.h"
#include "RandomGlobals.h"
#include "Startup.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ProcessGlobals {
public:
    // Called when a guard is made: saves the globals of one library above the support
    // library and answers the step that puts them back.
    using Saver = std::function<std::function<void()>()>;

    // Adds the saver of a library's globals to every guard made from now on; answers
    // true, so that a test header can register its library with an inline variable.
    static bool AddSaver(Saver saver)
    {
        Savers().push_back(std::move(saver));
        return true;
    }

    // Saves the log levels, cap and paths, the program name, the home folder, the second
    // side's name, the message sink, the profile store, the data files' server and the
    // seeds of both global generators, then runs every saver. Installs a fresh scripted
    // message sink and a fresh in-memory profile store, and reads data files from the
    // disk, for the time the guard lives.
    ProcessGlobals()
        : _loglevel(::_loglevel),
          _aiLoglevel(::_ai_loglevel),
          _logFileCap(LogFileCap()),
          _programName(ProgramName()),
          _home(_GameHomeDirectory),
          _secondSide(_secondSideName),
          _mtwSeed(_randomMTW.Seed()),
          _scSeed(_randomSC.Seed())
    {
        for (std::size_t k = 0; k < LogFiles.size(); ++k) {
            _logPaths[k] = LogFilePath(LogFiles[k]);
        }
        // The test gets a fresh scripted sink and a fresh in-memory profile, as a program
        // starts with, so that boxes and keys of one test never reach another.
        _sink = InstallMessageSink(nullptr);
        _profile = ProfileStore::InstallApplication(nullptr);
        _dataFileServer = InstallDataFileServer({});
        for (const Saver& saver : Savers()) {
            _restorers.push_back(saver());
        }
    }
    // Puts back what the savers saved (last saver first), then the support library's
    // globals, and the system clock in place of any test clock.
    ~ProcessGlobals()
    {
        for (auto restore = _restorers.rbegin(); restore != _restorers.rend(); ++restore) {
            (*restore)();
        }
        ::_loglevel = _loglevel;
        ::_ai_loglevel = _aiLoglevel;
        SetLogFileCap(_logFileCap);
        for (std::size_t k = 0; k < LogFiles.size(); ++k) {
            SetLogFilePath(LogFiles[k], _logPaths[k]);
        }
        SetModuleNameFromPath(_programName);
        _GameHomeDirectory = _home;
        _secondSideName = _secondSide;
        InstallMessageSink(_sink);
        ProfileStore::InstallApplication(_profile);
        InstallDataFileServer(std::move(_dataFileServer));
        _randomMTW.SetSeed(_mtwSeed);
        _randomSC.SetSeed(_scSeed);
        GameClock::SetSource({});
    }
    ProcessGlobals(const ProcessGlobals&) = delete;
    ProcessGlobals& operator=(const ProcessGlobals&) = delete;

private:
    static constexpr std::array<LogFile, 4> LogFiles = {LogFile::Error, LogFile::Engine, LogFile::AI, LogFile::Path};

    static std::vector<Saver>& Savers()
    {
        static std::vector<Saver> savers;
        return savers;
    }

    int _loglevel;
    int _aiLoglevel;
    std::uintmax_t _logFileCap;
    std::array<std::string, 4> _logPaths;
    std::string _programName;
    std::string _home;
    std::string _secondSide;
    std::shared_ptr<MessageSink> _sink;
    std::shared_ptr<ProfileStore> _profile;
    DataFileServer _dataFileServer;
    int _mtwSeed;
    int _scSeed;
    std::vector<std::function<void()>> _restorers;
};
