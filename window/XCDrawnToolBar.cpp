// The drawn toolbar: buttons that copy their strip cell, and the sizes that follow from
// the strip.
#include "XCDrawnToolBar.h"

#include "DibImage.h"
#include "XCDib.h"

#include <QPaintEvent>
#include <QPainter>

// Draws toolbar buttons from one strip image with two rows of cells, the upper for the normal look
// and the lower for pressed or checked. SetButtons rebuilds the widgets from a list of ids,
// numbers the pictures from left to right and derives the button size from the strip. Each
// StripButton reads the strip and that size from its bar whenever it paints, so the bar's members
// must outlive the buttons. A click is passed on as the bar's ButtonClicked signal with the id.
class XCDrawnToolBar::StripButton : public QToolButton {
public:
    StripButton(const XCDrawnToolBar& bar, int imageIndex, QWidget* parent)
        : QToolButton(parent), _bar(bar), _imageIndex(imageIndex)
    {
        setAutoRaise(false);
        // A click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
    }

    int ImageIndex() const { return _imageIndex; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const int row = isChecked() || isDown() ? 1 : 0;
        const QImage* strip = _bar._stripDC.Bitmap();
        if (strip == nullptr || strip->isNull())
            return;
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The cell's top-left corner at the button's own size.
        painter.drawImage(QPoint(0, 0), *strip,
                          QRect(_bar._buttonWidth * _imageIndex, row * _bar._buttonHeight, width(), height()));
    }

private:
    const XCDrawnToolBar& _bar;
    int _imageIndex;
};

namespace {

QImage StripOfFile(const char* stripFile) { return DibToImage(XCDib(stripFile)); }

} // namespace

XCDrawnToolBar::XCDrawnToolBar(const char* stripFile, const ColourMap* colourMap, QWidget* parent)
    : XCDrawnToolBar(StripOfFile(stripFile), colourMap, parent)
{
}

// The strip becomes RGB32 so that ApplyColourMap can read and write its rows as QRgb values.
XCDrawnToolBar::XCDrawnToolBar(const QImage& strip, const ColourMap* colourMap, QWidget* parent)
    : QToolBar(parent), _strip(strip.convertToFormat(QImage::Format_RGB32))
{
    if (colourMap != nullptr)
        ApplyColourMap(*colourMap);
    _stripDC.SelectBitmap(&_strip);
    setMovable(false);
}

XCDrawnToolBar::~XCDrawnToolBar()
{
    // The buttons refer to this bar's members, so they are deleted here; the QWidget destructor
    // would delete them only after those members are gone.
    ClearButtons();
    _stripDC.RestoreBitmap();
}

void XCDrawnToolBar::ApplyColourMap(const ColourMap& colourMap)
{
    const QPalette& colours = palette();
    // The order matters: map entry 0 turns into the Button colour, entry 1 into Light and entry 2
    // into Dark.
    const std::array<QRgb, 3> systemColours = {colours.color(QPalette::Button).rgb(),
                                               colours.color(QPalette::Light).rgb(),
                                               colours.color(QPalette::Dark).rgb()};
    for (int y = 0; y < _strip.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(_strip.scanLine(y));
        for (int x = 0; x < _strip.width(); ++x)
            for (std::size_t i = 0; i < colourMap.size(); ++i)
                if ((pixels[x] & 0xFFFFFFu) == (colourMap[i] & 0xFFFFFFu)) {
                    pixels[x] = systemColours[i];
                    // Without this, a pixel just replaced could match a later map entry and be
                    // changed a second time.
                    break;
                }
    }
}

void XCDrawnToolBar::ClearButtons()
{
    // Deleting the action of an added widget deletes the widget.
    for (QAction* action : actions()) {
        // The loop runs over the list that actions() returned by value, so removing an action does
        // not disturb it.
        removeAction(action);
        delete action;
    }
    // The map's pointers refer to deleted buttons by now.
    _buttons.clear();
}

bool XCDrawnToolBar::SetButtons(const unsigned* ids, int count)
{
    // Refused before anything is cleared, so the existing buttons stay. A null list with count 0
    // is accepted and empties the bar.
    if (count < 0 || (ids == nullptr && count > 0))
        return false;
    ClearButtons();
    int pictures = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned id = ids[i];
        if (id == 0) {
            // Takes its space and paints nothing.
            auto* gap = new QWidget(this);
            gap->setFixedWidth(SeparatorWidth);
            addWidget(gap);
            continue;
        }
        // Only real buttons use up a picture: ids 10, 0, 11 get picture 0, a gap and picture 1.
        auto* button = new StripButton(*this, pictures++, this);
        connect(button, &QToolButton::clicked, this, [this, id] { emit ButtonClicked(id); });
        addWidget(button);
        _buttons[id] = button;
    }
    // A strip of 96 by 30 with 4 pictures gives cells of 24 by 15. With no pictures the old size
    // is kept and there is no division by zero.
    if (pictures > 0) {
        _buttonWidth = _strip.width() / pictures;
        _buttonHeight = _strip.height() / 2;
    }
    setIconSize(QSize(_buttonWidth - 7, _buttonHeight - 6));
    // The size depends on the number of pictures, so it can be set only after the whole list has
    // been read.
    for (auto& [id, button] : _buttons)
        button->setFixedSize(_buttonWidth, _buttonHeight);
    return true;
}

QToolButton* XCDrawnToolBar::Button(unsigned id) const
{
    const auto found = _buttons.find(id);
    return found == _buttons.end() ? nullptr : found->second;
}

int XCDrawnToolBar::ImageIndex(unsigned id) const
{
    const auto found = _buttons.find(id);
    // A separator is not in the map, so id 0 gives -1 like any unknown id.
    return found == _buttons.end() ? -1 : found->second->ImageIndex();
}
