// The AI layer's section of the battle file: each side's orders and the cursor line, read
// after the lower layers' part with every value checked, written after it.
#include "AI.h"

#include "BattleReadStream.h"
#include "GameMath.h"
#include "Logging.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <vector>

namespace {

// Skips white space; false when the stream's text ends there.
bool HasMoreText(std::streambuf& buffer)
{
    using Traits = std::char_traits<char>;
    // Peeks before it advances, so the first character that is not blank stays unread for whoever
    // reads next.
    for (int c = buffer.sgetc(); c != Traits::eof(); c = buffer.snextc())
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return true;
    return false;
}

// The side's orders in the order in which the list is written (numbered orders first,
// AIOrders::WriteSide).
std::vector<const XCList<AIOrder>::Node*> WrittenNodes(const XCList<AIOrder>& list)
{
    std::vector<const XCList<AIOrder>::Node*> nodes;
    for (const auto* each = list.First(); each; each = each->_next)
        nodes.push_back(each);
    // The sort must be stable: orders that compare equal keep their list order, and the cursor
    // position and the working numbers both rely on this sequence.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto* a, const auto* b) { return AIOrders::SequenceLess(a->_item, b->_item); });
    return nodes;
}

// The 1-based written position of node in the list, 0 when it is not in it.
int WrittenPosition(const XCList<AIOrder>& list, const XCList<AIOrder>::Node* node)
{
    const auto nodes = WrittenNodes(list);
    // A node that is not in the list gives 0, the same value the file uses for no cursor order;
    // the third written node gives 3.
    const auto found = std::find(nodes.begin(), nodes.end(), node);
    return found == nodes.end() ? 0 : static_cast<int>(found - nodes.begin()) + 1;
}

} // namespace

FileError AI::BattleFileError(const LineStreamBuffer& read, int line, const std::string& what)
{
    return read.ErrorAt(line, {}, what);
}

bool AI::ReadBattle(std::istream& battle, bool upgrade, const std::string& source)
{
    ClearOrders();
    _aiSections = false;
    _sectionLine = 1;
    BattleReadStream stream(battle, source);
    std::istream& in = stream.In();
    const bool read = Scenario::ReadBattle(in, upgrade, source);
    if (!read) {
        in.setstate(std::ios::failbit);
        stream.HandBack(false);
        return false;
    }
    // Only blanks after the lower part mean a battle without this section, which is accepted with
    // no orders.
    if (in.good() && HasMoreText(stream.Buffer())) {
        _aiSections = true;
        if (!ReadSection(in, source)) {
            in.setstate(std::ios::failbit);
            stream.HandBack(false);
            logit_text(LogEngine, false, SeverityWarning, 0, __FILE__, __LINE__, "AI::ReadBattle",
                       "the battle file cannot be read: " + ReadError().Text());
            // The section may have failed after some orders were read in, so these are dropped
            // together with the battle.
            ClearOrders();
            DiscardBattle();
            return false;
        }
    }
    // Taken once this layer's section is consumed, so that the layers above count their lines from
    // where their own text begins.
    _sectionLine = stream.Buffer().Line();
    stream.HandBack(true);
    MeasureAfterRead();
    return true;
}

// The read's own stream names the file.
bool AI::ReadSection(std::istream& in, const std::string&)
{
    // The stream must read through a LineStreamBuffer, as the one made by ReadBattle does; the
    // pointer is used without a test.
    LineStreamBuffer& buffer = *LineStreamBuffer::Of(in);
    // A version 13 file is read without the second flags, a version 14 file with them.
    const bool secondFlags = LoadedVersion() > 13;
    for (int side = 0; side < 2; ++side) {
        std::string why;
        if (!_orders.ReadSide(in, side, Oob(), secondFlags, *this, why)) {
            SetReadError(BattleFileError(buffer, buffer.Line(), why));
            return false;
        }
        // The cursor line names an order by its written position, so the list has to be in order
        // before that position is looked up.
        _orders.SortSide(side);
    }
    int number = 0;
    HexPos hex;
    ReadIntRef(in, number);
    ReadIntRef(in, hex.x);
    ReadIntRef(in, hex.y);
    if (in.fail()) {
        SetReadError(BattleFileError(buffer, buffer.Line(),
                                     in.eof() ? "the file ends before the computer opponent's cursor line"
                                              : "the computer opponent's cursor line is damaged"));
        return false;
    }
    // Kept before getline, which takes the line end and would move the count on, so that errors
    // name the cursor line itself.
    const int cursorLine = buffer.Line();
    std::string sequences;
    std::getline(in, sequences);
    std::string problem;
    // May sort the lists again, and so must come before the cursor number is turned into an order.
    if (!ReadSequences(sequences, problem)) {
        SetReadError(BattleFileError(buffer, cursorLine, problem));
        in.setstate(std::ios::failbit);
        return false;
    }
    // The position refers to the list of the side to move only.
    const int count = _orders.Orders(_side).Count();
    std::string why;
    if (number < 0)
        why = "the cursor order " + std::to_string(number) + " is negative";
    else if (!(hex == HexPos(-1, -1)) && !IsOnMap(hex.x, hex.y))
        why = "the cursor hex (" + std::to_string(hex.x) + ", " + std::to_string(hex.y) +
              ") is neither on the map nor (-1, -1)";
    if (!why.empty()) {
        SetReadError(BattleFileError(buffer, cursorLine, why));
        in.setstate(std::ios::failbit);
        return false;
    }
    // A position past the list names no order.
    _cursorOrder = number == 0 || number > count ? nullptr : _orders.Orders(_side).Item(number);
    _cursorHex = hex;
    // The scan direction is not in the file and is worked out again from the order.
    _scanCode = _cursorOrder ? ScanCode(_cursorOrder->_item) : 0;
    return true;
}

bool AI::ReadSequences(const std::string& text, std::string& why)
{
    std::istringstream in(text);
    // The classic locale keeps digit grouping of the user's locale out of the numbers.
    in.imbue(std::locale::classic());
    if (!HasMoreText(*in.rdbuf()))
        return true;
    // Side 0 and then side 1, each in its sorted order, must match the sequence in which
    // WriteSequences puts the numbers out.
    std::vector<AIOrder*> orders;
    for (int side = 0; side < 2; ++side)
        for (auto* node = _orders.Orders(side).First(); node; node = node->_next)
            orders.push_back(&node->_item);
    std::vector<AIScriptEntry*> entries;
    for (AIScript& script : AIScripts())
        for (auto* node = script.entries.First(); node; node = node->_next)
            entries.push_back(&node->_item);
    std::vector<int> numbers;
    // The loop test skips the blanks before each number, so trailing blanks end the list instead
    // of counting as a damaged number.
    for (int number = 0; HasMoreText(*in.rdbuf());) {
        if (ReadIntRef(in, number).fail()) {
            why = "the working order of the computer opponent's orders is damaged";
            return false;
        }
        if (number < 0 || number > MaxSequence) {
            why = "the working order number " + std::to_string(number) + " is out of range (0 to " +
                  std::to_string(MaxSequence) + ")";
            return false;
        }
        numbers.push_back(number);
    }
    // With 3 orders and 2 script entries, 3 numbers cover the orders alone and 5 cover both; 4 are
    // refused.
    const bool withEntries = !entries.empty() && numbers.size() == orders.size() + entries.size();
    if (numbers.size() != orders.size() && !withEntries) {
        why = "the cursor line gives " + std::to_string(numbers.size()) + " working order numbers for " +
              std::to_string(orders.size()) + " orders and " + std::to_string(entries.size()) + " script entries";
        return false;
    }
    for (std::size_t i = 0; i < orders.size(); ++i)
        orders[i]->sequence = numbers[i];
    for (std::size_t i = 0; withEntries && i < entries.size(); ++i) {
        // Found only after the orders have received their numbers, which does no harm because
        // ReadBattle clears all orders when the section is refused.
        if (numbers[orders.size() + i] == 0) {
            why = "a script entry's working order number is 0";
            return false;
        }
        entries[i]->number = numbers[orders.size() + i];
    }
    // The new numbers change the working order, so both lists are sorted once more.
    for (int side = 0; side < 2; ++side)
        _orders.SortSide(side);
    return true;
}

void AI::MeasureAfterRead()
{
    // The enemy band is measured on the distance maps, so these must first be rebuilt for the
    // battle just read.
    RebuildAIMaps();
    _nearestEnemy = INT_MAX;
    _farthestEnemy = INT_MIN;
    if (_cursorOrder && _phase == MovementPhase)
        MeasureEnemyRange(_cursorOrder->_item);
}

bool AI::WriteBattle(std::ostream& out) const
{
    if (!Column::WriteBattle(out))
        return false;
    _orders.WriteSide(out, 0, Oob());
    _orders.WriteSide(out, 1, Oob());
    // The position counts in written order, not list order: a numbered order standing second
    // behind an unnumbered one is written as 1.
    const int position = _cursorOrder ? WrittenPosition(_orders.Orders(_side), _cursorOrder) : 0;
    WriteInt(out, position);
    out << ' ';
    WriteInt(out, _cursorHex.x);
    out << ' ';
    WriteInt(out, _cursorHex.y);
    WriteSequences(out);
    // Ends the cursor line whether or not numbers follow the hex, since the reader takes the rest
    // of that line as numbers.
    out << '\n';
    return true;
}

void AI::WriteSequences(std::ostream& out) const
{
    std::vector<int> numbers;
    bool numbered = false;
    for (int side = 0; side < 2; ++side)
        for (const auto* node : WrittenNodes(_orders.Orders(side))) {
            numbers.push_back(node->_item.sequence);
            numbered = numbered || node->_item.sequence != 0;
        }
    // Script entries are numbered by their place when read; once applied entries are gone,
    // the others keep their numbers only when the line carries them.
    std::vector<int> entryNumbers;
    bool renumbered = false;
    for (const AIScript& script : AIScripts()) {
        int place = 0;
        for (const auto* node = script.entries.First(); node; node = node->_next) {
            entryNumbers.push_back(node->_item.number);
            // Places count from 1 in each script. If the first of three entries is gone, the next
            // still has number 2 at place 1 and the numbers are needed; if only the last is gone,
            // 1 and 2 still fit. Once the flag is set, place stops advancing, which no longer
            // matters.
            renumbered = renumbered || node->_item.number != ++place;
        }
    }
    // The line then ends after the cursor hex, which ReadSequences accepts, leaving the numbers as
    // they were read.
    if (!numbered && !renumbered)
        return;
    // The orders' numbers go first even when all are 0, because the reader counts them off before
    // the entries: two unnumbered orders and entries 2 and 3 give 0 0 2 3.
    if (renumbered)
        numbers.insert(numbers.end(), entryNumbers.begin(), entryNumbers.end());
    for (const int number : numbers) {
        out << ' ';
        WriteInt(out, number);
    }
}
