// The dialog that sets the battle's advantage with a slider: its left end gives
// the first side 100, its centre 0 and its right end the second side 100.
#pragma once

#include <QDialog>

#include <string>

class QSlider;

class AdvantageDialog : public QDialog {
    Q_OBJECT
public:
    AdvantageDialog(int value, const std::string& secondSideName, QWidget* parent);

    // The value the slider stands for.
    int Value() const;
    QSlider* Slider() const { return _slider; }

    static int SliderPosition(int value) { return 100 - value; }
    static int ValueAt(int position) { return 100 - position; }

private:
    QSlider* _slider;
};
