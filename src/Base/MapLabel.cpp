// Label records, their line form in map files and the nearest-label search.
#include "MapLabel.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace {

// The precision a standard stream writes a double with by default.
constexpr int DefaultPrecision = 6;

} // namespace

// Formats in a stream of its own, so neither the precision, the flags nor the locale of out can
// alter the number, and none of them has to be restored afterwards. With six significant digits
// 1234.5678 goes out as "1234.57".
void WriteMapDouble(std::ostream& out, double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(DefaultPrecision) << value;
    out << text.str();
}

std::istream& MapPoint::Read(std::istream& in) { return in >> x >> y; }

std::ostream& MapPoint::Write(std::ostream& out) const
{
    WriteMapDouble(out, x);
    out << ' ';
    WriteMapDouble(out, y);
    return out;
}

MapLabel::MapLabel(MapPoint at, int labelSize, int labelAlignment, int labelColour, const XCString& labelText)
    : position(at), size(labelSize), alignment(labelAlignment), colour(labelColour), text(labelText)
{
}

std::istream& MapLabel::Read(std::istream& in)
{
    // Parsing fills a local label, so a line that breaks off among the numbers leaves this one
    // untouched.
    MapLabel label;
    if (!label.position.Read(in) || !(in >> label.size >> label.alignment >> label.colour))
        return in;
    const int separator = in.peek();
    if (separator == '\n') {
        in.get();
    } else if (separator != std::char_traits<char>::eof()) {
        // Exactly one separator is dropped, so further blanks belong to the text: after the
        // colour, two blanks and "Wood" give " Wood". The peek that follows skips ReadLine at the
        // end of the file and sets only the end flag, so the label still counts as read.
        in.get();
        if (in.peek() != std::char_traits<char>::eof())
            label.text.ReadLine(in, '\n');
    }
    if (in)
        *this = label;
    return in;
}

std::ostream& MapLabel::Write(std::ostream& out) const
{
    position.Write(out);
    out << ' ' << size << ' ' << alignment << ' ' << colour << ' ';
    text.Write(out, '\n');
    return out;
}

void ReadMapLabels(std::istream& in, XCList<MapLabel>& labels)
{
    labels.Clear();
    for (;;) {
        MapLabel label;
        if (!label.Read(in))
            return;
        labels.Append(label);
        // Tested after the append, because a last line without a newline can yield a whole label
        // and reach the end together.
        if (in.eof())
            return;
    }
}

bool WriteMapLabels(std::ostream& out, const XCList<MapLabel>& labels)
{
    for (const auto* node = labels.First(); node && out; node = node->_next)
        node->_item.Write(out);
    return static_cast<bool>(out);
}

const MapLabel* NearestLabel(const XCList<MapLabel>& labels, double x, double y)
{
    const MapLabel* nearest = nullptr;
    double nearestDistance = 0.0;
    for (const auto* node = labels.First(); node; node = node->_next) {
        const double dx = node->_item.position.x - x;
        const double dy = node->_item.position.y - y;
        // Comparing squares gives the same order as comparing distances, without a root: offsets 3
        // and 4 give 25.
        const double distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            // Points into the list's own node, so the result is valid only while the list keeps
            // that node.
            nearest = &node->_item;
            nearestDistance = distance;
        }
    }
    return nearest;
}
