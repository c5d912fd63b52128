// Adding a task when the task tables have given the highest identifier.
#include "tests/mainwindow/TaskCommandFixture.h"

#include <QLineEdit>

#include <gmock/gmock.h>

namespace {

using AddTaskAtTheLimit = TaskCommandTest;

// The identifiers above the highest one given are used up, but the fixture's
// four tasks leave nearly every one below it free: the task is added under
// the lowest of them.
TEST_F(AddTaskAtTheLimit, TheTaskTakesTheLowestFreeIdentifier)
{
    StartOnFixture();
    Form->TodoApp()->FNexusDb->Exec(QStringLiteral("UPDATE sqlite_sequence SET seq=2147483647 WHERE name='Todos'"));
    AnswerEditor(
        [](QDialog& editor) { Find<QLineEdit>(editor, "txtHeader").setText(QStringLiteral("Post a letter")); });

    Action("acAddTodo")->trigger();

    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(EditorTitles.size(), 1u);
    const TTodo* const added = Task(QStringLiteral("Post a letter"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ID, 5);
    const auto stored = StoredTasks();
    const TTodo* const row = Stored(stored, QStringLiteral("Post a letter"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ID, 5);
}

// A task that could not be stored is refused before the editor opens: here a
// row given an identifier beyond the 32-bit range behind the program's back.
TEST_F(AddTaskAtTheLimit, SaysSoBeforeTheEditorOpens)
{
    StartOnFixture();
    Form->TodoApp()->FNexusDb->Exec(QStringLiteral("UPDATE Todos SET nTdoID=4294967296 WHERE nTdoID=4"));
    bool editorOpened = false;
    QTimer::singleShot(0, [&editorOpened] {
        if (QWidget* const editor = QApplication::activeModalWidget()) {
            editorOpened = true;
            editor->close();
        }
    });

    Action("acAddTodo")->trigger();
    QApplication::processEvents();

    EXPECT_FALSE(editorOpened) << "the user typed a task that cannot be stored";
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_THAT(Boxes[0].Text.toStdString(),
                testing::HasSubstr("the field ID of the task 4294967296 in the table Todos is out of range"));
    EXPECT_EQ(Todos().List().Count(), 4);
    EXPECT_FALSE(Form->TodoApp()->FBusy);
}

} // namespace
