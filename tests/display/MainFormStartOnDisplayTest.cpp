/*
 * Starts the main window on an X display (the xcb platform) and checks that it comes up as the
 * active window, with the first top-level row current and selected and its task's title reported
 * as the selected one.
 */
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>

namespace {

using MainFormStartOnDisplayTest = StartedMainFormTest;

} // namespace

TEST_F(MainFormStartOnDisplayTest, TheStartedWindowIsActiveWithTheFirstRowCurrentAndHighlighted)
{
    StartShown();
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_EQ(QApplication::activeWindow(), Form.get());

    const QModelIndex current = Tree().currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.row(), 0);
    EXPECT_FALSE(current.parent().isValid());
    EXPECT_TRUE(Tree().selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(SelectedTitle(), Model().TodoOfIndex(current)->Title);
}
