// The item painter of an IconList: rows of a fixed height, each drawn by the list.
#pragma once

#include <QStyledItemDelegate>

class IconList;

class IconListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit IconListDelegate(IconList& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    IconList& _list;
};
