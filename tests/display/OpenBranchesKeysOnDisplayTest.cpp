// Keys move through the rows of open branches that the view has not yet
// laid out as through any other row.

#include "tests/mainwindow/DeepBranchesFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class OpenBranchesKeysOnDisplayTest : public testing::Test, protected DeepBranchesFixture {
protected:
    OpenBranchesKeysOnDisplayTest()
    {
        View.resize(600, 200);
        AddDeepBranches();
        View.show();
        View.activateWindow();
        View.RefreshRootNodes(-1);
    }

    QString CurrentTitle() const
    {
        const TTodo* const todo = Model.TodoOfIndex(View.currentIndex());
        return todo ? todo->Title : QString();
    }
};

} // namespace

TEST_F(OpenBranchesKeysOnDisplayTest, EndReachesTheLastRowDeepInABranchNotYetInSightAndArrowsWalkBack)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(&View));
    ASSERT_FALSE(View.isExpanded(Row(Title("Child", 39))));

    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        QTest::keyClick(&View, Qt::Key_Home);
        EXPECT_EQ(CurrentTitle(), Title("Top", 0));
        QTest::keyClick(&View, Qt::Key_End, modifiers);
        EXPECT_EQ(CurrentTitle(), Title("Grand", 39));
        EXPECT_EQ(View.FirstSelectedTodo(), Task(Title("Grand", 39)));
        const QRect title = View.visualRect(View.currentIndex().siblingAtColumn(TodoColumn::Title));
        EXPECT_TRUE(View.viewport()->rect().contains(title.center())) << title.y();
    }

    // Up from the end walks back through the open branches.
    QStringList walked;
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(&View, Qt::Key_Up);
        walked << CurrentTitle();
    }
    EXPECT_EQ(walked, (QStringList{Title("Child", 39), Title("Top", 39), Title("Grand", 38), Title("Child", 38)}));

    // Down from the top goes into the branch of the first row; pages down
    // end on the last row of the open tree.
    QTest::keyClick(&View, Qt::Key_Home);
    QTest::keyClick(&View, Qt::Key_Down);
    EXPECT_EQ(CurrentTitle(), Title("Child", 0));
    for (int page = 0; page < 3 * TopRows; ++page)
        QTest::keyClick(&View, Qt::Key_PageDown);
    EXPECT_EQ(CurrentTitle(), Title("Grand", 39));
}
