// Draws list rows whose texts hold tabs: each tab moves on to the next multiple of the
// list's tab stop, as the game's report lists line up their columns.
#pragma once

#include <QStyledItemDelegate>

class TabbedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TabbedRowDelegate(QObject* parent, int tabStop);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int _tabStop;
};
