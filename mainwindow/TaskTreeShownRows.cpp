/*
 * Tracks the task-tree rows a user can scroll through, whether or not the view has laid them out:
 * which branches are open, which rows the filter hides, how to step between rows, and how many
 * rows there are. A branch is open either because the view has it expanded or, after Reset(true),
 * because its task's ID is not in the set of branches the user closed. Hidden rows are keyed by
 * the model node that each index carries. First, Below and Above skip hidden rows and go down only
 * into open branches. Every change calls Changed, so the next Count recounts.
 */
#include "mainwindow/TaskTreeShownRows.h"

#include "data/Todo.h"
#include "mainwindow/TaskTreeModel.h"

#include <QTreeView>

#include <algorithm>
#include <vector>

TTaskTreeShownRows::TTaskTreeShownRows(const TTaskTreeModel& model, const QTreeView& view) : m_model(model), m_view(view)
{
}

void TTaskTreeShownRows::Reset(bool openUnlessClosed)
{
    m_openUnlessClosed = openUnlessClosed;
    // These hold task IDs and node pointers from the old rows, so new rows start with neither.
    m_closedByUser.clear();
    m_hiddenRows.clear();
    Changed();
}

bool TTaskTreeShownRows::IsBranchOpen(const QModelIndex& index) const
{
    // Any column stands for its row; expansion and child counts are asked of column 0.
    const QModelIndex row = index.siblingAtColumn(0);
    if (!m_openUnlessClosed)
        return row.isValid() && m_view.isExpanded(row);
    // A row without children has no branch, even if the user never closed it.
    if (m_model.rowCount(row) == 0)
        return false;
    if (m_closedByUser.isEmpty())
        return true;
    // Closing is remembered by task ID, not position, so it follows the task when a sort moves it;
    // a row without a task counts as closed.
    const TTodo* const todo = m_model.TodoOfIndex(row);
    return todo && !m_closedByUser.contains(todo->ID);
}

void TTaskTreeShownRows::NoteClosed(const QModelIndex& row)
{
    // A row without a task records nothing, but the count is still dropped.
    if (const TTodo* const todo = m_model.TodoOfIndex(row))
        m_closedByUser.insert(todo->ID);
    Changed();
}

void TTaskTreeShownRows::NoteOpened(const QModelIndex& row)
{
    if (!m_closedByUser.isEmpty())
        if (const TTodo* const todo = m_model.TodoOfIndex(row))
            m_closedByUser.remove(todo->ID);
    Changed();
}

bool TTaskTreeShownRows::SetHidden(const QModelIndex& row, bool hide)
{
    const void* const node = row.internalPointer();
    // No change gives false without dropping the cached count.
    if (m_hiddenRows.contains(node) == hide)
        return false;
    if (hide)
        m_hiddenRows.insert(node);
    else
        m_hiddenRows.remove(node);
    Changed();
    return true;
}

bool TTaskTreeShownRows::IsHidden(const QModelIndex& row) const
{
    return !m_hiddenRows.isEmpty() && m_hiddenRows.contains(row.internalPointer());
}

bool TTaskTreeShownRows::isHidden(int row, const QModelIndex& parent) const
{
    // The index is built only to reach the row's node, the key the hidden set uses.
    return !m_hiddenRows.isEmpty() && m_hiddenRows.contains(m_model.index(row, 0, parent).internalPointer());
}

QModelIndex TTaskTreeShownRows::First() const
{
    for (int row = 0; row < m_model.rowCount(); ++row)
        if (!isHidden(row, {}))
            return m_model.index(row, 0);
    return {};
}

QModelIndex TTaskTreeShownRows::Below(const QModelIndex& row) const
{
    if (IsBranchOpen(row))
        for (int child = 0; child < m_model.rowCount(row); ++child)
            if (!isHidden(child, row))
                return m_model.index(child, 0, row);
    // With no shown child, each level upward is tried for a later shown sibling: below the last
    // child of top row 2, the next shown top row from 3 on comes next.
    for (QModelIndex at = row.siblingAtColumn(0); at.isValid(); at = at.parent()) {
        const QModelIndex parent = at.parent();
        for (int sibling = at.row() + 1; sibling < m_model.rowCount(parent); ++sibling)
            if (!isHidden(sibling, parent))
                return m_model.index(sibling, 0, parent);
    }
    return {};
}

QModelIndex TTaskTreeShownRows::lastChild(const QModelIndex& parent) const
{
    for (int child = m_model.rowCount(parent) - 1; child >= 0; --child)
        if (!isHidden(child, parent))
            return m_model.index(child, 0, parent);
    return {};
}

QModelIndex TTaskTreeShownRows::lastIn(QModelIndex row) const
{
    while (IsBranchOpen(row)) {
        const QModelIndex child = lastChild(row);
        if (!child.isValid())
            break;
        row = child;
    }
    return row;
}

QModelIndex TTaskTreeShownRows::Above(const QModelIndex& row) const
{
    const QModelIndex parent = row.parent();
    for (int sibling = row.row() - 1; sibling >= 0; --sibling)
        if (!isHidden(sibling, parent))
            return lastIn(m_model.index(sibling, 0, parent));
    // With no shown sibling above, the parent comes next; at top level that is the invalid index,
    // meaning nothing is above.
    return parent;
}

bool TTaskTreeShownRows::IsReachable(const QModelIndex& row) const
{
    if (!row.isValid() || IsHidden(row.siblingAtColumn(0)))
        return false;
    for (QModelIndex ancestor = row.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        if (IsHidden(ancestor) || !IsBranchOpen(ancestor))
            return false;
    return true;
}

bool TTaskTreeShownRows::ComesBefore(const QModelIndex& row, const QModelIndex& other)
{
    const auto path = [](QModelIndex index) {
        std::vector<int> rows;
        for (index = index.siblingAtColumn(0); index.isValid(); index = index.parent())
            rows.push_back(index.row());
        std::reverse(rows.begin(), rows.end());
        return rows;
    };
    // A parent comes before its children: a shorter path that starts the
    // other one sorts first.
    const std::vector<int> mine = path(row);
    const std::vector<int> theirs = path(other);
    // Example: [1] against [1,0] gives true, and [1,0] against [2] gives true.
    return std::lexicographical_compare(mine.begin(), mine.end(), theirs.begin(), theirs.end());
}

int TTaskTreeShownRows::Count() const
{
    if (m_count >= 0)
        return m_count;
    // Branch by branch: no row is asked for its parent.
    int count = 0;
    std::vector<QModelIndex> pending{QModelIndex()};
    while (!pending.empty()) {
        const QModelIndex parent = pending.back();
        pending.pop_back();
        for (int row = 0; row < m_model.rowCount(parent); ++row) {
            if (isHidden(row, parent))
                continue;
            ++count;
            // A hidden row is skipped with its whole branch, since its children are never pushed.
            if (const QModelIndex child = m_model.index(row, 0, parent); IsBranchOpen(child))
                pending.push_back(child);
        }
    }
    m_count = count;
    return count;
}
