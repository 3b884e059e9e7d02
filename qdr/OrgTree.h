// The tree of a battle's order of battle: a root node, optionally a node per nation, and
// below them the formations (armies down to brigades) as the order of battle nests them.
// Each node carries its item; an optional index finds the node of an item at once.
#pragma once

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QTreeWidget>

#include <array>
#include <memory>
#include <vector>

class Forces;
class Item;

class OrgTree : public QTreeWidget {
    Q_OBJECT
public:
    // The node's image number, -1 for none.
    static constexpr int ImageRole = Qt::UserRole + 1;
    // The first image of the nations, by nation code.
    static constexpr int FirstNationImage = 9;

    OrgTree(const QString& rootText, const Forces& engine, QWidget* parent = nullptr);
    ~OrgTree() override;

    // Rebuilds the whole tree from the order of battle.
    void Fill();
    // The node of the item; null when the item is not in the tree.
    QTreeWidgetItem* FindItem(const Item* item) const;
    // The item of the selected node; null with no selection, for the root and for nations.
    Item* SelectedItem() const;
    // Cuts the strip into square images of the cell width, transparent where they show the
    // mask colour; a null strip leaves the nodes without images.
    void LoadImages(const QImage& strip, int cellWidth, QRgb maskColour);
    // An image of the strip; a null icon outside it.
    QIcon Image(int number) const;
    // Keeps an index from items to their nodes from the next fill on.
    void CreateIndex();

    // Put a node per nation between the root and the formations.
    void SetByNation(bool byNation) { _byNation = byNation; }
    // Leave out the formations of the side.
    void SetSideHidden(int side, bool hidden) { _hideSide.at(static_cast<std::size_t>(side)) = hidden; }

    // The image of an item's node: its formation level by nation, else its nation's image.
    virtual int ImageOf(const Item& item) const;

    // The item a node carries; null for the root and nations.
    static Item* ItemOf(const QTreeWidgetItem* node);

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int image);
    void Insert(QTreeWidgetItem* parent, Item& item);
    static QTreeWidgetItem* Search(QTreeWidgetItem* node, const Item* item);

    QString _rootText;
    const Forces& _engine;
    std::vector<QIcon> _images;
    bool _hasImages = false;
    std::unique_ptr<QHash<const Item*, QTreeWidgetItem*>> _index;
    bool _byNation = false;
    std::array<bool, 2> _hideSide{false, false};
};
