#include "library/ui/GVTree.h"

#include "library/ui/WidgetHelpers.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTreeView>

#include <vector>

namespace GVTree {

namespace {

// Repaints one row across all columns; the tree drops the row's cached height.
void invalidateRow(QTreeView& tree, const QModelIndex& index)
{
    const QAbstractItemModel* const model = index.model();
    const int lastColumn = model->columnCount(index.parent()) - 1;
    if (lastColumn < 0)
        return;
    tree.dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(lastColumn));
}

// Whether the row's whole height lies in the visible part of the view.
bool isWhollyInSight(const QTreeView& tree, const QModelIndex& index)
{
    const QRect row = tree.visualRect(index);
    return row.isValid() && row.top() >= 0 && row.bottom() < tree.viewport()->height();
}

// Holds off the view's own scrolling to a new current row while it lives:
// whether the row moves is decided here alone.
class TOwnScrollingHeld {
public:
    explicit TOwnScrollingHeld(QAbstractItemView& view) : m_view(view), m_was(view.hasAutoScroll())
    {
        m_view.setAutoScroll(false);
    }
    ~TOwnScrollingHeld() { m_view.setAutoScroll(m_was); }
    TOwnScrollingHeld(const TOwnScrollingHeld&) = delete;
    TOwnScrollingHeld& operator=(const TOwnScrollingHeld&) = delete;

private:
    QAbstractItemView& m_view;
    const bool m_was;
};

} // namespace

bool IsRowShown(const QTreeView& tree, const QModelIndex& index)
{
    if (!index.isValid() || index.model() != tree.model())
        return false;
    for (QModelIndex row = index; row.isValid(); row = row.parent())
        if (tree.isRowHidden(row.row(), row.parent()))
            return false;
    return true;
}

void ReinitNodeAndParents(QTreeView& tree, const QModelIndex& node)
{
    if (!node.isValid() || node.model() != tree.model())
        return;
    const QAbstractItemModel* const model = node.model();

    // The node and its subtree, parents before children; a work list keeps
    // deep branches off the call stack.
    std::vector<QModelIndex> pending{node.siblingAtColumn(0)};
    while (!pending.empty()) {
        const QModelIndex current = pending.back();
        pending.pop_back();
        invalidateRow(tree, current);
        for (int row = model->rowCount(current) - 1; row >= 0; --row)
            pending.push_back(model->index(row, 0, current));
    }
    for (QModelIndex ancestor = node.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        invalidateRow(tree, ancestor);
}

void SelectNode(QTreeView& tree, const QModelIndex& node, TFocus focus)
{
    if (!IsRowShown(tree, node))
        return;
    QItemSelectionModel* const selection = tree.selectionModel();
    if (!selection)
        return;

    // A row the user can already see stays where it is: his next click
    // lands where he aims. Only a row out of sight is brought into view.
    const bool inSight = isWhollyInSight(tree, node);
    if (focus == TFocus::Take)
        GVcl::SafeSetFocus(&tree);
    for (QModelIndex ancestor = node.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        tree.expand(ancestor);
    {
        const TOwnScrollingHeld held(tree);
        selection->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (inSight)
        return;

    QScrollBar* const sideways = tree.horizontalScrollBar();
    const int left = sideways->value();
    tree.scrollTo(node, QAbstractItemView::PositionAtCenter);
    sideways->setValue(left);
}

} // namespace GVTree
