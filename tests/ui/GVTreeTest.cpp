#include "library/ui/GVTree.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Root rows "r0".."r39"; r1 holds "a" holding "b"; the view is small, so
// most rows lie below its bottom.
struct GVTreeFixture : testing::Test {
    GVTreeFixture()
    {
        for (int row = 0; row < 40; ++row)
            model.appendRow(new QStandardItem(QStringLiteral("r%1").arg(row)));
        auto* const a = new QStandardItem(QStringLiteral("a"));
        model.item(1)->appendRow(a);
        a->appendRow(new QStandardItem(QStringLiteral("b")));
        tree.setModel(&model);
        tree.resize(200, 120);
        tree.show();
    }

    QModelIndex index(const char* text) const
    {
        return model.findItems(QLatin1String(text), Qt::MatchRecursive).value(0)->index();
    }

    QStandardItemModel model;
    QTreeView tree;
};

} // namespace

TEST_F(GVTreeFixture, SelectNodeOpensClosedParentsAndCentresTheRow)
{
    GVTree::SelectNode(tree, index("b"));
    EXPECT_TRUE(tree.isExpanded(index("a")));
    EXPECT_TRUE(tree.isExpanded(index("r1")));
    EXPECT_EQ(tree.currentIndex(), index("b"));
    EXPECT_EQ(tree.selectionModel()->selectedRows(), QModelIndexList{index("b")});

    GVTree::SelectNode(tree, index("r30"));
    EXPECT_EQ(tree.selectionModel()->selectedRows(), QModelIndexList{index("r30")});
    const QRect row = tree.visualRect(index("r30"));
    EXPECT_NEAR(row.center().y(), tree.viewport()->height() / 2, row.height());
}

TEST_F(GVTreeFixture, SelectNodeLeavesHiddenRowsAndRowsInHiddenBranchesAlone)
{
    GVTree::SelectNode(tree, index("r2"));
    const int scrolled = tree.verticalScrollBar()->value();
    tree.setRowHidden(1, {}, true);
    tree.setRowHidden(35, {}, true);

    for (const char* hidden : {"r1", "b", "r35"}) {
        EXPECT_FALSE(GVTree::IsRowShown(tree, index(hidden))) << hidden;
        GVTree::SelectNode(tree, index(hidden));
        EXPECT_EQ(tree.currentIndex(), index("r2")) << hidden;
        EXPECT_FALSE(tree.isExpanded(index("r1"))) << hidden;
        EXPECT_EQ(tree.verticalScrollBar()->value(), scrolled) << hidden;
    }
    GVTree::SelectNode(tree, QModelIndex());
    EXPECT_EQ(tree.currentIndex(), index("r2"));
    EXPECT_TRUE(GVTree::IsRowShown(tree, index("r2")));
}

TEST_F(GVTreeFixture, ReinitNodeAndParentsMeasuresTheBranchAndItsAncestorsAgain)
{
    tree.expandAll();
    QCoreApplication::processEvents();
    const int before = tree.visualRect(index("a")).height();

    // Changed behind the view's back: it keeps the heights it measured.
    model.blockSignals(true);
    for (const char* text : {"r1", "a", "b", "r2"})
        model.itemFromIndex(index(text))->setData(QSize(10, 40), Qt::SizeHintRole);
    model.blockSignals(false);
    EXPECT_EQ(tree.visualRect(index("a")).height(), before);

    GVTree::ReinitNodeAndParents(tree, index("a"));
    for (const char* text : {"r1", "a", "b"})
        EXPECT_EQ(tree.visualRect(index(text)).height(), 40) << text;
    EXPECT_EQ(tree.visualRect(index("r2")).height(), before);
}
