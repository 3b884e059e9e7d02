// The process-wide values of the program before its main window.
#include "StartValues.h"

const std::string _DataDirectory = "Data";
const std::string _ManualsDirectory = "Manuals";
const std::string _MapsDirectory = "Maps";
const std::string _OOBsDirectory = "OOBs";
const std::string _SavesDirectory = "Saves";
const std::string _ScenariosDirectory = "Scenarios";
const std::string _ScreensDirectory = "Screens";
std::string _Game;
bool _HeightsInFeet = true;
bool _showStartedManual = false;
int _battleResult = -1;
int _pbemCampaignState = 0;
