// The printed rows of a tree whose branches nest as deep as a chain of tasks.
#include "data/Todo.h"
#include "dialogs/ReportRows.h"
#include "tests/support/SmallStack.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTreeView>

namespace {

// A chain of rows, each the only child of the one before; every row stands
// for the same task. Rows are numbered by depth in their internal identifier.
class TChainModel : public QAbstractItemModel {
public:
    explicit TChainModel(int depth) : m_depth(depth) {}

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        const quintptr depth = parent.isValid() ? parent.internalId() + 1 : 0;
        return row == 0 && column == 0 && depth < static_cast<quintptr>(m_depth) ? createIndex(0, 0, depth)
                                                                                 : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& child) const override
    {
        return child.isValid() && child.internalId() > 0 ? createIndex(0, 0, child.internalId() - 1) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override
    {
        const quintptr depth = parent.isValid() ? parent.internalId() + 1 : 0;
        return depth < static_cast<quintptr>(m_depth) ? 1 : 0;
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_depth;
};

TEST(ReportRowsDepth, EveryRowOfAnOpenChainIsPrintedAtAnyDepth)
{
    for (const int depth : {1, 30000, 100000}) {
        SCOPED_TRACE(depth);
        TChainModel model(depth);
        QTreeView tree;
        tree.setModel(&model);
        const TTodo task;
        const TTreeViewRowSource source(
            tree, [&task](const QModelIndex&) { return &task; },
            [](const TTodo&) { return 0; }, [](const QModelIndex&) { return true; });

        std::vector<TReportRow> rows;
        RunOnSmallStack([&] { rows = source.VisibleRows(); });
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(depth));
    }
}

} // namespace
