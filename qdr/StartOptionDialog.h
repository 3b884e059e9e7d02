// What the dialogs asked when a scenario opens share: an OK button and no Cancel
// (closing them answers as OK does), a "Rules..." button that edits the dialog's own
// optional-rule mask, a Help button, and the advantage slider between the two sides.
#pragma once

#include <QDialog>

class QAbstractButton;
class QBoxLayout;
class QSlider;

class StartOptionDialog : public QDialog {
    Q_OBJECT
public:
    // The rule mask chosen, from option "rules" at first.
    int Rules() const { return _rules; }
    QAbstractButton* Button(int id) const;
    QSlider* Slider() const { return _slider; }

protected:
    StartOptionDialog(const char* name, const char* caption, QWidget* parent);

    // The buttons row last in layout: OK, "Rules..." (rulesId) and Help, which opens the
    // user manual at destination.
    void AddButtons(QBoxLayout& layout, int rulesId, const char* destination);
    // The slider (0 to 200, ticks every 10, at 100) with "French" at its left end and the
    // second side's name (label labelId) at its right.
    void AddAdvantageSlider(QBoxLayout& layout, int sliderId, int labelId);
    // +100 at the "French" end, -100 at the other.
    int Advantage() const;
    // Escape answers as OK.
    void reject() override { accept(); }

private:
    void OnRules();

    int _rules;
    QSlider* _slider = nullptr;
};
