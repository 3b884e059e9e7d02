// The File menu's layer of the main window.
#include "FileMenu.h"

FileMenu::FileMenu(const char* startFile, MultiPlayerMode startMode, bool startIsBattle, bool campaign,
                   int campaignSide, QWidget* parent)
    : DisplayMenu(campaign, campaignSide, parent),
      _startFile(startFile ? startFile : ""),
      _startMode(startMode),
      _startIsBattle(startIsBattle)
{
}

FileMenu::~FileMenu() = default;
