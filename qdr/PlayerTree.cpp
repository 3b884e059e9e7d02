// The players dialog's organisation tree.
#include "PlayerTree.h"

PlayerTree::PlayerTree(const Forces& engine, HolderOf holderOf, QWidget* parent)
    : OrgTree("Available Organizations", engine, parent), _holderOf(std::move(holderOf))
{
}
