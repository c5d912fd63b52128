/*
 * Checks the archive commands: archiving one task or every done task, the confirmation each one
 * asks for, viewing the archive, and restoring an archived subtree. It also covers hiding and
 * showing templates, and storing an in-place title edit before a view switch. Questions are
 * recorded in Boxes and answered with Answer. Results are read from the tree, from status panel 3
 * (which counts adds, deletes and archives) and from the live and archive tables. The Complete
 * helper marks one task done in memory and in its row, then rebuilds the tabs so the tree and the
 * commands see the new status.
 */
#include "mainwindow/TaskTabBar.h"
#include "tests/mainwindow/TaskCommandFixture.h"


#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class ArchiveCommands : public TaskCommandTest {
protected:
    // Completes a task in memory and in its row, without its children.
    void Complete(const QString& title)
    {
        TTodo* const task = Task(title);
        task->SetStatus(TodoStatus::OK);
        // Only this task's row is written, and its children keep their status, which the
        // open-child case depends on.
        Todos().DbUpdateStatus(*task);
        Form->BuildTabs();
    }
};

} // namespace

TEST_F(ArchiveCommands, ArchivingOneTaskAlwaysAsksAndCountsWhatMoved)
{
    // Switching the question off does not apply to a single task.
    StartOnFixture([](TTdAppOptions& o) { o.ConfirmArchive = false; });
    Select(QStringLiteral("Buy milk"));
    ASSERT_TRUE(Action("acArchiveTask")->isEnabled());

    // Answering No leaves the task in place; the later Yes archives it.
    Answer = QMessageBox::No;
    Action("acArchiveTask")->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Message"));
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Do you want to archive \"Buy milk\"?"));
    EXPECT_EQ(Boxes[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(Boxes[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_NE(Task(QStringLiteral("Buy milk")), nullptr);

    Answer = QMessageBox::Yes;
    Action("acArchiveTask")->trigger();
    EXPECT_EQ(Task(QStringLiteral("Buy milk")), nullptr);
    EXPECT_THAT(ShownTitles(), ElementsAre("Call plumber", "Write report", "Collect figures"));
    EXPECT_EQ(Status(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 1"));
    EXPECT_EQ(Notes(), QString()) << "no row has the focus after the rebuild";
    EXPECT_THAT(StoredTitles(TodoTable::Archive), ElementsAre("Buy milk"));
    // The stored titles come back sorted by name rather than in tree order.
    EXPECT_THAT(StoredTitles(), ElementsAre("Call plumber", "Collect figures", "Write report"));
}

TEST_F(ArchiveCommands, ADoneTaskWithAnOpenChildStaysButTheQuestionIsAsked)
{
    StartOnFixture();
    // Write report is now done but its child is still open, so the question is asked and Archived
    // stays 0.
    Complete(QStringLiteral("Write report"));
    Select(QStringLiteral("Write report"));
    Action("acArchiveTask")->trigger();
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Task(QStringLiteral("Write report")), nullptr);
    EXPECT_EQ(Status(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 0"));

    // With its child done as well, both move.
    Complete(QStringLiteral("Collect figures"));
    Select(QStringLiteral("Write report"));
    Action("acArchiveTask")->trigger();
    // Once the child is done too, archiving the parent moves both rows, so Archived becomes 2.
    EXPECT_EQ(Status(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 2"));
    EXPECT_THAT(StoredTitles(TodoTable::Archive), ElementsAre("Collect figures", "Write report"));
}

TEST_F(ArchiveCommands, ArchivingAllDoneTasksKeepsTheSelectedOpenTask)
{
    StartOnFixture();
    Complete(QStringLiteral("Call plumber"));
    Select(QStringLiteral("Write report"));

    Action("acArchiveTasks")->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Do you want to archive done Tasks (OK and Cancelled)?"));
    EXPECT_EQ(Boxes[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_THAT(ShownTitles(), ElementsAre("Write report", "Collect figures"));
    EXPECT_EQ(Focused(), QStringLiteral("Write report"));
    // Call plumber and the fixture's done Buy milk make two archived tasks, and the selected open
    // task keeps the focus.
    EXPECT_EQ(Status(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 2"));
    EXPECT_FALSE(Action("acArchiveTasks")->isEnabled()) << "nothing is left to archive";
    EXPECT_THAT(StoredTitles(TodoTable::Archive), ElementsAre("Buy milk", "Call plumber"));
}

TEST_F(ArchiveCommands, WithoutConfirmationArchivingAllAsksNothing)
{
    StartOnFixture([](TTdAppOptions& o) { o.ConfirmArchive = false; });
    Action("acArchiveTasks")->trigger();
    EXPECT_TRUE(Boxes.empty());
    // Only Buy milk is done in the fixture, so it is the one task moved.
    EXPECT_THAT(StoredTitles(TodoTable::Archive), ElementsAre("Buy milk"));
}

TEST_F(ArchiveCommands, ArchivedTasksAreViewedAndRestoredWithTheirSubtree)
{
    StartOnFixture([](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::Category; });
    // With grouping by category, tab 1 is Work, which holds Write report and its child.
    Form->Tabs()->setCurrentIndex(1); // Work
    Complete(QStringLiteral("Collect figures"));
    Complete(QStringLiteral("Write report"));
    Select(QStringLiteral("Write report"));
    Action("acArchiveTask")->trigger();
    ASSERT_EQ(Status(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 2"));
    // An undo copy made before the switch does not survive it.
    Select(QStringLiteral("Call plumber"));
    Form->acDeleteTodoExecute();
    // Undo is available before the switch, so the later check shows that the view switch drops it.
    ASSERT_TRUE(Action("acEditUndoDelete")->isEnabled());

    Action("acViewArchived")->trigger();
    EXPECT_TRUE(Action("acViewArchived")->isChecked());
    EXPECT_THAT(ShownTitles(), ElementsAre("Write report", "Collect figures"));
    EXPECT_EQ(Model().IndexOfTodo(Task(QStringLiteral("Collect figures"))).parent(),
              Model().IndexOfTodo(Task(QStringLiteral("Write report"))));
    EXPECT_FALSE(Action("acEditUndoDelete")->isEnabled());
    for (const char* refused : {"acAddTodo", "acArchiveTask", "acArchiveTasks", "acCreateTemplate", "acEditCategory"})
        EXPECT_FALSE(Action(refused)->isEnabled()) << refused;
    EXPECT_FALSE(Action("acRestoreArchived")->isEnabled()) << "no row selected";

    Select(QStringLiteral("Write report"));
    ASSERT_TRUE(Action("acRestoreArchived")->isEnabled());
    EXPECT_TRUE(Action("acEditTodo")->isEnabled());
    // Cleared so that the next size check counts only the restore question.
    Boxes.clear();
    Action("acRestoreArchived")->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Do you want to restore this archived Task?"));
    EXPECT_TRUE(ShownTitles().empty());
    EXPECT_TRUE(StoredTitles(TodoTable::Archive).empty());

    Action("acViewArchived")->trigger();
    EXPECT_FALSE(Action("acViewArchived")->isChecked());
    EXPECT_TRUE(Action("acAddTodo")->isEnabled());
    // Switching views rebuilds the tabs, so the Work tab is chosen again before looking for the
    // restored rows.
    Form->Tabs()->setCurrentIndex(1); // Work
    ASSERT_TRUE(Row(QStringLiteral("Collect figures")).isValid());
    EXPECT_EQ(Model().IndexOfTodo(Task(QStringLiteral("Collect figures"))).parent(),
              Model().IndexOfTodo(Task(QStringLiteral("Write report"))));
    // Call plumber is missing because it was deleted before the archive view was opened.
    EXPECT_THAT(StoredTitles(), ElementsAre("Buy milk", "Collect figures", "Write report"));
    const auto stored = StoredTasks();
    EXPECT_EQ(Stored(stored, QStringLiteral("Collect figures"))->ParentID,
              Stored(stored, QStringLiteral("Write report"))->ID);
}

TEST_F(ArchiveCommands, TemplatesAreShownOrHiddenAndTheSelectionStays)
{
    StartOnFixture();
    // The template is inserted straight into the live table, so BuildTabs is needed before the
    // tree shows it.
    TTodo* const plants = Todos().NewTodo();
    plants->Title = QStringLiteral("Water plants");
    plants->SetIsTemplate(true);
    Todos().DbInsert(*plants, QLatin1String(TodoTable::Live), true);
    Form->BuildTabs();
    ASSERT_TRUE(Action("acViewTemplates")->isChecked());
    ASSERT_TRUE(Row(QStringLiteral("Water plants")).isValid());
    Select(QStringLiteral("Call plumber"));

    Action("acViewTemplates")->trigger();
    EXPECT_FALSE(Options().ViewTemplates);
    EXPECT_FALSE(Row(QStringLiteral("Water plants")).isValid());
    EXPECT_EQ(Focused(), QStringLiteral("Call plumber"));

    Action("acViewTemplates")->trigger();
    EXPECT_TRUE(Options().ViewTemplates);
    EXPECT_TRUE(Row(QStringLiteral("Water plants")).isValid());
    EXPECT_EQ(Focused(), QStringLiteral("Call plumber"));

    // The choice reaches the settings file at exit.
    Action("acViewTemplates")->trigger();
    // Destroying the form ends the program's run, which is when the settings file is written.
    Form.reset();
    EXPECT_FALSE(ReadSettings().ViewTemplates);
}

TEST_F(ArchiveCommands, ViewSwitchesStoreATitleBeingEditedFirst)
{
    StartOnFixture();
    // The ID is kept because the title changes on each pass, so only the ID can find the same task
    // again.
    const std::int32_t id = Task(QStringLiteral("Buy milk"))->ID;
    // The archive view last: it shows no title to edit.
    for (const char* command : {"acViewTemplates", "acViewArchived"}) {
        SCOPED_TRACE(command);
        const QString typed = QStringLiteral("Buy milk before ") + QLatin1String(command);
        // Leaves the typed title in an open in-place editor without committing it.
        ASSERT_NE(EditTitleInPlace(*Form->Tree(), Todos().List().FindByID(id), typed), nullptr);
        const bool wasChecked = Action(command)->isChecked();

        Action(command)->trigger();
        EXPECT_NE(Action(command)->isChecked(), wasChecked);
        EXPECT_EQ(Form->Tree()->InPlaceEditor(), nullptr);
        const auto stored = StoredTasks();
        ASSERT_NE(Stored(stored, typed), nullptr);
        // The typed title is stored under the same ID, so the edit was saved on the existing task
        // rather than added as a new one.
        EXPECT_EQ(Stored(stored, typed)->ID, id);
    }
}
