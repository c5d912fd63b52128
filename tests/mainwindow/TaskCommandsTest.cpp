/*
 * Tests of the main window's task commands: adding tasks and templates, editing, the done box,
 * deleting and undoing, renaming in place, releasing from a parent, and drag and drop. Every test
 * starts the window on the fixture database through StartOnFixture. It queues an answer for the
 * task editor with AnswerEditor before triggering the action, then checks the tasks in memory, the
 * tree, the status bar and the rows that StoredTasks reads back. Message boxes are caught in Boxes
 * and answered with Answer.
 */
#include "data/TodoText.h"
#include "mainwindow/TaskTabBar.h"
#include "tests/mainwindow/TaskCommandFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Adds two shortcuts to the shared fixture: one adds a task through the editor, one ticks the done
// box.
class TaskCommands : public TaskCommandTest {
protected:
    // Adds a task through the editor with the title; gives the new task.
    TTodo* AddThroughEditor(const QString& title, const char* action = "acAddTodo")
    {
        // This must be queued before the trigger: the editor's modal loop blocks inside trigger(),
        // and the zero-delay timer fires within that loop. It sets the title there and presses
        // CmdOK.
        AnswerEditor([title](QDialog& editor) { Find<QLineEdit>(editor, "txtHeader").setText(title); });
        Action(action)->trigger();
        // Gives null when no task ended up with this title, for example after a refused write.
        return Task(title);
    }
    // Ticks or clears the done box of the row as a click would.
    void ClickDoneBox(const QString& title, bool checked)
    {
        TTodo* const todo = Task(title);
        // setData on the Done column with CheckStateRole takes the same path as a click on the
        // box. Checked maps to status OK and Unchecked maps to Open.
        ASSERT_TRUE(Model().setData(Model().IndexOfTodo(todo, TodoColumn::Done), checked ? Qt::Checked : Qt::Unchecked,
                                    Qt::CheckStateRole));
        // Also covers a status that lands only after setData has returned.
        WaitUntil([&] { return todo->StatusID == (checked ? TodoStatus::OK : TodoStatus::Open); });
    }
};

} // namespace

TEST_F(TaskCommands, AddingATaskPresetsItFromTheOptionsAndTheCurrentPage)
{
    StartOnFixture([](TTdAppOptions& o) {
        // The default category is what a page with no category of its own gives a new task.
        // ExtraAllTab puts an "All" page at index 0.
        o.DefaultCategoryIndex = FixtureID::Home;
        o.ExtraAllTab = true;
    });
    // A Monday morning, with seconds on the clock.
    Now.set(TDateTime::fromDateTime(QDate(2026, 12, 14), QTime(9, 41, 30)));

    struct TCase {
        const char* Title;
        std::int32_t Mode;
        int Page;
        std::int32_t CatID;
        std::int32_t StatusID;
    };
    // Each case gives a grouping, the current page and the category and status a new task should
    // get. Only the Work page (index 2 in category mode) and the OK page (index 4 in status mode)
    // preset anything other than the defaults.
    const TCase cases[] = {
        {"Ungrouped", GroupMode::None, -1, FixtureID::Home, TodoStatus::Created},
        {"All page", GroupMode::Category, 0, FixtureID::Home, TodoStatus::Created},
        {"Work page", GroupMode::Category, 2, FixtureID::Work, TodoStatus::Created},
        {"OK page", GroupMode::Status, 4, FixtureID::Home, TodoStatus::OK},
        {"Due page", GroupMode::DueDay, 1, FixtureID::Home, TodoStatus::Created},
    };
    // Mode and page are written to the options and the tabs are rebuilt, so the tab bar matches
    // them before the add.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        Options().QuickFilterMode = c.Mode;
        Options().CurrentTabIndex = c.Page;
        Form->BuildTabs();
        if (c.Mode == GroupMode::Status) {
            // The count is still one here, because the three tasks added by the cases before this
            // one are all Created.
            ASSERT_EQ(Form->Tabs()->tabText(c.Page), QStringLiteral("OK (1)"));
        }

        const TTodo* const added = AddThroughEditor(QLatin1String(c.Title));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->CatID, c.CatID);
        EXPECT_EQ(added->StatusID, c.StatusID);
        // AnswerEditor records FBusy while the editor is open. It must be set then and cleared
        // once the command ends.
        EXPECT_TRUE(BusyWhileEditing) << "no timer pass while the editor is open";
        EXPECT_FALSE(Form->TodoApp()->FBusy);
    }
    EXPECT_THAT(EditorTitles, testing::Each(QStringLiteral("New Task")));
    // Panel 3 counts what was added in this session: one task for each of the five cases.
    EXPECT_EQ(Status(3), QStringLiteral("Added: 5 Deleted: 0 Archived: 0"));

    const auto stored = StoredTasks();
    const TTodo* const okPage = Stored(stored, QStringLiteral("OK page"));
    ASSERT_NE(okPage, nullptr);
    // A task born on the OK page counts as complete. The clock reads 09:41:30, and Completed keeps
    // only 09:41.
    EXPECT_EQ(okPage->Percent, 100);
    EXPECT_EQ(okPage->Completed, TDateTime::fromDateTime(QDate(2026, 12, 14), QTime(9, 41)));
    for (const TCase& c : cases) {
        const TTodo* const task = Stored(stored, QLatin1String(c.Title));
        ASSERT_NE(task, nullptr) << c.Title;
        // A week ahead at the default hour; the reminder, when switched on,
        // six days ahead on the hour.
        EXPECT_EQ(task->Due, TDateTime::fromDateTime(QDate(2026, 12, 21), QTime(22, 0))) << c.Title;
        // Every case is checked, the ungrouped one included: 14 December plus six days, at 09:00.
        EXPECT_EQ(task->Reminder, TDateTime::fromDateTime(QDate(2026, 12, 20), QTime(9, 0))) << c.Title;
        // Created drops the seconds the same way, 09:41:30 becoming 09:41.
        EXPECT_EQ(task->Created, TDateTime::fromDateTime(QDate(2026, 12, 14), QTime(9, 41))) << c.Title;
    }
}

TEST_F(TaskCommands, AddingIsRefusedInTheArchiveAndCancelledAddsNothing)
{
    StartOnFixture();
    // The editor is cancelled, so the title typed into it must reach neither the list nor the
    // table.
    AnswerEditor([](QDialog& editor) { Find<QLineEdit>(editor, "txtHeader").setText(QStringLiteral("Never")); },
                 "CmdCancel");
    Action("acAddTodo")->trigger();
    EXPECT_EQ(Task(QStringLiteral("Never")), nullptr);
    EXPECT_EQ(Status(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 0"));
    // The fixture's four tasks, unchanged.
    EXPECT_EQ(StoredTitles().size(), 4u);

    Action("acViewArchived")->trigger();
    // The commands are called directly. Each must show the same single warning and open no editor.
    const std::function<void()> commands[] = {[this] { Form->acAddTodoExecute(); },
                                              [this] { Form->acCreateTemplateExecute(); }};
    for (const auto& command : commands) {
        Boxes.clear();
        command();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Message"));
        EXPECT_EQ(Boxes[0].Text, QStringLiteral("You cannot add new items when viewing archived items"));
        EXPECT_EQ(Boxes[0].Icon, QMessageBox::Warning);
        EXPECT_EQ(Boxes[0].Buttons, QMessageBox::Ok);
    }
    // The one editor recorded is the cancelled add made before the archive view.
    EXPECT_EQ(EditorTitles.size(), 1u) << "no editor opened in the archive view";
}

TEST_F(TaskCommands, CreatingATemplateStoresARecurringTemplate)
{
    StartOnFixture();
    AnswerEditor([](QDialog& editor) {
        Find<QLineEdit>(editor, "txtHeader").setText(QStringLiteral("Water plants"));
        // Choosing "every X days" is what makes the new entry recurring. Storing it must mark it
        // as a template.
        Find<QRadioButton>(editor, "rbEveryXDays").setChecked(true);
    });
    Action("acCreateTemplate")->trigger();

    ASSERT_EQ(EditorTitles.size(), 1u);
    EXPECT_EQ(EditorTitles[0], QStringLiteral("New Template"));
    const auto stored = StoredTasks();
    const TTodo* const plants = Stored(stored, QStringLiteral("Water plants"));
    ASSERT_NE(plants, nullptr);
    EXPECT_TRUE(plants->GetIsTemplate());
}

TEST_F(TaskCommands, EditingRebuildsThePagesOnlyWhenTheTaskLeftItsPage)
{
    StartOnFixture([](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::Category; });
    // Combo rows are not ids, so each step looks up the row index of the id through the lookup
    // list.
    const auto setCategory = [this](std::int32_t id) {
        return [this, id](QDialog& editor) {
            Find<QComboBox>(editor, "cmbCategory").setCurrentIndex(Form->TodoApp()->Categories->IndexOfID(id));
        };
    };
    const auto setPriority = [this](std::int32_t id) {
        return [this, id](QDialog& editor) {
            Find<QComboBox>(editor, "cmbPriority").setCurrentIndex(Form->TodoApp()->Priorities->IndexOfID(id));
        };
    };

    // Another priority keeps the task on its page, focused in place.
    Select(QStringLiteral("Call plumber"));
    AnswerEditor(setPriority(2));
    Action("acEditTodo")->trigger();
    // A new priority keeps the task on the Home page, so it stays focused and the pages are not
    // rebuilt.
    EXPECT_EQ(Focused(), QStringLiteral("Call plumber"));
    EXPECT_EQ(Task(QStringLiteral("Call plumber"))->PriorityID, 2);
    EXPECT_TRUE(BusyWhileEditing);
    EXPECT_FALSE(Form->TodoApp()->FBusy);

    // Another category moves it to another page: the row that followed it gets the focus.
    Select(QStringLiteral("Buy milk"));
    AnswerEditor(setCategory(FixtureID::Work));
    Action("acEditTodo")->trigger();
    // Buy milk has gone to Work. The current page now shows only Call plumber, and the Work tab
    // counts three.
    EXPECT_THAT(ShownTitles(), ElementsAre("Call plumber"));
    EXPECT_EQ(Form->Tabs()->tabText(1), QStringLiteral("Work (3)"));
    EXPECT_EQ(Focused(), QStringLiteral("Call plumber"));

    // Cancel changes nothing.
    const TDateTime changed = Task(QStringLiteral("Call plumber"))->Changed;
    // After a cancel, both the priority and the change time must be as they were.
    AnswerEditor(setPriority(4), "CmdCancel");
    Action("acEditTodo")->trigger();
    EXPECT_EQ(Task(QStringLiteral("Call plumber"))->PriorityID, 2);
    EXPECT_EQ(Task(QStringLiteral("Call plumber"))->Changed, changed);

    const auto stored = StoredTasks();
    EXPECT_EQ(Stored(stored, QStringLiteral("Buy milk"))->CatID, FixtureID::Work);
    EXPECT_EQ(Stored(stored, QStringLiteral("Call plumber"))->PriorityID, 2);
}

TEST_F(TaskCommands, EditingTheStatusCarriesItThroughTheTreeAndShowsTheNewNotes)
{
    StartOnFixture();
    Select(QStringLiteral("Write report"));
    AnswerEditor([this](QDialog& editor) {
        // The new status, Cancelled, is set in the editor and must reach the child as well.
        Find<QComboBox>(editor, "cmbStatus").setCurrentIndex(Form->TodoApp()->Status->IndexOfID(TodoStatus::Cancelled));
        Find<QPlainTextEdit>(editor, "meNotes").setPlainText(QStringLiteral("Dropped"));
    });
    Action("acEditTodo")->trigger();

    EXPECT_EQ(Focused(), QStringLiteral("Write report"));
    // The notes pane is refreshed from the edited task, not left with its old text.
    EXPECT_EQ(Notes(), QStringLiteral("Dropped"));
    const auto stored = StoredTasks();
    EXPECT_EQ(Stored(stored, QStringLiteral("Write report"))->StatusID, TodoStatus::Cancelled);
    EXPECT_EQ(Stored(stored, QStringLiteral("Write report"))->Notes, QStringLiteral("Dropped"));
    // The child was never opened in the editor, yet its stored row carries the parent's status.
    EXPECT_EQ(Stored(stored, QStringLiteral("Collect figures"))->StatusID, TodoStatus::Cancelled);
}

TEST_F(TaskCommands, WritesThatFailAreReportedAndLeaveTheTasksAsTheTableHasThem)
{
    StartOnFixture();
    TNexusDbHandler& db = *Form->TodoApp()->FNexusDb;
    for (const char* statement : {"UPDATE", "INSERT"})
        db.Exec(QStringLiteral("CREATE TRIGGER Refuse%1 BEFORE %1 ON Todos BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(QLatin1String(statement)));

    Select(QStringLiteral("Call plumber"));
    AnswerEditor([](QDialog& editor) { Find<QLineEdit>(editor, "txtHeader").setText(QStringLiteral("Call Ann")); });
    Action("acEditTodo")->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Application Error"));
    // The rename was refused, so the task in memory keeps the title its row still holds.
    EXPECT_NE(Task(QStringLiteral("Call plumber")), nullptr) << "the task keeps what its row holds";
    // FBusy must be cleared on the failure path as well.
    EXPECT_FALSE(Form->TodoApp()->FBusy);

    AnswerEditor([](QDialog& editor) { Find<QLineEdit>(editor, "txtHeader").setText(QStringLiteral("Lost")); });
    Action("acAddTodo")->trigger();
    ASSERT_EQ(Boxes.size(), 2u);
    // The second box comes from the refused insert. The new task must not be listed, and the add
    // counter stays at 0.
    EXPECT_EQ(Task(QStringLiteral("Lost")), nullptr) << "a task that was not stored is not listed";
    EXPECT_EQ(Status(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 0"));
    EXPECT_EQ(Todos().List().Count(), 4);
}

TEST_F(TaskCommands, TheDoneBoxCompletesOrReopensTheTaskWithItsTree)
{
    StartOnFixture();
    ClickDoneBox(QStringLiteral("Write report"), true);
    EXPECT_EQ(Focused(), QStringLiteral("Write report"));
    // Ticking the parent ticks its child in the tree too.
    EXPECT_EQ(Row(QStringLiteral("Collect figures")).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    ClickDoneBox(QStringLiteral("Buy milk"), false);
    const auto stored = StoredTasks();
    EXPECT_EQ(Stored(stored, QStringLiteral("Write report"))->StatusID, TodoStatus::OK);
    // Clock::Now() is the test clock, so the completion time matches it exactly.
    EXPECT_EQ(Stored(stored, QStringLiteral("Write report"))->Completed, Clock::Now());
    EXPECT_EQ(Stored(stored, QStringLiteral("Collect figures"))->StatusID, TodoStatus::OK);
    // Reopening gives "Open", not the status the task had before.
    EXPECT_EQ(Stored(stored, QStringLiteral("Buy milk"))->StatusID, TodoStatus::Open);
    // Reopening also clears the percentage and the completion time.
    EXPECT_EQ(Stored(stored, QStringLiteral("Buy milk"))->Percent, 0);
    EXPECT_FALSE(Stored(stored, QStringLiteral("Buy milk"))->Completed.isSet());
}

TEST_F(TaskCommands, ADoneTaskLeavesAFilterOfOpenTasksAndTheNextRowTakesTheFocus)
{
    StartOnFixture([](TTdAppOptions& o) {
        o.FilterOn = true;
        // The filter keeps only the listed statuses, so a task set to OK drops out of the shown
        // rows.
        o.FilterStatus = {TodoStatus::Created, TodoStatus::Open, 4};
    });
    ASSERT_THAT(ShownTitles(), ElementsAre("Call plumber", "Write report", "Collect figures"));
    ClickDoneBox(QStringLiteral("Call plumber"), true);
    EXPECT_THAT(ShownTitles(), ElementsAre("Write report", "Collect figures"));
    EXPECT_EQ(Focused(), QStringLiteral("Write report"));
    // Panel 1 shows the shown rows over all tasks: two of the four pass the filter.
    EXPECT_EQ(Status(1), QStringLiteral("Tasks: 2/4"));
}

TEST_F(TaskCommands, DeletingAsksKeepsTheChildrenAndUndoBringsTheTaskBackForGood)
{
    StartOnFixture();
    Select(QStringLiteral("Write report"));
    const std::int32_t reportID = Task(QStringLiteral("Write report"))->ID;

    // With No as the answer, the question is asked but nothing is deleted and there is nothing to
    // undo.
    Answer = QMessageBox::No;
    Action("acDeleteTodo")->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Message"));
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Do you want to delete \"Write report\"?"));
    EXPECT_EQ(Boxes[0].Icon, QMessageBox::Warning);
    EXPECT_EQ(Boxes[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_NE(Task(QStringLiteral("Write report")), nullptr);
    EXPECT_FALSE(Action("acEditUndoDelete")->isEnabled());

    Answer = QMessageBox::Yes;
    Action("acDeleteTodo")->trigger();
    EXPECT_EQ(Task(QStringLiteral("Write report")), nullptr);
    EXPECT_THAT(ShownTitles(), ElementsAre("Buy milk", "Call plumber", "Collect figures"));
    // Its child moves up to the top level and takes the place that followed the deleted row.
    EXPECT_EQ(Focused(), QStringLiteral("Collect figures")) << "the row that followed, its first child";
    EXPECT_EQ(Notes(), QString());
    EXPECT_EQ(Status(3), QStringLiteral("Added: 0 Deleted: 1 Archived: 0"));
    // The child's stored row has lost its parent, not been deleted with it.
    EXPECT_EQ(Stored(StoredTasks(), QStringLiteral("Collect figures"))->ParentID, 0);
    EXPECT_EQ(Stored(StoredTasks(), QStringLiteral("Write report")), nullptr);

    ASSERT_TRUE(Action("acEditUndoDelete")->isEnabled());
    Action("acEditUndoDelete")->trigger();
    // The third box: the No question, the Yes question, then the restore question.
    ASSERT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(Boxes[2].Text, QStringLiteral("Do you want to restore \"Write report\"?"));
    EXPECT_EQ(Boxes[2].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_NE(Task(QStringLiteral("Write report")), nullptr);
    EXPECT_FALSE(Action("acEditUndoDelete")->isEnabled());

    // The next start finds it under its old identifier.
    Form.reset();
    const auto stored = StoredTasks();
    const TTodo* const report = Stored(stored, QStringLiteral("Write report"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ID, reportID);
}

TEST_F(TaskCommands, WithoutConfirmationDeleteAndUndoAskNothing)
{
    StartOnFixture([](TTdAppOptions& o) {
        o.ConfirmDelete = false;
        o.ConfirmUndoDelete = false;
    });
    // The last row: the one before it takes the focus.
    Select(QStringLiteral("Collect figures"));
    // Nothing comes after the last row, so the focus moves back to the row before it.
    Action("acDeleteTodo")->trigger();
    EXPECT_EQ(Focused(), QStringLiteral("Write report"));
    Action("acEditUndoDelete")->trigger();
    // Neither the delete nor the undo asked anything, since both confirmations are off.
    EXPECT_TRUE(Boxes.empty());
    EXPECT_NE(Task(QStringLiteral("Collect figures")), nullptr);

    // Deleting every row leaves nothing focused.
    for (const char* title : {"Buy milk", "Call plumber", "Write report", "Collect figures"}) {
        Select(QLatin1String(title));
        Action("acDeleteTodo")->trigger();
    }
    EXPECT_EQ(Form->FocusedTodo(), nullptr);
    EXPECT_FALSE(Action("acDeleteTodo")->isEnabled());
    // One deletion before the undo plus four after it make five.
    EXPECT_EQ(Status(3), QStringLiteral("Added: 0 Deleted: 5 Archived: 0"));
    EXPECT_TRUE(StoredTasks().empty());
}

TEST_F(TaskCommands, DeleteTaskWhileATitleIsEditedStoresTheTitleAndDeletesTheTaskAfterItsQuestion)
{
    StartOnFixture();
    // The in-place editor holds unsaved text when the key is pressed.
    QLineEdit* const editor = EditTitleInPlace(*Form->Tree(), Task(QStringLiteral("Buy milk")), QStringLiteral("Buy oat milk"));
    ASSERT_NE(editor, nullptr);
    // The Delete key pressed in the editor takes a letter and deletes nothing.
    editor->setCursorPosition(0);
    // With the cursor at 0, the key removes the "B" inside the editor and is not taken as the
    // delete command.
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QStringLiteral("uy oat milk"));
    EXPECT_TRUE(Boxes.empty());

    // The command first stores the edited title and only then asks, so the question and the last
    // deleted title both use "uy oat milk".
    Action("acDeleteTodo")->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Do you want to delete \"uy oat milk\"?"));
    EXPECT_EQ(Task(QStringLiteral("uy oat milk")), nullptr);
    EXPECT_EQ(Form->TodoApp()->FTodos->LastDeletedTitle(), QStringLiteral("uy oat milk"));
    EXPECT_EQ(Stored(StoredTasks(), QStringLiteral("uy oat milk")), nullptr);
}

TEST_F(TaskCommands, RenamingInPlaceStoresTheTitleWithoutTheTemplateMark)
{
    StartOnFixture();
    const QModelIndex title = Row(QStringLiteral("Buy milk"), TodoColumn::Title);
    Form->Tree()->setCurrentIndex(title);
    Form->Tree()->edit(title);
    auto* const editor = Form->Tree()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The template mark and the spaces around the title are stripped before storing, leaving "Buy
    // oat milk".
    editor->setText(QStringLiteral("[TEMPLATE]  Buy oat milk "));
    QTest::keyClick(editor, Qt::Key_Return);
    WaitUntil([&] { return Task(QStringLiteral("Buy oat milk")) != nullptr; });

    ASSERT_NE(Task(QStringLiteral("Buy oat milk")), nullptr);
    EXPECT_NE(Stored(StoredTasks(), QStringLiteral("Buy oat milk")), nullptr);

    // Archived tasks are never renamed in place.
    Action("acViewArchived")->trigger();
    Action("acViewArchived")->trigger();
    EXPECT_TRUE(Model().flags(Row(QStringLiteral("Call plumber"), TodoColumn::Title)) & Qt::ItemIsEditable);
    Action("acViewArchived")->trigger();
    // In the archive view no title can be edited.
    EXPECT_FALSE(Model().TitleEditable());
}

TEST_F(TaskCommands, ReleasingATaskMakesItTopLevel)
{
    StartOnFixture();
    Select(QStringLiteral("Buy milk"));
    // Releasing is offered only for a task that has a parent.
    EXPECT_FALSE(Action("acReleaseFromParent")->isEnabled()) << "a top-level task";
    Select(QStringLiteral("Collect figures"));
    ASSERT_TRUE(Action("acReleaseFromParent")->isEnabled());
    Action("acReleaseFromParent")->trigger();

    EXPECT_FALSE(Row(QStringLiteral("Collect figures")).parent().isValid());
    EXPECT_EQ(Stored(StoredTasks(), QStringLiteral("Collect figures"))->ParentID, 0);
}

TEST_F(TaskCommands, ATaskIsDroppedOnlyWhereItCanHang)
{
    StartOnFixture();
    TTodo* const report = Task(QStringLiteral("Write report"));
    TTodo* const figures = Task(QStringLiteral("Collect figures"));
    TTodo* const milk = Task(QStringLiteral("Buy milk"));
    TTodo* const plumber = Task(QStringLiteral("Call plumber"));

    struct TCase {
        const char* Name;
        TTodo* Dragged;
        TTodo* Target;
        bool Accepted;
    };
    // A null target means below the rows. Only a child is accepted there, which takes it out of
    // its parent.
    const TCase cases[] = {
        {"under another task", plumber, milk, true},
        {"a child under another task", figures, milk, true},
        {"onto itself", report, report, false},
        {"onto its own child", report, figures, false},
        {"a child below the rows", figures, nullptr, true},
        {"a top-level task below the rows", milk, nullptr, false},
    };
    // VTreeDragOver only answers whether the drop would be accepted. It changes nothing.
    for (const TCase& c : cases)
        EXPECT_EQ(Form->VTreeDragOver(*c.Dragged, c.Target), c.Accepted) << c.Name;

    // Templates and tasks do not mix.
    milk->SetIsTemplate(true);
    // Neither direction is allowed between a template and a task.
    EXPECT_FALSE(Form->VTreeDragOver(*plumber, milk));
    EXPECT_FALSE(Form->VTreeDragOver(*milk, plumber));
    milk->SetIsTemplate(false);

    // A refused drop changes nothing and reports nothing.
    Form->VTreeDragDrop(*report, figures);
    EXPECT_EQ(report->ParentID, 0);
    EXPECT_TRUE(Boxes.empty());

    // Nothing is dropped in the archive view, not even a child below the rows.
    for (TTodo* const done : {figures, report}) {
        // Both rows must be done and stored as done before the branch can be archived together.
        done->SetStatus(TodoStatus::OK);
        Todos().DbUpdateStatus(*done);
    }
    Form->BuildTabs();
    Select(QStringLiteral("Write report"));
    Action("acArchiveTask")->trigger();
    Action("acViewArchived")->trigger();
    TTodo* const archivedChild = Task(QStringLiteral("Collect figures"));
    ASSERT_NE(archivedChild, nullptr);
    // The archived child still has a parent, so "below the rows" would apply if drops were allowed
    // there.
    ASSERT_NE(archivedChild->ParentID, 0);
    EXPECT_FALSE(Form->VTreeDragOver(*archivedChild, nullptr));
}

TEST_F(TaskCommands, DroppingATaskHangsItUnderTheTargetOrTakesItOut)
{
    StartOnFixture();
    TTodo* const plumber = Task(QStringLiteral("Call plumber"));
    TTodo* const milk = Task(QStringLiteral("Buy milk"));

    // A real drop: the tree, the focus, the release action and the stored parent must all follow
    // it.
    Form->VTreeDragDrop(*plumber, milk);
    EXPECT_EQ(Model().IndexOfTodo(plumber).parent(), Model().IndexOfTodo(milk));
    EXPECT_EQ(Focused(), QStringLiteral("Call plumber"));
    EXPECT_TRUE(Action("acReleaseFromParent")->isEnabled());
    EXPECT_EQ(Stored(StoredTasks(), QStringLiteral("Call plumber"))->ParentID, milk->ID);

    // A null target takes the task back out to the top level.
    Form->VTreeDragDrop(*plumber, nullptr);
    EXPECT_FALSE(Model().IndexOfTodo(plumber).parent().isValid());
    EXPECT_EQ(Stored(StoredTasks(), QStringLiteral("Call plumber"))->ParentID, 0);
}

TEST_F(TaskCommands, ADragFromOutsideTheTreeIsNotDropped)
{
    StartOnFixture();
    Form->show();
    QWidget* const viewport = Form->Tree()->viewport();
    // Mime data in the tree's own format, naming Call plumber, sent straight to the viewport as
    // events, with no drag started in the tree.
    const std::unique_ptr<QMimeData> data(NewTaskMimeData(Task(QStringLiteral("Call plumber"))->ID));
    const QPoint onMilk = Form->Tree()->visualRect(Row(QStringLiteral("Buy milk"), TodoColumn::Title)).center();

    QDragEnterEvent enter(onMilk, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(onMilk), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(viewport, &drop);
    // The short wait lets any queued handling of the drop run before the parent is checked.
    QTest::qWait(20);
    EXPECT_EQ(Task(QStringLiteral("Call plumber"))->ParentID, 0);
}
