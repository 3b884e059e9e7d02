// The jump-map dialog: the whole battle map in small, with the part in view and the
// current hex marked, redrawn once a second; a click there ends it with OK and leaves
// the clicked point in whole-map pixels for the map view to jump to.
#pragma once

#include "CSmartDialog.h"

#include <QImage>
#include <QPoint>
#include <QSize>

class Draw;
class QTimer;

class JumpDialog : public CSmartDialog {
    Q_OBJECT
public:
    JumpDialog(const char* templateName, QWidget* parent, Draw& view);
    ~JumpDialog() override;

    // The dialog's client size for a map of columns x rows (both at least 1).
    static QSize SizeForMap(int columns, int rows);

    bool OnInitDialog() override;

    // The clicked point in whole-map pixels; (0, 0) until a click.
    QPoint Target() const { return _target; }
    // The picture last drawn.
    const QImage& Buffer() const { return _buffer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void DrawBuffer();

    Draw& _view;
    QPoint _target{0, 0};
    QImage _buffer;
    QTimer* _timer;
};
