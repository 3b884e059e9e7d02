// The black curtain that hides the desktop behind the introduction: a maximised dialog
// that draws nothing but black.
#pragma once

#include <QDialog>

class XCCurtain : public QDialog {
    Q_OBJECT
public:
    explicit XCCurtain(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool _initialised = false;
};
