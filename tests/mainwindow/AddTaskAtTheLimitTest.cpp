// Adding a task when the task tables have no identifier left.
#include "tests/mainwindow/TaskCommandFixture.h"

#include <gmock/gmock.h>

namespace {

using AddTaskAtTheLimit = TaskCommandTest;

TEST_F(AddTaskAtTheLimit, SaysSoBeforeTheEditorOpens)
{
    StartOnFixture();
    Form->TodoApp()->FNexusDb->Exec(QStringLiteral("UPDATE sqlite_sequence SET seq=2147483647 WHERE name='Todos'"));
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
    EXPECT_THAT(Boxes[0].Text.toStdString(), testing::HasSubstr("no identifier left for a new task"));
    EXPECT_EQ(Todos().List().Count(), 4);
    EXPECT_FALSE(Form->TodoApp()->FBusy);
}

} // namespace
