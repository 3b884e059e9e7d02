// The curtain dialog.
#include "XCCurtain.h"

// OnInitDialog adds the maximised flag to the window state and keeps the flags already set.
XCCurtain::XCCurtain(QWidget* parent) : IntroDialog(parent) {}

void XCCurtain::OnInitDialog() { setWindowState(windowState() | Qt::WindowMaximized); }
