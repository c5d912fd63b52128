// The done box changes the task and the tree below and above it as one.
#include "tests/mainwindow/TaskCommandFixture.h"

namespace {

using DoneBox = TaskCommandTest;

TEST_F(DoneBox, ARefusedWriteInTheTreeLeavesTheTickedTaskAsItWas)
{
    StartOnFixture();
    // The trigger aborts every update of the 'Collect figures' row, so the write that ticking
    // 'Write report' makes across the tree is refused.
    Form->TodoApp()->FNexusDb->Exec(
        QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Todos WHEN NEW.sTdoTitle='Collect figures' "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    TTodo* const report = Task(QStringLiteral("Write report"));

    ASSERT_TRUE(Model().setData(Model().IndexOfTodo(report, TodoColumn::Done), Qt::Checked, Qt::CheckStateRole));
    // The refusal is reported in a message box; this waits until the fixture has recorded one.
    WaitUntil([this] { return !Boxes.empty(); });

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Application Error"));
    EXPECT_EQ(report->StatusID, TodoStatus::Open);
    EXPECT_EQ(Task(QStringLiteral("Collect figures"))->StatusID, TodoStatus::Created);
    // The refusal is checked in three places: the tasks in memory above, the stored rows here, and
    // the tree's done box below.
    const auto stored = StoredTasks();
    EXPECT_EQ(Stored(stored, QStringLiteral("Write report"))->StatusID, TodoStatus::Open);
    EXPECT_EQ(Stored(stored, QStringLiteral("Collect figures"))->StatusID, TodoStatus::Created);
    EXPECT_NE(Row(QStringLiteral("Write report"), TodoColumn::Done).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

} // namespace
