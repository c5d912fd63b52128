#include "mainwindow/TaskTreeDelegate.h"

#include "library/ui/ColorConvert.h"
#include "mainwindow/TaskTreeModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

#include <utility>

TTaskTreeDelegate::TTaskTreeDelegate(TOptionsSource options, QObject* parent)
    : QStyledItemDelegate(parent), m_options(std::move(options))
{
}

void TTaskTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Painting runs inside Qt's event loop, where no exception may go.
    try {
        static const TTdAppOptions defaults;
        const TTdAppOptions& options = m_options ? m_options() : defaults;

        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        if (cell.state & QStyle::State_Selected) {
            // Without the selected state the style keeps the row's text colour.
            cell.state &= ~QStyle::State_Selected;
            cell.backgroundBrush = BgrToQColor(options.SelectedBkColor);
        }
        cell.state &= ~QStyle::State_HasFocus;
        const QWidget* const widget = cell.widget;
        QStyle* const style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        PaintGridLines(*painter, option.rect, options);
    } catch (...) {
    }
}

QSize TTaskTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    try {
        const int height = index.data(TaskTreeRole::RowHeight).toInt();
        // A tree view asks for row heights with a rectangle of width -1 and
        // reads only the height. Laying out every cell's text then would make
        // the first jump to a row far down a long list take seconds, since
        // the view measures every row above it.
        if (height > 0 && option.rect.width() < 0)
            return {0, height};
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (height > 0)
            size.setHeight(height);
        return size;
    } catch (...) {
        return {};
    }
}

bool TTaskTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    // The current cell of a row the program selected is the done box, and
    // Space would tick it; Space and every other key belong to the search
    // by title.
    if (event->type() == QEvent::KeyPress)
        return false;
    // A double click ticks or clears the box once, with its first click: the
    // release of its second would undo that while the task editor opens.
    switch (event->type()) {
    case QEvent::MouseButtonPress: m_releaseEndsDoubleClick = false; break;
    case QEvent::MouseButtonDblClick: m_releaseEndsDoubleClick = true; break;
    case QEvent::MouseButtonRelease:
        if (std::exchange(m_releaseEndsDoubleClick, false))
            return false;
        break;
    default: break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool TTaskTreeDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        static_cast<const QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    return QStyledItemDelegate::eventFilter(editor, event);
}

void TTaskTreeDelegate::PaintGridLines(QPainter& painter, const QRect& rect, const TTdAppOptions& options,
                                       bool vertical)
{
    vertical = vertical && options.ShowVertGridLines;
    if (!options.ShowHorzGridLines && !vertical)
        return;
    painter.save();
    painter.setPen(QPen(BgrToQColor(options.GridColor), 0, options.DottedGrid ? Qt::DotLine : Qt::SolidLine));
    if (options.ShowHorzGridLines)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (vertical)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}
