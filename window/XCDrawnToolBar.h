// A toolbar whose buttons are painted from one bitmap strip: n cells side by side in two
// rows, the top row for a button in its normal state and the bottom row for a checked or
// pressed one. The strip's pictures carry the whole look: no frame, no disabled look, no
// hot-tracking.
#pragma once

#include "XCMemoryDC.h"

#include <QImage>
#include <QToolBar>
#include <QToolButton>

#include <array>
#include <map>
#include <vector>

class XCDrawnToolBar : public QToolBar {
    Q_OBJECT

public:
    // The three strip colours that become the button face, highlight and shadow colours.
    using ColourMap = std::array<QRgb, 3>;
    // The width a separator takes.
    static constexpr int SeparatorWidth = 8;

    // The strip from a BMP file (the DIB's boxes when it cannot be read; the strip is then
    // empty), its colours mapped when a colour map is given.
    XCDrawnToolBar(const char* stripFile, const ColourMap* colourMap, QWidget* parent = nullptr);
    XCDrawnToolBar(const QImage& strip, const ColourMap* colourMap, QWidget* parent = nullptr);
    ~XCDrawnToolBar() override;

    // Replaces the buttons (id 0 makes a separator); picture i belongs to the i-th
    // non-separator button. The button size becomes the strip's width / the number of
    // buttons by its height / 2, the image size 7 by 6 pixels less; a list without
    // buttons keeps the sizes. False for a list the toolbar cannot take (no ids, a
    // negative count).
    bool SetButtons(const unsigned* ids, int count);

    QSize ButtonSize() const { return {_buttonWidth, _buttonHeight}; }
    QSize ImageSize() const { return iconSize(); }
    // The button of an id; null for none.
    QToolButton* Button(unsigned id) const;
    // The picture number of the button of an id; -1 for none.
    int ImageIndex(unsigned id) const;
    const QImage& Strip() const { return _strip; }

signals:
    void ButtonClicked(unsigned id);

private:
    class StripButton;

    void ApplyColourMap(const ColourMap& colourMap);
    void ClearButtons();

    QImage _strip;
    int _buttonWidth = 1;
    int _buttonHeight = 1;
    XCMemoryDC _stripDC;
    std::map<unsigned, StripButton*> _buttons;
};
