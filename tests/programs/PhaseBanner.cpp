// The phase banner read by comparing it with banners drawn as the game draws them.
#include "PhaseBanner.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

#include <cstdlib>
#include <limits>

namespace {

// The picture's cells: five columns of phases, a row per side.
constexpr int Columns = 5;
constexpr int Rows = 2;
// The numbers' text stands in rows from NumberTop on; the cell is compared above them.
constexpr int CellRows = PhaseBanner::NumberTop - 3;
// Half the width of the place a number of two digits takes, with a margin.
constexpr int NumberHalfWidth = 17;
constexpr int LargestNumber = 99;
// A pixel of the screen matches its reference within this step of each colour.
constexpr int Tolerance = 24;
// A share of the pixels compared may differ (the server's colours, a cursor).
constexpr double MatchingShare = 0.97;

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= Tolerance && std::abs(qGreen(a) - qGreen(b)) <= Tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= Tolerance;
}

// The share of the area's pixels that match.
double Matching(const QImage& shown, const QImage& reference, const QRect& area)
{
    int near = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            near += Near(shown.pixel(x, y), reference.pixel(x, y)) ? 1 : 0;
    return double(near) / double(area.width() * area.height());
}

long Distance(const QImage& shown, const QImage& reference, const QRect& area)
{
    long distance = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            distance += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return distance;
}

QRect NumberArea(int centre)
{
    return QRect(centre - NumberHalfWidth, PhaseBanner::NumberTop - 2, 2 * NumberHalfWidth,
                 PhaseBanner::Height - PhaseBanner::NumberTop + 2);
}

} // namespace

PhaseBanner::PhaseBanner(const std::filesystem::path& phaseBox)
    : _box(QImage(QString::fromStdString(phaseBox.string())).convertToFormat(QImage::Format_RGB32))
{
}

QImage PhaseBanner::Cell(QPoint cell) const
{
    // The cells stand one pixel in from the picture's edge.
    return _box.copy(1 + Width * cell.x(), 1 + Height * cell.y(), Width, Height);
}

void PhaseBanner::DrawNumber(QImage& banner, int centre, int number) const
{
    QPainter painter(&banner);
    QFont font;
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(QColor(255, 204, 0));
    painter.drawText(QRect(centre - 40, NumberTop, 80, 20), Qt::AlignHCenter | Qt::AlignTop, QString::number(number));
}

QImage PhaseBanner::Drawn(const Reading& reading) const
{
    QImage banner = Cell(reading.cell);
    DrawNumber(banner, TurnCentre, reading.turn);
    DrawNumber(banner, LastTurnCentre, reading.lastTurn);
    return banner;
}

std::optional<QPoint> PhaseBanner::CellOf(const QImage& shown) const
{
    // The cells differ in their titles only: the best match is taken.
    const QRect above(0, 0, Width, CellRows);
    std::optional<QPoint> best;
    double bestShare = MatchingShare;
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const QPoint cell(column, row);
            if (const double share = Matching(shown, Cell(cell), above); share >= bestShare) {
                best = cell;
                bestShare = share;
            }
        }
    return best;
}

std::optional<int> PhaseBanner::NumberAt(const QImage& shown, QPoint cell, int centre) const
{
    const QRect area = NumberArea(centre);
    const QImage background = Cell(cell);
    std::optional<int> best;
    long bestDistance = std::numeric_limits<long>::max();
    for (int number = 1; number <= LargestNumber; ++number) {
        QImage drawn = background;
        DrawNumber(drawn, centre, number);
        if (const long distance = Distance(shown, drawn, area); distance < bestDistance) {
            best = number;
            bestDistance = distance;
        }
    }
    QImage drawn = background;
    DrawNumber(drawn, centre, *best);
    if (Matching(shown, drawn, area) < MatchingShare)
        return std::nullopt;
    return best;
}

std::optional<PhaseBanner::Reading> PhaseBanner::Read(const QImage& shown) const
{
    if (_box.isNull() || shown.width() != Width || shown.height() != Height)
        return std::nullopt;
    const std::optional<QPoint> cell = CellOf(shown);
    if (!cell)
        return std::nullopt;
    const std::optional<int> turn = NumberAt(shown, *cell, TurnCentre);
    const std::optional<int> lastTurn = NumberAt(shown, *cell, LastTurnCentre);
    if (!turn || !lastTurn)
        return std::nullopt;
    return Reading{*cell, *turn, *lastTurn};
}
