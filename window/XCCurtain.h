// The black curtain that hides the desktop behind the introduction: a maximised dialog
// that draws nothing but black.
#pragma once

#include "IntroDialog.h"

class XCCurtain : public IntroDialog {
    Q_OBJECT
public:
    explicit XCCurtain(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
};
