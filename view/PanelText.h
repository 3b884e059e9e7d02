// What the hex information panel draws inside a box, as plain records: the texts with their
// rectangles, fonts, colours and styles, the picture cells with their places, and the forms
// in which the panel writes its labels and values. The panel's boxes are built as such
// records and drawn in one pass, so their contents can be read without a window.
#pragma once

#include "PanelPictures.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>

#include <optional>
#include <string>
#include <vector>

// The panel's four fonts by role.
enum class PanelFont : int {
    Name,    // names of units and formations
    Terrain, // terrain lines
    Status,  // status lines and banners
    Detail,  // hex diagram and detail lines
};

enum class TextStyle : int {
    Plain,    // the colour alone
    Shadowed, // shadow colour one pixel down and right, then the colour
    Outlined, // white at the four diagonal offsets, then the colour (banners)
};

namespace panel {
inline const QColor White{255, 255, 255};
inline const QColor Shadow{0, 0, 0};
inline const QColor Highlight{255, 235, 0};
inline const QColor Red{235, 0, 0};
inline const QColor Orange{255, 128, 0};
// By fatigue level 0, 1, 2.
inline const QColor FatigueColours[3]{{0, 235, 0}, {235, 235, 0}, {255, 206, 41}};
// A line that marks something stands out in the highlight colour.
inline const QColor& Marked(bool marked) { return marked ? Highlight : White; }
} // namespace panel

struct PanelText {
    std::string text;
    QRect rect;
    // Qt alignment flags.
    int align = 0;
    QColor colour = panel::White;
    TextStyle style = TextStyle::Plain;
    PanelFont font = PanelFont::Status;
    // Drawn on a white background (a banner without the option "alt_labels").
    bool opaque = false;
};

// A picture, or one cell of a sheet, at a point; keyed pictures are drawn transparently.
struct PanelBlit {
    InfoPicture picture;
    // The source rectangle in the picture.
    QRect source;
    QPoint at;
    // The cell number of a sheet, -1 for a picture used whole.
    int cell = -1;
};

// A blit from the map view's unit-symbol sheet.
struct SymbolBlit {
    int cell;
    QPoint at;
};

struct BoxContents {
    std::vector<PanelBlit> blits;
    std::optional<SymbolBlit> symbol;
    // The centre of the hex diagram's outline, when it is drawn.
    std::optional<QPoint> hexagon;
    std::vector<PanelText> texts;

    void Add(PanelText text) { texts.push_back(std::move(text)); }
    // The first text equal to the given one, null when none.
    const PanelText* Find(const std::string& text) const;
};

// The text whole when it fits the width in the metrics' font, else cut at the right with an
// ellipsis so that its beginning stays readable.
QString FittedText(const QFontMetrics& metrics, const QString& text, int width);

// The font, made smaller where the text would run past the width otherwise, so that the text
// stays whole inside its rectangle (the stand-in fonts of this system run wider than the
// panel's boxes were drawn for).
QFont FontToFit(const QFont& font, const QString& text, int width);

// A rectangle from its left, top, right and bottom edges (the right and bottom outside it).
QRect Edges(int left, int top, int right, int bottom);

// The label forms: "label value".
std::string LabelNumber(const char* label, int n);                 // "%s %d"
std::string LabelNumberB(const char* label, int n);                // "%s %dB"
std::string LabelHidden(const char* label);                        // "%s ?"
std::string LabelPercent(const char* label, int n);                // "%s %d%%"
std::string LabelText(const char* label, const std::string& text); // "%s %s"
std::string LabelLetter(const char* label, char c);                // "%s %c"
std::string LabelLetters(const char* label, char c, char d);       // "%s %c [%c]"
std::string LabelBonus(const char* label, int n);                  // "%s +%d"
std::string NumberNoun(int n, const char* noun);                   // "%d %s"
// A number followed directly by a suffix ("%d%s").
std::string NumberSuffix(int n, const char* suffix);

// The letters of a quality or rating: 'G' - min(q, 6), then one "+" per point above 6.
std::string QualityLetters(int q);
// The letter of a rating or leadership value: 'G' - value.
char RatingLetter(int value);
