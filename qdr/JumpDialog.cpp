// The jump-map dialog.
#include "JumpDialog.h"

#include "Draw.h"
#include "Map.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// Keeps a small picture of the whole map in an image and turns a click on it into map pixels.
// OnInitDialog sizes the window, draws the image and starts the timer; each tick redraws the image
// and asks for a repaint, while paintEvent merely copies it.
constexpr int RedrawMilliseconds = 1000;

// Small maps get a smaller picture, by their width and height.
QSize ShrunkForSmallMap(QSize size, int columns, int rows)
{
    const bool tall = rows > 71;
    if (columns > 95 || tall) {
        return size;
    }
    // A 60 x 40 map gets half the size, an 80 x 40 map three quarters.
    if (columns <= 63 && rows < 48) {
        return size / 2;
    }
    return {size.width() * 3 / 4, size.height() * 3 / 4};
}

} // namespace

JumpDialog::JumpDialog(const char* templateName, QWidget* parent, Draw& view)
    : CSmartDialog(templateName, parent, 0.5f, 0.5f, RememberPosition), _view(view), _timer(new QTimer(this))
{
    setWindowTitle("Jump Dialog");
    _timer->setInterval(RedrawMilliseconds);
    connect(_timer, &QTimer::timeout, this, [this] {
        DrawBuffer();
        update();
    });
}

JumpDialog::~JumpDialog() = default;

QSize JumpDialog::SizeForMap(int columns, int rows)
{
    // The width is fixed first: 100 columns and 50 rows give 800 x 480. With 100 rows the height
    // would be 960, so it is held at 600 and the width becomes 500.
    QSize size(800, rows * 96000 / (columns * 100));
    if (size.height() >= 601) {
        size = QSize(columns * 60000 / (rows * 120), 600);
    }
    return ShrunkForSmallMap(size, columns, rows);
}

bool JumpDialog::OnInitDialog()
{
    const Map& map = _view.ShownMap();
    // Must precede DrawBuffer, which takes the image's size from the window.
    setFixedSize(SizeForMap(map.Width(), map.Height()));
    CSmartDialog::OnInitDialog();
    DrawBuffer();
    _timer->start();
    return true;
}

void JumpDialog::DrawBuffer()
{
    if (_buffer.size() != size()) {
        _buffer = QImage(size(), QImage::Format_RGB32);
    }
    QPainter p(&_buffer);
    _view.PaintJumpMap(p, width(), height());
}

void JumpDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, _buffer);
}

void JumpDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || width() == 0 || height() == 0) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // Multiplying before dividing keeps the precision: x 200 of 800 on a map 8000 wide gives 2000.
    _target = QPoint(at.x() * _view.MapPixelWidth() / width(), at.y() * _view.MapPixelHeight() / height());
    accept();
}
