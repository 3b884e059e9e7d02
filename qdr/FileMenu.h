// The File menu's layer of the main window: New, Open, Save and Save As by
// mode, the opening of scenarios and saved battles, and the start-up action.
#pragma once

#include "DisplayMenu.h"

#include <string>

class FileMenu : public DisplayMenu {
    Q_OBJECT
public:
    FileMenu(const char* startFile, MultiPlayerMode startMode, bool startIsBattle, bool campaign, int campaignSide,
             QWidget* parent = nullptr);
    ~FileMenu() override;

protected:
    // The values of the command line, for the start-up action.
    std::string _startFile;
    MultiPlayerMode _startMode;
    bool _startIsBattle;
};
