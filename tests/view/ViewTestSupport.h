// What the map view's tests share: the application object, a game home folder holding the
// diagnostic (or the game's own) pictures for the length of a test, a view whose season the
// test sets and whose drawing steps it can call one by one, and the pixel probes.
#pragma once

#include "AtlasLayout.h"
#include "JumpMap.h"

#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

QApplication& ViewTestApplication();
void ProcessViewEvents();

// Makes the folder the game's home folder; the old one comes back at the end.
class HomeFolder {
public:
    explicit HomeFolder(const std::string& folder);
    ~HomeFolder();
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

private:
    std::string _saved;
};

std::string DiagnosticHome();
std::string PictureHome();

class TestView : public JumpMap {
public:
    // A shown view of the map with a viewport of w x h pixels.
    explicit TestView(const Map& map, int w = 800, int h = 600);

    int GetSeason() const override { return season; }
    void DrawArea(QPainter& p, const QRect& mapRect) override;

    using MapDraw::DrawBridges3D;
    using MapDraw::DrawHexsides2D;
    using MapDraw::DrawHexsides3D;
    using MapDraw::DrawShore2D;
    using MapDraw::DrawShore3D;
    using MapDraw::DrawStreams3D;
    using MapDraw::RoadGapCell;

    int season = 0;
    std::vector<QRect> drawnAreas;
};

// The whole map picture at the view's level, drawn as a snapshot draws it.
QImage RenderMap(TestView& view);
// One drawing step into a clear picture of the whole map.
template <typename Step> QImage RenderStep(TestView& view, Step step)
{
    QImage image(view.MapPixelWidth(), view.MapPixelHeight(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    step(p);
    p.end();
    return image;
}

// The diagnostic code of the pixel; a code with sheet -1 for a pixel that holds none.
DiagnosticCode CodeAt(const QImage& image, int x, int y);
DiagnosticCode Code(AtlasKind kind, AtlasScale scale, int cell, int season = 0);

#include <ostream>
inline void PrintTo(const DiagnosticCode& c, std::ostream* os)
{
    *os << "{sheet " << c.sheet << ", season " << c.season << ", scale " << c.scale << ", cell " << c.cell << "}";
}
