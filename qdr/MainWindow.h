// The top of the main window's chain, the one that is made: the map view's
// mouse handlers and the help commands.
#pragma once

#include "FileMenu.h"

#include <string>

class MainWindow : public FileMenu {
    Q_OBJECT
public:
    MainWindow(const char* startFile, MultiPlayerMode startMode, bool startIsBattle, bool campaign, int campaignSide,
               QWidget* parent = nullptr);
    ~MainWindow() override;
};
