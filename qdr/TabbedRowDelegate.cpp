// Draws list rows whose texts hold tabs.
#include "TabbedRowDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

TabbedRowDelegate::TabbedRowDelegate(QObject* parent, int tabStop) : QStyledItemDelegate(parent), _tabStop(tabStop) {}

void TabbedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString text = plain.text;
    // With the text removed, the style draws only the rest of the item, such as background and
    // selection. The text is drawn separately below and would otherwise appear twice.
    plain.text.clear();
    // An option without a widget falls back to the application's style.
    QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    // With a tab stop of 40, text that ends at 55 continues after a tab at 80.
    layout.setTabStopDistance(_tabStop);
    layout.setWrapMode(QTextOption::NoWrap);
    // Saving and restoring keeps the pen set here from affecting whatever is painted next.
    painter->save();
    painter->setPen(
        plain.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(plain.rect.adjusted(2, 0, -2, 0), text, layout);
    painter->restore();
}
