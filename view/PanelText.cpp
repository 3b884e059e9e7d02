// The label forms of the hex information panel.
#include "PanelText.h"

#include <algorithm>

// Supplies the strings, fitted fonts and rectangles for the panel's text records, and finds a
// record by its exact text. The longer label forms build on LabelNumber and LabelLetter, so a
// change to either spreads to them. The pointer from Find leads into the texts vector and may
// dangle once another text is added.
const PanelText* BoxContents::Find(const std::string& text) const
{
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const PanelText& t) { return t.text == text; });
    return it == texts.end() ? nullptr : &*it;
}

QString FittedText(const QFontMetrics& metrics, const QString& text, int width)
{
    return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideRight, width);
}

// The size drops one pixel at a time until the text fits or reaches the minimum, where it may
// still be too wide. A font set in points reports a pixel size of -1 and comes back unchanged.
QFont FontToFit(const QFont& font, const QString& text, int width)
{
    // Below this the text would no longer read as the panel's.
    constexpr int SmallestPixelSize = 9;
    QFont fitted = font;
    while (fitted.pixelSize() > SmallestPixelSize && QFontMetrics(fitted).horizontalAdvance(text) > width)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

QRect Edges(int left, int top, int right, int bottom) { return {left, top, right - left, bottom - top}; }

std::string LabelNumber(const char* label, int n) { return std::string(label) + " " + std::to_string(n); }

std::string LabelNumberB(const char* label, int n) { return LabelNumber(label, n) + "B"; }

std::string LabelHidden(const char* label) { return std::string(label) + " ?"; }

std::string LabelPercent(const char* label, int n) { return LabelNumber(label, n) + "%"; }

std::string LabelText(const char* label, const std::string& text) { return std::string(label) + " " + text; }

std::string LabelLetter(const char* label, char c) { return std::string(label) + " " + c; }

std::string LabelLetters(const char* label, char c, char d) { return LabelLetter(label, c) + " [" + d + "]"; }

std::string LabelBonus(const char* label, int n) { return std::string(label) + " +" + std::to_string(n); }

std::string NumberNoun(int n, const char* noun) { return std::to_string(n) + " " + noun; }

std::string NumberSuffix(int n, const char* suffix) { return std::to_string(n) + suffix; }

// For q 8 the letter is that of 6, 'A', followed by two plus signs: "A++". The lower bound of 0
// keeps q below 6 from turning into a huge unsigned count.
std::string QualityLetters(int q)
{
    std::string letters(1, RatingLetter(std::min(q, 6)));
    letters.append(static_cast<std::size_t>(std::max(q - 6, 0)), '+');
    return letters;
}

// Values 0 to 6 give 'G' down to 'A'. Nothing is clamped here, so larger values leave the
// alphabet, which is why QualityLetters caps q first.
char RatingLetter(int value) { return static_cast<char>('G' - value); }
