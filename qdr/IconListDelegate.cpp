// The item painter of an IconList.
#include "IconListDelegate.h"

#include "IconList.h"

#include <QPainter>

// Forwards each row's painting to the list, which is also the delegate's parent and owner, and
// reports a fixed row height with no demand on width.
IconListDelegate::IconListDelegate(IconList& list) : QStyledItemDelegate(&list), _list(list) {}

void IconListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    _list.PaintRow(*painter, option, index.row());
}

QSize IconListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {0, IconList::RowHeight};
}
