/*
 * Lists the task rows a tree view shows by walking its model depth first with an explicit stack of
 * open branches. Each visible row with a task is added before the rows under it, so the list
 * follows the display order.
 */
#include "dialogs/ReportRows.h"

#include <QTreeView>

TTreeViewRowSource::TTreeViewRowSource(const QTreeView& tree, TTodoOfIndex todoOfIndex, TNestingLevel nestingLevel,
                                       TIsOpen isOpen)
    : m_tree(tree), m_todoOfIndex(std::move(todoOfIndex)), m_nestingLevel(std::move(nestingLevel)),
      m_isOpen(std::move(isOpen))
{
}

std::vector<TReportRow> TTreeViewRowSource::VisibleRows() const
{
    std::vector<TReportRow> rows;
    const QAbstractItemModel* const model = m_tree.model();
    if (!model)
        return rows;
    // The open branches being walked, innermost last, each with its next row:
    // a stack of them rather than recursion, as branches nest as deep as the tasks.
    struct TBranch {
        QModelIndex Parent;
        int NextRow;
        int RowCount;
    };
    std::vector<TBranch> branches{{m_tree.rootIndex(), 0, model->rowCount(m_tree.rootIndex())}};
    while (!branches.empty()) {
        TBranch& branch = branches.back();
        if (branch.NextRow == branch.RowCount) {
            branches.pop_back();
            continue;
        }
        // The row is advanced before any child branch is pushed, so returning to this branch
        // resumes at the next row.
        const int row = branch.NextRow++;
        const QModelIndex parent = branch.Parent;
        // A hidden row is skipped along with everything under it.
        if (m_tree.isRowHidden(row, parent))
            continue;
        const QModelIndex index = model->index(row, 0, parent);
        // A row without a task is left out, but its open children are still walked.
        if (const TTodo* const todo = m_todoOfIndex(index))
            rows.push_back({todo, m_nestingLevel(*todo)});
        // When isOpen is given it replaces the view's own expanded state entirely.
        if (m_isOpen ? m_isOpen(index) : m_tree.isExpanded(index))
            branches.push_back({index, 0, model->rowCount(index)});
    }
    return rows;
}
