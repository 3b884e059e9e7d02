// The order of battle: nation slots, tree searches and dotted paths, and the reader
// and writer of its file.
#include "OrderOfBattle.h"
#include "DataFileOpener.h"

#include "CompoundItem.h"
#include "GameMath.h"
#include "Item.h"
#include "ItemReader.h"
#include "PathStack.h"
#include "SupplyType.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <sstream>
#include <string_view>
#include <utility>

// Builds the item trees of an order of battle from its file, searches them by word or dotted path,
// and writes them back. Read fills a separate object item by item and swaps it in only when the
// whole file was accepted. Each top-level item gets a nation slot and a position, and the first
// supply item of a slot is remembered in a pointer that the item list owns. The variant here is
// shared by all orders of battle: it picks the word for a nation code and follows the last
// successful read.
int _nationVariant = 0;

namespace {

// Several words can share one code, and the variant tells them apart: "Portuguese" has the
// Prussian code with variant 2.
struct NationWord {
    const char* word;
    int code;
    int variant;
};

// NationWordOf is the way back from code and variant to word, so an entry added here needs its
// match there, or the written file would name another nation.
constexpr NationWord NationWords[] = {
    {"French", NationFrench, 0},       {"British", NationBritish, 0}, {"Prussian", NationPrussian, 0},
    {"Portuguese", NationPrussian, 2}, {"Russian", NationRussian, 0}, {"Austrian", NationAustrian, 0},
    {"Spanish", NationSpanish, 0},     {"Swedish", NationSpanish, 1}, {"Royalist", NationSpanish, 3},
    {"Ottoman", NationSpanish, 4},
};

// The position that starts text, as a stream's integer read takes it: blanks first, a
// sign, digits; false with nothing read or a number out of an int's range.
bool ReadPosition(std::string_view& text, int& position)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    // Negative numbers may go one further than positive ones; the negation is done in long long
    // because 2147483648 does not fit an int.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long magnitude = 0;
    const std::size_t digits = at;
    // Digits beyond the limit are still consumed but no longer added, so a very long number cannot
    // overflow the magnitude and is refused below.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (text[at] - '0');
    if (at == digits || magnitude > limit)
        return false;
    position = static_cast<int>(negative ? -magnitude : magnitude);
    text.remove_prefix(at);
    return true;
}

// The item that the dotted path names among items: each position picks one of a list, a
// "." goes on into a formation's own list, anything else ends the path; a leaf ends it too.
Item* ResolvePathText(const OwnedItems& items, std::string_view path)
{
    // "2.1.3" takes the second top-level item, then its first child, then that one's third child.
    // After a formation, "2." yields null because no position follows the dot, while a leaf is
    // returned whatever follows its dot.
    const OwnedItems* list = &items;
    for (;;) {
        int position = 0;
        // A position below 1 names nothing: "0" is the path of no item.
        if (!ReadPosition(path, position) || position < 1)
            return nullptr;
        Item* item = ListItemAt(*list, position);
        if (!item || path.empty() || path.front() != '.')
            return item;
        path.remove_prefix(1);
        // Only formations, which are compound items, have items of their own.
        if (item->Kind() > LastFormationKind)
            return item;
        // The cast holds only because the kind test above has let nothing but formations through.
        list = &static_cast<const CompoundItem*>(item)->Children();
    }
}

// The slot that the French always take.
constexpr int FrenchSlot = 1;

// Any code without a word, such as the -1 of a free slot, gives "Unknown", which NationOfWord does
// not recognise.
const char* NationWordOf(int code)
{
    switch (code) {
    case NationFrench: return "French";
    case NationBritish: return "British";
    case NationPrussian: return _nationVariant == 2 ? "Portuguese" : "Prussian";
    case NationRussian: return "Russian";
    case NationAustrian: return "Austrian";
    case NationSpanish:
        switch (_nationVariant) {
        case 1: return "Swedish";
        case 3: return "Royalist";
        case 4: return "Ottoman";
        default: return "Spanish";
        }
    default: return "Unknown";
    }
}

} // namespace

OrderOfBattle::OrderOfBattle() : _version(CurrentVersion), _slotCount(0)
{
    std::fill(std::begin(_supply), std::end(_supply), nullptr);
    // A code of -1 marks a free slot; 0 is not used for that.
    std::fill(std::begin(_nationCodes), std::end(_nationCodes), -1);
}

OrderOfBattle::~OrderOfBattle() { Clear(); }

void OrderOfBattle::Clear()
{
    // The supply pointers refer to items owned by this list, so they must be reset together with
    // it. The version is kept.
    _items.clear();
    _slotCount = 0;
    std::fill(std::begin(_supply), std::end(_supply), nullptr);
    std::fill(std::begin(_nationCodes), std::end(_nationCodes), -1);
}

void OrderOfBattle::Swap(OrderOfBattle& other)
{
    // Only the owners change: every item (and every pointer into the trees) stays where it is.
    _items.swap(other._items);
    std::swap(_version, other._version);
    std::swap(_slotCount, other._slotCount);
    std::swap(_supply, other._supply);
    std::swap(_nationCodes, other._nationCodes);
}

// Returns the nation's slot, assigning one on first use, or -1 when all are taken. The first
// nation gets slot 1, the second slot 0, and from the third on the slot equals the count so far:
// French, British, Russian become 1, 0, 2.
int OrderOfBattle::SlotOfNation(int code)
{
    for (int slot = 0; slot < _slotCount; ++slot)
        if (_nationCodes[slot] == code)
            return slot;
    if (_slotCount == 0) {
        _nationCodes[FrenchSlot] = code;
        _slotCount = 1;
        return FrenchSlot;
    }
    if (code == NationFrench)
        return FrenchSlot;
    if (_slotCount >= NationSlotCount)
        return -1;
    const int slot = _slotCount == 1 ? 0 : _slotCount;
    _nationCodes[slot] = code;
    ++_slotCount;
    return slot;
}

const char* OrderOfBattle::NationName(int slot) const { return NationWordOf(NationCode(slot)); }

int OrderOfBattle::NationOfWord(const char* word, int& variant)
{
    // Reset before the search, so an unknown word leaves variant 0 along with the result -1. The
    // comparison is exact, case included.
    variant = 0;
    for (const NationWord& entry : NationWords)
        if (std::strcmp(entry.word, word) == 0) {
            variant = entry.variant;
            return entry.code;
        }
    return -1;
}

// Out-of-range slots answer the same -1 as free ones, so NationName can take any slot number.
int OrderOfBattle::NationCode(int slot) const { return slot >= 0 && slot < NationSlotCount ? _nationCodes[slot] : -1; }

SupplyType* OrderOfBattle::Supply(int slot) const
{
    return slot >= 0 && slot < NationSlotCount ? _supply[slot] : nullptr;
}

void OrderOfBattle::CollectLeaves(ItemView& list) const
{
    list.Clear();
    ListCollectLeaves(_items, list);
}

void OrderOfBattle::CollectFormations(ItemView& list) const
{
    list.Clear();
    ListCollectFormations(_items, list);
}

void OrderOfBattle::CollectLeaders(int side, ItemView& list) const
{
    list.Clear();
    ListCollectLeaders(_items, side, list);
}

void OrderOfBattle::FindByWord(const char* word, ItemView& list) const
{
    list.Clear();
    ListCollectByWord(_items, word ? word : "", list);
}

Item* OrderOfBattle::FindByPath(const char* path) const
{
    // A null path becomes an empty one, which holds no position and so finds nothing.
    return ResolvePathText(_items, path ? std::string_view(path) : std::string_view());
}

XCString OrderOfBattle::PathOf(const Item* item) const
{
    std::string path;
    AppendPath(path, item);
    return path.c_str();
}

// Appends to what text already holds. An item that is null or not part of this tree gives "0",
// which FindByPath in turn resolves to null.
void OrderOfBattle::AppendPath(std::string& text, const Item* item) const
{
    const std::size_t start = text.size();
    if (item && AppendPathInTree(text, *item))
        return;
    text.resize(start);
    text += '0';
}

// Compares addresses at the item's stated position, so an item of another order of battle, or one
// whose position no longer matches its list, is not taken for a member. Positions count from 1,
// hence the subtraction.
bool OrderOfBattle::HoldsAtItsPlace(const Item& item) const
{
    const CompoundItem* parent = item.Parent();
    const OwnedItems& siblings = parent ? parent->Children() : _items;
    const int position = item.Position();
    return position >= 1 && static_cast<std::size_t>(position) <= siblings.size() &&
           siblings[static_cast<std::size_t>(position) - 1].get() == &item;
}

bool OrderOfBattle::AppendPathInTree(std::string& text, const Item& item) const
{
    if (!HoldsAtItsPlace(item))
        return false;
    // The parents are written before the item's own number, so the path reads from the top level
    // down. Each ancestor is checked as well, up to the top-level list.
    if (const CompoundItem* parent = item.Parent()) {
        if (!AppendPathInTree(text, *parent))
            return false;
        text += '.';
    }
    AppendDecimal(text, item.Position());
    return true;
}

void OrderOfBattle::AppendTopLevel(std::unique_ptr<Item> item)
{
    const int slot = item->NationSlot();
    // Only the first supply item of a slot is registered; later ones stay in the list as ordinary
    // items. The pointer must be taken before the move below empties item.
    if (item->Kind() == KindSupply && slot >= 0 && slot < NationSlotCount && !_supply[slot])
        _supply[slot] = static_cast<SupplyType*>(item.get());
    item->SetPosition(static_cast<int>(_items.size()) + 1);
    _items.push_back(std::move(item));
}

bool OrderOfBattle::Read(std::istream& in, const std::string& sourceName, FileError& error)
{
    // All reading goes into this object, so a refused file leaves the current contents as they
    // were.
    OrderOfBattle fresh;
    SkipByteOrderMark(in);
    ItemReader reader(in, sourceName);
    int variant = 0;
    if (!fresh.ReadItems(reader, variant)) {
        error = reader.Error();
        return false;
    }
    error = {};
    // After the swap fresh holds the former items and destroys them on return, so pointers into
    // the old trees end here.
    Swap(fresh);
    // Set only on success, so a refused file does not change the nation names. A file without
    // variant words sets it back to 0.
    _nationVariant = variant;
    return true;
}

bool OrderOfBattle::ReadVersion(ItemReader& in)
{
    std::string word;
    if (!in.Word(word))
        return in.Refuse("the file is empty; it must begin with its version, 1 or 2");
    if (word != "1" && word != "2")
        return in.Refuse(std::string("the file must begin with its version, 1 or 2, not \"") + word + "\"");
    _version = word[0] - '0';
    return true;
}

bool OrderOfBattle::ReadItems(ItemReader& in, int& variant)
{
    if (!ReadVersion(in))
        return false;
    std::string nationWord;
    // Word answers false both at the end of the file and on a problem, so HasProblem has to tell
    // the two apart after the loop.
    while (in.Word(nationWord))
        if (!ReadTopLevelItem(in, nationWord, variant))
            return false;
    if (in.HasProblem())
        return false;
    // Slot 1 holds the French and the other side needs a slot of its own: with fewer,
    // the per-slot tables of a battle would not cover its pieces.
    if (_slotCount < 2)
        return in.Refuse("an order of battle needs the French and at least one other nation");
    return true;
}

bool OrderOfBattle::ReadTopLevelItem(ItemReader& in, const std::string& nationWord, int& variant)
{
    int wordVariant = 0;
    const int code = NationOfWord(nationWord.c_str(), wordVariant);
    if (code < 0)
        return in.Refuse(std::string("unknown nation \"") + nationWord + "\"");
    // Slot 1 belongs to the French side: a file that named another nation first would
    // put that nation on the French side.
    if (_slotCount == 0 && code != NationFrench)
        return in.Refuse("the first item must be French");
    // Only a word with a variant of its own replaces the value, so a plain "Spanish" after
    // "Portuguese" leaves it at 2; of several such words the last one counts.
    if (wordVariant != 0)
        variant = wordVariant;
    const int slot = SlotOfNation(code);
    std::string kind;
    if (!in.Word(kind))
        return in.Refuse(std::string("the file ends after the nation \"") + nationWord + "\"");
    std::unique_ptr<Item> item = Item::Create(code, slot, kind.c_str(), nullptr, _version < CurrentVersion);
    if (!item)
        return in.Refuse(std::string("unknown item kind \"") + kind + "\"");
    // The reference stays good after the move, since only ownership passes to the list. The item
    // is appended before it is read, so it already has its position while its contents come in.
    Item& read = *item;
    AppendTopLevel(std::move(item));
    return read.Read(in);
}

void OrderOfBattle::WriteDefaultSupply(std::ostream& out, int slot) const
{
    // A temporary item that is written and dropped: the order of battle being saved does not gain
    // it, though a later read of the file will.
    SupplyType wagons(_nationCodes[slot], slot, nullptr, _version < CurrentVersion, 500);
    wagons.SetName("Supply Wagon");
    out << NationName(slot) << ' ';
    wagons.Write(out, 0);
}

bool OrderOfBattle::Write(std::ostream& out) const
{
    bool hasSupply[NationSlotCount] = {};
    // The current version is written whatever version was read, so saving a version 1 file
    // converts it.
    WriteInt(out, CurrentVersion) << '\n';
    for (const auto& owned : _items) {
        const Item* item = owned.get();
        const int slot = item->NationSlot();
        if (item->Kind() == KindSupply && slot >= 0 && slot < NationSlotCount)
            hasSupply[slot] = true;
        out << NationName(slot) << ' ';
        item->Write(out, 0);
    }
    // A free slot has no nation word that could be read back, so it gets no line.
    for (int slot = 0; slot < _slotCount && slot < NationSlotCount; ++slot)
        if (!hasSupply[slot] && _nationCodes[slot] >= 0)
            WriteDefaultSupply(out, slot);
    // Flushing first brings out errors of buffered output, so that the answer covers them too.
    out.flush();
    return out.good();
}
