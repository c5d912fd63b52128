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
    if (m_tree.model())
        AddVisibleChildren(m_tree.rootIndex(), rows);
    return rows;
}

void TTreeViewRowSource::AddVisibleChildren(const QModelIndex& parent, std::vector<TReportRow>& rows) const
{
    const QAbstractItemModel& model = *m_tree.model();
    const int count = model.rowCount(parent);
    for (int row = 0; row < count; ++row) {
        if (m_tree.isRowHidden(row, parent))
            continue;
        const QModelIndex index = model.index(row, 0, parent);
        if (const TTodo* const todo = m_todoOfIndex(index))
            rows.push_back({todo, m_nestingLevel(*todo)});
        if (m_isOpen ? m_isOpen(index) : m_tree.isExpanded(index))
            AddVisibleChildren(index, rows);
    }
}
