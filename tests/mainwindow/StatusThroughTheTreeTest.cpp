// A new status from the done box or the task editor changes the task and
// the tree below and above it as one: a refused write anywhere in the branch
// leaves all of it as it was, in memory and in the table.
#include "tests/mainwindow/TaskCommandFixture.h"

#include <QComboBox>

namespace {

class StatusThroughTheTree : public TaskCommandTest {
protected:
    // "Write report" over "Collect figures", whose row cannot be written.
    void StartWithTheChildRefused()
    {
        StartOnFixture();
        Form->TodoApp()->FNexusDb->Exec(
            QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Todos WHEN NEW.sTdoTitle='Collect figures' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }

    void ExpectTheBranchAsItWas()
    {
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Application Error"));
        EXPECT_EQ(Task(QStringLiteral("Write report"))->StatusID, TodoStatus::Open);
        EXPECT_EQ(Task(QStringLiteral("Collect figures"))->StatusID, TodoStatus::Created);
        const auto stored = StoredTasks();
        EXPECT_EQ(Stored(stored, QStringLiteral("Write report"))->StatusID, TodoStatus::Open);
        EXPECT_EQ(Stored(stored, QStringLiteral("Collect figures"))->StatusID, TodoStatus::Created);
    }
};

TEST_F(StatusThroughTheTree, TheDoneBox)
{
    StartWithTheChildRefused();
    TTodo* const report = Task(QStringLiteral("Write report"));

    ASSERT_TRUE(Model().setData(Model().IndexOfTodo(report, TodoColumn::Done), Qt::Checked, Qt::CheckStateRole));
    WaitUntil([this] { return !Boxes.empty(); });

    ExpectTheBranchAsItWas();
    EXPECT_NE(Row(QStringLiteral("Write report"), TodoColumn::Done).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(StatusThroughTheTree, TheTaskEditor)
{
    StartWithTheChildRefused();
    Select(QStringLiteral("Write report"));
    AnswerEditor([this](QDialog& editor) {
        Find<QComboBox>(editor, "cmbStatus").setCurrentIndex(Form->TodoApp()->Status->IndexOfID(TodoStatus::Cancelled));
    });
    Action("acEditTodo")->trigger();

    ExpectTheBranchAsItWas();
}

} // namespace
