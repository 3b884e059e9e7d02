// Moving and growing a window's controls as the window is resized: each control moves
// and grows by its own percentages of the change from the window's first size.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class DynamicLayout {
public:
    // Percentages of the host's change in width and height.
    struct Settings {
        int moveX = 0; // of the width change, added to the left edge
        int moveY = 0; // of the height change, added to the top edge
        int sizeX = 0; // of the width change, added to the width
        int sizeY = 0; // of the height change, added to the height
        bool operator==(const Settings&) const = default;
    };

    // The host's size now is the size the changes are measured from.
    explicit DynamicLayout(QWidget* host);

    // The control's geometry now is where it sits at the first size.
    void Add(QWidget* control, const Settings& settings);
    // Places every control for the host's current size.
    void Adjust();
    // The settings of control, null when it is not in the layout.
    const Settings* SettingsOf(const QWidget* control) const;
    QSize BaseSize() const { return _baseSize; }

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect original;
        Settings settings;
    };

    QWidget* _host;
    QSize _baseSize;
    std::vector<Entry> _entries;
};
