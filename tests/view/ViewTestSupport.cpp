// The map view tests' application, home folder, test view and pixel probes.
#include "ViewTestSupport.h"

#include "Auxiliary.h"

// The font library keeps its configuration until the process ends; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

QApplication& ViewTestApplication()
{
    static int argc = 1;
    static char name[] = "vellmoor_view_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own objects outlive the test program's statics.
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

void ProcessViewEvents()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

HomeFolder::HomeFolder(const std::string& folder) : _saved(_GameHomeDirectory) { _GameHomeDirectory = folder; }

HomeFolder::~HomeFolder() { _GameHomeDirectory = _saved; }

std::string DiagnosticHome() { return VELLMOOR_DIAGNOSTIC_HOME; }

std::string PictureHome() { return VELLMOOR_PICTURE_HOME; }

TestView::TestView(const Map& map, int w, int h) : JumpMap((ViewTestApplication(), map))
{
    resize(w, h);
    show();
    ProcessViewEvents();
    // Grow the window until its viewport (inside the frame and the scroll bars) is w x h.
    for (int i = 0; i < 4 && viewport()->size() != QSize(w, h); ++i) {
        resize(width() + w - viewport()->width(), height() + h - viewport()->height());
        ProcessViewEvents();
    }
}

void TestView::DrawArea(QPainter& p, const QRect& mapRect)
{
    drawnAreas.push_back(mapRect);
    JumpMap::DrawArea(p, mapRect);
}

QImage RenderMap(TestView& view)
{
    QImage image(view.MapPixelWidth(), view.MapPixelHeight(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    view.DrawArea(p, image.rect());
    return image;
}

DiagnosticCode CodeAt(const QImage& image, int x, int y)
{
    DiagnosticCode code;
    const QRgb pixel = image.pixel(x, y);
    if (qAlpha(pixel) < 255 || !DecodeDiagnostic(pixel & 0xFFFFFFu, code)) {
        return {-1, 0, 0, 0};
    }
    return code;
}

DiagnosticCode Code(AtlasKind kind, AtlasScale scale, int cell, int season)
{
    return {KindIndex(kind), season, static_cast<int>(scale), cell};
}
