/*
 * Tests the GVTree helpers on a QTreeView over a fresh 40-row model built per test: SelectNode
 * opening closed ancestors, selecting and scrolling, IsRowShown, and ReinitNodeAndParents. The
 * fixture's view is short, so most rows start out of sight and SelectNode's scrolling is
 * observable through the scroll bar and visual rectangles.
 */
#include "library/ui/GVTree.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
        // 120 pixels shows only a handful of rows, leaving r30 and beyond well below the bottom.
        tree.resize(200, 120);
        tree.show();
    }

    QModelIndex index(const char* text) const
    {
        // Texts are unique across the model, so the first recursive match is the item meant.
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
    // SelectNode replaces the selection: only b is selected.
    EXPECT_EQ(tree.selectionModel()->selectedRows(), QModelIndexList{index("b")});

    GVTree::SelectNode(tree, index("r30"));
    EXPECT_EQ(tree.selectionModel()->selectedRows(), QModelIndexList{index("r30")});
    const QRect row = tree.visualRect(index("r30"));
    // "Centred" allows one row height of slack either way.
    EXPECT_NEAR(row.center().y(), tree.viewport()->height() / 2, row.height());
}

TEST_F(GVTreeFixture, SelectNodeLeavesHiddenRowsAndRowsInHiddenBranchesAlone)
{
    GVTree::SelectNode(tree, index("r2"));
    const int scrolled = tree.verticalScrollBar()->value();
    // Hiding r1 also hides a and b beneath it.
    tree.setRowHidden(1, {}, true);
    tree.setRowHidden(35, {}, true);

    for (const char* hidden : {"r1", "b", "r35"}) {
        EXPECT_FALSE(GVTree::IsRowShown(tree, index(hidden))) << hidden;
        GVTree::SelectNode(tree, index(hidden));
        // For each hidden row the current row, the expansion of r1 and the scroll position all
        // stay as they were.
        EXPECT_EQ(tree.currentIndex(), index("r2")) << hidden;
        EXPECT_FALSE(tree.isExpanded(index("r1"))) << hidden;
        EXPECT_EQ(tree.verticalScrollBar()->value(), scrolled) << hidden;
    }
    // An invalid index is ignored in the same way.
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
    // Signals are blocked, so the view is not told of the new 40-pixel size hints and keeps its
    // cached heights.
    for (const char* text : {"r1", "a", "b", "r2"})
        model.itemFromIndex(index(text))->setData(QSize(10, 40), Qt::SizeHintRole);
    model.blockSignals(false);
    EXPECT_EQ(tree.visualRect(index("a")).height(), before);

    // a, its child b and its ancestor r1 are measured again; r2, outside the branch, keeps its old
    // height.
    GVTree::ReinitNodeAndParents(tree, index("a"));
    for (const char* text : {"r1", "a", "b"})
        EXPECT_EQ(tree.visualRect(index(text)).height(), 40) << text;
    EXPECT_EQ(tree.visualRect(index("r2")).height(), before);
}

TEST_F(GVTreeFixture, SelectNodeLeavesARowWhollyInSightWhereItStandsAndCentresAnyOther)
{
    // r11 gets a child c, which stays collapsed and therefore has no visual rectangle.
    model.item(11)->appendRow(new QStandardItem(QStringLiteral("c")));
    // Eight and a half rows in sight, so the ninth is cut by the bottom edge.
    const int rowHeight = tree.visualRect(index("r0")).height();
    // Sets the viewport to 8.5 rows: outer height minus viewport height plus 17/2 rows, e.g. 170
    // px for 20-px rows.
    tree.resize(tree.width(), tree.height() - tree.viewport()->height() + rowHeight * 17 / 2);
    QCoreApplication::processEvents();
    const auto rowAt = [this](int y) { return tree.indexAt(QPoint(1, y)); };
    // bottom is the last pixel row inside the viewport.
    const int bottom = tree.viewport()->height() - 1;

    struct TCase {
        const char* Name;
        std::function<QModelIndex()> Row;
        bool Stays;
    };
    const std::vector<TCase> cases = {
        {"first row in sight", [&] { return index("r10"); }, true},
        {"row in the middle", [&] { return rowAt(bottom / 2); }, true},
        {"last row wholly in sight", [&] { return rowAt(bottom - rowHeight); }, true},
        {"row cut by the bottom edge", [&] { return rowAt(bottom); }, false},
        {"row below the view", [&] { return index("r30"); }, false},
        {"row above the view", [&] { return index("r4"); }, false},
        {"row in a closed branch whose parent is in sight", [&] { return index("c"); }, false},
    };
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.Name);
        tree.collapseAll();
        // Every case starts from the same state: all collapsed with r10 at the top.
        tree.scrollTo(index("r10"), QAbstractItemView::PositionAtTop);
        ASSERT_EQ(rowAt(0), index("r10"));
        const QModelIndex row = each.Row();
        const QRect before = tree.visualRect(row);
        // Checks each case's Stays flag against the geometry, so the table stays true if row
        // heights change.
        ASSERT_EQ(each.Stays, before.isValid() && before.top() >= 0 && before.bottom() <= bottom);
        const int scrolled = tree.verticalScrollBar()->value();

        GVTree::SelectNode(tree, row);
        EXPECT_EQ(tree.currentIndex(), row);
        const QRect after = tree.visualRect(row);
        if (each.Stays) {
            EXPECT_EQ(tree.verticalScrollBar()->value(), scrolled);
            EXPECT_EQ(after, before);
        } else {
            // Any row not wholly in sight ends up centred within a row height.
            EXPECT_NEAR(after.center().y(), tree.viewport()->height() / 2, rowHeight);
        }
    }
}
