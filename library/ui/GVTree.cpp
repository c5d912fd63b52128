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

    if (focus == TFocus::Take)
        GVcl::SafeSetFocus(&tree);
    for (QModelIndex ancestor = node.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        tree.expand(ancestor);
    selection->setCurrentIndex(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    QScrollBar* const sideways = tree.horizontalScrollBar();
    const int left = sideways->value();
    tree.scrollTo(node, QAbstractItemView::PositionAtCenter);
    sideways->setValue(left);
}

} // namespace GVTree
