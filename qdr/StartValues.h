// The process-wide values of the program that exist before its main window: the
// folder names of the game's home, the game's title, the height unit, the
// start-up manual switch and the two results handed to the launcher at exit.
#pragma once

#include <string>

extern const std::string _DataDirectory;
extern const std::string _ManualsDirectory;
extern const std::string _MapsDirectory;
extern const std::string _OOBsDirectory;
extern const std::string _SavesDirectory;
extern const std::string _ScenariosDirectory;
extern const std::string _ScreensDirectory;
// Empty until start-up, then "Vellmoor".
extern std::string _Game;
// True until start-up: heights are shown in metres from then on.
extern bool _HeightsInFeet;
// Switch s: open "Started.pdf" once the main window stands.
extern bool _showStartedManual;
// -1 none, else 0 major defeat .. 4 major victory, from the first side's point
// of view.
extern int _battleResult;
// 1 a play-by-e-mail campaign battle was started, 2 its turn file is written,
// else 0.
extern int _pbemCampaignState;
