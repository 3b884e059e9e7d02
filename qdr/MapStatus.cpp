// The main window's status bar.
#include "MapStatus.h"

#include <QPainter>

class MapStatus::TextPane : public QLabel {
public:
    explicit TextPane(MapStatus& bar) : _bar(bar) { setObjectName("StatusText"); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        const int cell = IndicatorCell(_bar._indicator);
        if (cell < 0 || _bar._atlas.isNull()) {
            return;
        }
        const int m = height() / 2;
        const QRect target(width() - IndicatorSize, m - IndicatorSize / 2, IndicatorSize, IndicatorSize);
        const QRect source(IndicatorSize * (cell % 12), IndicatorSize * (cell / 12), IndicatorSize, IndicatorSize);
        QImage picture = _bar._atlas.copy(source).convertToFormat(QImage::Format_ARGB32);
        const QRgb key = picture.pixel(0, 0);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == key) {
                    picture.setPixel(x, y, qRgba(0, 0, 0, 0));
                }
            }
        }
        QPainter p(this);
        p.drawImage(target, picture);
    }

private:
    MapStatus& _bar;
};

MapStatus::MapStatus(QWidget* parent) : QStatusBar(parent), _text(new TextPane(*this)), _coordinates(new QLabel)
{
    setObjectName("MapStatus");
    setSizeGripEnabled(false);
    _coordinates->setObjectName("StatusCoordinates");
    _coordinates->setFixedWidth(CoordinatesWidth);
    // A long status text is cut at the pane's end: it never keeps the window from
    // narrowing.
    _text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(_text, 1);
    addPermanentWidget(_coordinates);
    // The command prompts of the menus and buttons go into pane 0, and "Ready"
    // after them.
    // A refusal keeps the pane through the prompt of the button under the pointer when
    // the menu that ran the command closes, and stands in for "Ready" afterwards.
    connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) {
        if (!message.isEmpty()) {
            if (!_promptHeld) {
                _text->setText(message);
            }
            return;
        }
        _promptHeld = false;
        _text->setText(_refusal.isEmpty() ? QStringLiteral("Ready") : _refusal);
    });
}

void MapStatus::SetIndicator(int state)
{
    _indicator = state;
    _text->update();
}

void MapStatus::ShowCoordinates(int x, int y)
{
    _coordinates->setText(QStringLiteral("(%1, %2)").arg(x).arg(y));
    _coordinates->repaint();
}

void MapStatus::SetText(const QString& text)
{
    _refusal.clear();
    _promptHeld = false;
    _text->setText(text);
}

void MapStatus::ShowRefusal(const QString& text)
{
    _refusal = text;
    _promptHeld = true;
    _text->setText(text);
}

QString MapStatus::Text() const { return _text->text(); }

QString MapStatus::CoordinatesText() const { return _coordinates->text(); }

int MapStatus::IndicatorCell(int state)
{
    switch (state) {
    case LocalControl: return 90;
    case LocalExpired: return 91;
    case RemoteExpired: return 93;
    case RemoteControl: return 92;
    default: return -1;
    }
}
