// The top of the main window's chain.
#include "MainWindow.h"

MainWindow::MainWindow(const char* startFile, MultiPlayerMode startMode, bool startIsBattle, bool campaign,
                       int campaignSide, QWidget* parent)
    : FileMenu(startFile, startMode, startIsBattle, campaign, campaignSide, parent)
{
}

MainWindow::~MainWindow() = default;
