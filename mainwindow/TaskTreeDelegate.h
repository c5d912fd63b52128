#pragma once

#include "data/AppOptions.h"

#include <QStyledItemDelegate>

#include <functional>

class QPainter;

// Paints the cells of the task tree: the row's own font and colours (also
// while selected, when only the background takes SelectedBkColor), no focus
// rectangle, the row height the model gives (TaskTreeRole::RowHeight) and the
// grid lines the options ask for. It reads the options at every paint, so a
// preview can point it at a record being edited. The done box changes by a
// click only, never by a key.
class TTaskTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using TOptionsSource = std::function<const TTdAppOptions&()>;

    explicit TTaskTreeDelegate(TOptionsSource options, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    // A title being edited in place stays open, uncommitted, while another
    // window has the focus (a reminder that came up, for one): the user
    // goes on typing it when the window comes back.
    bool eventFilter(QObject* editor, QEvent* event) override;

    // The horizontal line along the bottom of rect and (unless vertical is
    // off) the vertical line along its right side, each when the options
    // switch it on.
    static void PaintGridLines(QPainter& painter, const QRect& rect, const TTdAppOptions& options,
                               bool vertical = true);

private:
    TOptionsSource m_options;
    // The next release ends a double click.
    bool m_releaseEndsDoubleClick = false;
};
