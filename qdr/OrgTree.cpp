// The tree of a battle's order of battle.
#include "OrgTree.h"

#include "CompoundItem.h"
#include "Forces.h"
#include "Item.h"
#include "Sides.h"

#include <QPixmap>

// Shows the order of battle as a tree whose nodes carry raw pointers to the engine's items, so
// those items must outlive the nodes, and the engine must outlive the widget. Fill clears
// everything and calls Insert, which recurses through compound formations and records each node in
// the index if there is one. Images, nation grouping and hidden sides are only read while nodes
// are being built, so a change to them shows after the next Fill. FindItem goes from item to node
// and SelectedItem from node to item.
OrgTree::OrgTree(const QString& rootText, const Forces& engine, QWidget* parent)
    : QTreeWidget(parent), _rootText(rootText), _engine(engine)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

OrgTree::~OrgTree() = default;

Item* OrgTree::ItemOf(const QTreeWidgetItem* node)
{
    // Root and nation nodes are never given this data, so their empty variant converts to 0 and
    // comes out as null.
    return node ? reinterpret_cast<Item*>(node->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

int OrgTree::ImageOf(const Item& item) const
{
    if (_byNation)
        return item.Kind();
    return _engine.Oob().NationCode(item.NationSlot()) + FirstNationImage;
}

void OrgTree::LoadImages(const QImage& strip, int cellWidth, QRgb maskColour)
{
    _images.clear();
    // Set even for a null strip: nodes then still record their image number under ImageRole,
    // though they get no icon.
    _hasImages = true;
    if (strip.isNull() || cellWidth < 1)
        return;
    // The format needs an alpha channel, as writing 0 below is what makes a masked pixel
    // transparent; the comparison itself ignores alpha.
    QImage keyed = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if ((keyed.pixel(x, y) & 0xFFFFFF) == (maskColour & 0xFFFFFF))
                keyed.setPixel(x, y, 0);
    // Only whole cells are cut: a strip 50 wide with cells of 16 gives images at 0, 16 and 32, and
    // the last 2 columns are dropped.
    for (int left = 0; left + cellWidth <= keyed.width(); left += cellWidth)
        _images.emplace_back(QPixmap::fromImage(keyed.copy(left, 0, cellWidth, keyed.height())));
}

QIcon OrgTree::Image(int number) const
{
    return number >= 0 && number < static_cast<int>(_images.size()) ? _images[static_cast<std::size_t>(number)]
                                                                    : QIcon();
}

void OrgTree::CreateIndex() { _index = std::make_unique<QHash<const Item*, QTreeWidgetItem*>>(); }

QTreeWidgetItem* OrgTree::AddNode(QTreeWidgetItem* parent, const QString& text, int image)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, text);
    node->setData(0, ImageRole, image);
    if (image >= 0 && image < static_cast<int>(_images.size()))
        node->setIcon(0, _images[static_cast<std::size_t>(image)]);
    return node;
}

void OrgTree::Insert(QTreeWidgetItem* parent, Item& item)
{
    const int side = SideOfSlot(item.NationSlot());
    // Returning here drops the whole branch, since children are only reached through their
    // parent's node. An item with a negative side is not subject to hiding.
    if (item.Kind() > LastFormationKind || (side >= 0 && _hideSide.at(static_cast<std::size_t>(side))))
        return;
    const int image = _hasImages ? ImageOf(item) : -1;
    QTreeWidgetItem* node = AddNode(parent, QString::fromLatin1(item.Name().Text()), image < 0 ? -1 : image);
    node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&item)));
    if (_index && !_index->contains(&item))
        _index->insert(&item, node);
    if (const auto* formation = dynamic_cast<const CompoundItem*>(&item))
        for (const auto& child : formation->Children())
            Insert(node, *child);
}

void OrgTree::Fill()
{
    // A fresh index replaces the old one, whose node pointers would dangle once clear() deletes
    // the nodes.
    if (_index)
        CreateIndex();
    clear();
    QTreeWidgetItem* root = AddNode(nullptr, _rootText, -1);
    const OrderOfBattle& oob = _engine.Oob();
    std::vector<QTreeWidgetItem*> nations;
    if (_byNation)
        for (int slot = 0; slot < oob.SlotCount(); ++slot)
            nations.push_back(
                AddNode(root, QString::fromLatin1(oob.NationName(slot)), oob.NationCode(slot) + FirstNationImage));
    for (const auto& item : oob.Items()) {
        const int slot = item->NationSlot();
        const bool underNation = _byNation && slot >= 0 && slot < static_cast<int>(nations.size());
        Insert(underNation ? nations[static_cast<std::size_t>(slot)] : root, *item);
    }
    root->setExpanded(true);
    for (auto nation = nations.rbegin(); nation != nations.rend(); ++nation)
        (*nation)->setExpanded(true);
}

QTreeWidgetItem* OrgTree::Search(QTreeWidgetItem* node, const Item* item)
{
    if (ItemOf(node) == item)
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* found = Search(node->child(i), item))
            return found;
    return nullptr;
}

QTreeWidgetItem* OrgTree::FindItem(const Item* item) const
{
    // The root carries a null item, so a search for null would wrongly match it.
    if (!item)
        return nullptr;
    // With an index there is no fallback to searching, so after CreateIndex nothing is found until
    // Fill has run.
    if (_index)
        return _index->value(item, nullptr);
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = Search(topLevelItem(i), item))
            return found;
    return nullptr;
}

Item* OrgTree::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : ItemOf(selected.first());
}
