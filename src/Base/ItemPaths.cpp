// The dotted paths of many items of one order of battle, each formation's path kept.
#include "ItemPaths.h"

#include "CompoundItem.h"
#include "OrderOfBattle.h"
#include "TextHelpers.h"

// The view returned for a found item points into _path, so the next call of Of overwrites it.
// Position 4 in formation "2.1" gives "2.1.4".
std::string_view ItemPaths::Of(const Item* item)
{
    static constexpr std::string_view NoPath = "0";
    if (!item || !_oob.HoldsAtItsPlace(*item))
        return NoPath;
    _path.clear();
    if (const CompoundItem* formation = item->Parent()) {
        // This may call Of again for the formation and overwrite _path, so it must come before the
        // path is put together.
        const KeptPath above = FormationPath(*formation);
        if (above.length == 0)
            return NoPath;
        _path.assign(_kept, above.start, above.length);
        _path += '.';
    }
    AppendDecimal(_path, item->Position());
    return _path;
}

void ItemPaths::FetchItem(const Item* item)
{
    if (!item)
        return;
    __builtin_prefetch(item);
    // The last byte is fetched as well, as an item may span more than one cache line.
    __builtin_prefetch(reinterpret_cast<const char*>(item) + sizeof(Item) - 1);
}

// Reads the item itself, so it gains most when FetchItem ran some time before.
void ItemPaths::FetchFormation(const Item* item)
{
    if (const CompoundItem* parent = item ? item->Parent() : nullptr)
        __builtin_prefetch(&parent->Children());
}

void ItemPaths::FetchPlace(const Item* item) const
{
    if (!item)
        return;
    const CompoundItem* parent = item->Parent();
    const auto& siblings = parent ? parent->Children() : _oob.Items();
    const auto position = static_cast<std::size_t>(item->Position());
    if (position >= 1 && position <= siblings.size())
        __builtin_prefetch(&siblings[position - 1]);
}

ItemPaths::KeptPath ItemPaths::FormationPath(const CompoundItem& formation)
{
    // Neighbouring items often share a formation, which spares the lookup.
    if (&formation == _lastFormation)
        return _lastFormationPath;
    const auto found = _formations.find(&formation);
    KeptPath kept;
    if (found != _formations.end()) {
        kept = found->second;
    } else {
        const std::string_view path = Of(&formation);
        if (path != "0") {
            // Kept as an offset, since _kept may move its text as it grows.
            kept = {static_cast<std::uint32_t>(_kept.size()), static_cast<std::uint32_t>(path.size())};
            _kept += path;
        }
        // A formation without a path is stored too, with length 0, so it is not searched again.
        _formations.emplace(&formation, kept);
    }
    _lastFormation = &formation;
    _lastFormationPath = kept;
    return kept;
}
