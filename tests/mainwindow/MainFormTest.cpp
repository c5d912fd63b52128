/*
 * Tests of the main window's start-up and everyday behaviour, each driven through the fixture:
 * settings and the fixture database are written first, Start() builds the form, and Result must be
 * Started before anything is read back. The MainFormTest helpers read the started form's tree
 * model, tab bar, actions and task list, so they only work once Form holds a started window. Cases
 * cover the start-up layout, filtering, grouping pages and drops onto them, refreshes held back
 * while the user is busy, failed start-ups, the single-instance lock, window placement,
 * notification-area behaviour, messages after the splash window and the error box. Message boxes
 * are caught into Boxes rather than shown, except where a test installs its own answering
 * function.
 */
#include "data/TodoText.h"
#include "library/ui/SingleInstance.h"
#include "mainwindow/ColumnPositions.h"
#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using StartResult = TTodoMainForm::TStartResult;
using namespace Qt::StringLiterals;

namespace {

class MainFormTest : public testing::Test, protected MainFormFixture {
protected:
    TTaskTreeModel& Model() const { return Form->Tree()->Model(); }

    // Finds the first row whose task has this title by walking every task in tree order, hidden
    // ones included; with duplicate titles the earlier one in tree order wins, and column picks
    // the sibling cell of that row.
    QModelIndex Row(const QString& title, int column = 0) const
    {
        for (TTodo* const todo : Model().TodosInTreeOrder())
            if (todo->Title == title)
                return Model().IndexOfTodo(todo, column);
        // An invalid index, which is also what parent() returns for a top-level row, so comparing
        // a parent with Row() of a missing title would wrongly pass.
        return {};
    }
    // The titles of the rows in tree order, hidden rows included.
    std::vector<QString> Titles() const
    {
        std::vector<QString> titles;
        for (const TTodo* const todo : Model().TodosInTreeOrder())
            titles.push_back(todo->Title);
        return titles;
    }
    // Captions in tab-bar order; the list is empty when no grouping is chosen, as the grouping
    // cases rely on.
    std::vector<QString> TabCaptions() const
    {
        std::vector<QString> captions;
        for (int i = 0; i < Form->Tabs()->count(); ++i)
            captions.push_back(Form->Tabs()->tabText(i));
        return captions;
    }
    // Looks the action up by object name; findChild gives nullptr for an unknown name, so a
    // misspelt name crashes the calls made on the result.
    QAction* Action(const char* name) const { return Form->findChild<QAction*>(QLatin1String(name)); }
    // Searches the application's task list rather than the tree model, so it also finds tasks the
    // filter or the current page keeps out of the tree; the pointer stays owned by that list, and
    // nullptr means no such title.
    TTodo* Task(const QString& title) const
    {
        for (const auto& todo : Form->TodoApp()->FTodos->List().Tasks())
            if (todo->Title == title)
                return todo.get();
        return nullptr;
    }
    // Keeps every message box, noting whether the splash window still showed
    // at the last one, and answers it with OK.
    TScopedMessageBoxFunction CatchBoxesAfterTheSplash(bool& splashVisible)
    {
        // The lambda holds splashVisible by reference, so the caller's bool must outlive the
        // returned object; the flag is reset on every box, so after the start it tells only about
        // the last one.
        return TScopedMessageBoxFunction([this, &splashVisible](const TMessageRequest& request) {
            Boxes.push_back(request);
            splashVisible = false;
            // The splash counts only while it is a visible top-level window with the object name
            // SplashForm.
            for (QWidget* const window : QApplication::topLevelWidgets())
                splashVisible |= window->isVisible() && window->objectName() == QStringLiteral("SplashForm");
            // Answering OK lets the start-up carry on past the box.
            return QMessageBox::Ok;
        });
    }
};

} // namespace

TEST_F(MainFormTest, StartsOnTheDatabaseWithRowsTextsPicturesAndNotes)
{
    WriteSettings();
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    EXPECT_TRUE(Boxes.empty());

    // Sorted by title (the default first level); the child stands under its parent.
    EXPECT_THAT(Titles(), ElementsAre("Buy milk", "Call plumber", "Write report", "Collect figures"));
    // Three top-level rows against four titles: the child row is counted under its parent, not at
    // the top level.
    EXPECT_EQ(Model().rowCount(), 3);
    EXPECT_EQ(Row(QStringLiteral("Collect figures")).parent(), Row(QStringLiteral("Write report")));

    const QModelIndex report = Row(QStringLiteral("Write report"));
    EXPECT_EQ(report.siblingAtColumn(TodoColumn::Category).data().toString(), QStringLiteral("Work"));
    EXPECT_EQ(report.siblingAtColumn(TodoColumn::Priority).data().toString(), QStringLiteral("High"));
    EXPECT_EQ(report.siblingAtColumn(TodoColumn::Priority).data(TaskTreeRole::ImageIndex).toInt(),
              TreeImage::PriorityHigh);
    EXPECT_EQ(report.siblingAtColumn(TodoColumn::Status).data(TaskTreeRole::ImageIndex).toInt(),
              TreeImage::StatusOpen);
    EXPECT_EQ(report.siblingAtColumn(TodoColumn::Category).data(TaskTreeRole::ImageIndex).toInt(), 9);
    EXPECT_EQ(Row(QStringLiteral("Buy milk")).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // The link's file icon joined the tree images after the fixed ones.
    const int linkImage = Form->TodoApp()->GetAssociationImageIndex(*Task(QStringLiteral("Write report")));
    EXPECT_GE(linkImage, TreeImage::Count);
    EXPECT_FALSE(Images.VTreeImages.Icon(linkImage).isNull());

    // The columns of the default options, the title always among them.
    const QHeaderView& header = *Form->Tree()->header();
    // Logical column numbers not hidden in the header, collected in logical order, so moving
    // sections would not change this list.
    std::vector<int> shown;
    for (int column = 0; column < TodoColumnCount; ++column)
        if (!header.isSectionHidden(column))
            shown.push_back(column);
    EXPECT_THAT(shown, ElementsAre(TodoColumn::Done, TodoColumn::Title, TodoColumn::Category, TodoColumn::Priority,
                                   TodoColumn::Due, TodoColumn::Status, TodoColumn::Resource, TodoColumn::RedFlag,
                                   TodoColumn::Type));

    // The first row is focused and its notes fill the pane.
    EXPECT_EQ(Form->Tree()->FirstSelectedTodo(), Task(QStringLiteral("Buy milk")));
    // Selecting another task must refill the notes pane with that task's notes.
    Form->Tree()->SelectTodo(Task(QStringLiteral("Write report")));
    const auto* const notes = Form->findChild<QPlainTextEdit*>(QStringLiteral("meNotes"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Quarterly figures, due ") + DateToText(Day(0, 18)));

    // The default toolbar: Add, Delete, Print, Sort, the filter switch, Options.
    std::vector<QString> buttons;
    // Maps each toolbar action to the object name of the widget that shows it, keeping the
    // toolbar's order.
    for (QAction* const action : Form->findChild<QToolBar*>(QStringLiteral("ToolBar"))->actions())
        buttons.push_back(Form->findChild<QToolBar*>(QStringLiteral("ToolBar"))->widgetForAction(action)->objectName());
    EXPECT_THAT(buttons, ElementsAre("btnAddTodo", "btnDeleteTask", "btnPrint", "btnSort", "btnToggleFilter",
                                     "btnEditOptions"));

    // Panel 0 holds the current page's caption, empty while nothing is grouped; panel 1 counts
    // tasks and panel 3 counts this session's changes.
    EXPECT_EQ(Form->StatusText(0), QString());
    EXPECT_EQ(Form->StatusText(1), QStringLiteral("Tasks: 4"));
    EXPECT_EQ(Form->StatusText(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 0"));
    // With no grouping stored, the "by none" choice is the checked one.
    EXPECT_TRUE(Action("acByNone")->isChecked());
    EXPECT_TRUE(Action("acAddTodo")->isEnabled());
}

TEST_F(MainFormTest, AFilteredOutParentHidesItsChildren)
{
    WriteSettings([](TTdAppOptions& o) {
        o.FilterOn = true;
        o.FilterFlagMode = TdFilterMode::Set; // only "Collect figures" has the red flag
    });
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);

    const QModelIndex figures = Row(QStringLiteral("Collect figures"));
    ASSERT_TRUE(figures.isValid());
    // The parent is a top-level row, so it is checked against the invalid root index.
    EXPECT_TRUE(Form->Tree()->isRowHidden(Row(QStringLiteral("Write report")).row(), QModelIndex()));
    // The child is still in the model, but IsShown is false because its parent is hidden.
    EXPECT_FALSE(Form->Tree()->IsShown(figures));
    // No row is shown, so nothing can be selected.
    EXPECT_EQ(Form->Tree()->FirstSelectedTodo(), nullptr);
    // Shown over total: none of the four tasks passes the flag filter at the top level.
    EXPECT_EQ(Form->StatusText(1), QStringLiteral("Tasks: 0/4"));
    EXPECT_EQ(Form->StatusText(2), QStringLiteral("Filter is ON"));
}

TEST_F(MainFormTest, TabCaptionsWithCountsForEveryGrouping)
{
    struct Case {
        std::int32_t Mode;
        bool ExtraAllTab;
        std::vector<QString> Captions;
    };
    // Each case gives a grouping, whether an extra All page leads, and the expected captions in
    // tab order with task counts in parentheses.
    const Case cases[] = {
        {GroupMode::None, false, {}},
        {GroupMode::Status, false, {"Created (1)", "Open (1)", "Waiting (1)", "OK (1)"}},
        {GroupMode::Status, true, {"All (4)", "Created (1)", "Open (1)", "Waiting (1)", "OK (1)"}},
        {GroupMode::Priority, false, {"Low (1)", "Medium (1)", "High (1)", "Urgent (1)"}},
        {GroupMode::Category, false, {"Home (2)", "Work (2)"}},
        {GroupMode::Resource, false, {"-- unknown -- (1)", "Ann (2)", "Bob (1)"}},
        {GroupMode::Type, false, {"Call (1)", "Find (1)", "Buy (1)", "Write (1)"}},
        // Due-date groups count open tasks; no due date counts as overdue.
        {GroupMode::DueDay, false, {"14 (1)", "16 (1)", "Overdue (1)"}},
        {GroupMode::DueWeekday, false, {"Monday 14 (1)", "Wednesday 16 (1)", "Overdue (1)"}},
        {GroupMode::DueWeek, false, {"W51 (2)", "Overdue (1)"}},
        {GroupMode::DueMonth, false, {"M12 (2)", "Overdue (1)"}},
        {GroupMode::DueYear, true, {"All (4)", "Y2026 (2)", "Overdue (1)"}},
    };
    WriteSettings();
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    TTdAppOptions& options = Form->TodoApp()->FOptions->Options;

    // One started form serves every case: the options are changed in place and the pages rebuilt,
    // with no restart between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.Mode << (c.ExtraAllTab ? " with All" : ""));
        options.ExtraAllTab = c.ExtraAllTab;
        options.QuickFilterMode = c.Mode;
        Form->BuildTabs();
        // Status panel 0 follows the current page only after this update.
        Form->UpdateActionsAndStatusBar();
        EXPECT_THAT(TabCaptions(), ElementsAreArray(c.Captions));
        // The form is never shown, so isVisibleTo(Form) is used; isVisible would be false for
        // every case.
        EXPECT_EQ(Form->Tabs()->isVisibleTo(Form.get()), !c.Captions.empty());
        // After a rebuild the first page is current, so panel 0 shows the first caption.
        EXPECT_EQ(Form->StatusText(0), c.Captions.empty() ? QString() : c.Captions.front());
        // Pictures on the pages of statuses, priorities, categories and types only.
        const bool pictures = c.Mode >= GroupMode::Status && c.Mode <= GroupMode::Type && c.Mode != GroupMode::Resource;
        for (int i = 0; i < Form->Tabs()->count(); ++i)
            EXPECT_EQ(!Form->Tabs()->tabIcon(i).isNull(), pictures) << "page " << i;
    }
}

TEST_F(MainFormTest, GroupingKeepsThePagePositionUntilTheModeChanges)
{
    WriteSettings([](TTdAppOptions& o) {
        o.QuickFilterMode = GroupMode::Category;
        o.CurrentTabIndex = 1;
    });
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);

    // The stored page position opens again, with the tasks of that group.
    EXPECT_EQ(Form->Tabs()->currentIndex(), 1);
    EXPECT_EQ(Form->CurrentTabGroupID(), FixtureID::Work);
    EXPECT_THAT(Titles(), ElementsAre("Write report", "Collect figures"));
    EXPECT_EQ(Form->StatusText(0), QStringLiteral("Work (2)"));
    EXPECT_EQ(Form->StatusText(1), QStringLiteral("Tasks: 2/4"));

    // The user picks the other page.
    Form->Tabs()->setCurrentIndex(0);
    EXPECT_THAT(Titles(), ElementsAre("Buy milk", "Call plumber"));
    EXPECT_EQ(Form->TodoApp()->FOptions->Options.CurrentTabIndex, 0);

    // Another grouping starts on its first page; going back does too.
    Form->Tabs()->setCurrentIndex(1);
    // A new grouping resets the page to the first one, even though page 1 was current.
    Action("acByPriority")->trigger();
    EXPECT_EQ(Form->Tabs()->currentIndex(), 0);
    EXPECT_TRUE(Action("acByPriority")->isChecked());
    EXPECT_FALSE(Action("acByCategory")->isChecked());
    // Going back to Category also starts on page 0, the Home group, not on the page left earlier.
    Action("acByCategory")->trigger();
    EXPECT_EQ(Form->CurrentTabGroupID(), FixtureID::Home);
}

TEST_F(MainFormTest, DroppingATaskOnAPageMovesItIntoThatGroup)
{
    WriteSettings([](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::Category; });
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    TTaskTabBar& tabs = *Form->Tabs();
    Form->show();
    ASSERT_EQ(tabs.currentIndex(), 0); // Home
    const std::int32_t plumber = Task(QStringLiteral("Call plumber"))->ID;

    // Dragging over the current page offers no drop; over "Work" it does.
    const std::unique_ptr<QMimeData> data(NewTaskMimeData(plumber));
    // The drag enters over page 0 with the task's MIME data and must be accepted before the move
    // checks mean anything.
    QDragEnterEvent enter(tabs.tabRect(0).center(), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &enter);
    ASSERT_TRUE(enter.isAccepted());
    // Sends a drag move to the centre of the given page and reports whether the tab bar accepted
    // it.
    const auto dragMoveAccepted = [&](int tab) {
        QDragMoveEvent move(tabs.tabRect(tab).center(), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&tabs, &move);
        return move.isAccepted();
    };
    EXPECT_FALSE(dragMoveAccepted(0));
    EXPECT_TRUE(dragMoveAccepted(1));

    QDropEvent drop(QPointF(tabs.tabRect(1).center()), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &drop);
    // The captions are polled rather than read straight after sendEvent, so the test holds whether
    // the move is applied at once or later from the event loop.
    WaitUntil([&] { return TabCaptions().front() == QStringLiteral("Home (1)"); });

    // The moved task leaves Home (2 to 1) and joins Work (2 to 3), while the current page stays
    // Home.
    EXPECT_THAT(TabCaptions(), ElementsAre("Home (1)", "Work (3)"));
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_THAT(Titles(), ElementsAre("Buy milk"));
    // StoredTask reads the database, so this proves the new category was written, not only set in
    // memory.
    EXPECT_EQ(StoredTask(plumber)->CatID, FixtureID::Work);
}

TEST_F(MainFormTest, DroppingOnAStatusPageSetsTheStatusWithItsConsequences)
{
    WriteSettings([](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::Status; });
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    ASSERT_THAT(TabCaptions(), ElementsAre("Created (1)", "Open (1)", "Waiting (1)", "OK (1)"));
    const std::int32_t report = Task(QStringLiteral("Write report"))->ID;

    // Calls the drop handler directly, without drag events; page 3 is OK.
    Form->TabControlDragDrop(report, 3);

    // The Open page disappears because its only task moved: pages exist only for groups that still
    // hold tasks.
    EXPECT_THAT(TabCaptions(), ElementsAre("Created (1)", "Waiting (1)", "OK (2)"));
    const std::unique_ptr<TTodo> stored = StoredTask(report);
    EXPECT_EQ(stored->StatusID, TodoStatus::OK);
    EXPECT_EQ(stored->Percent, 100);
    // Exact equality with Clock::Now() holds only while the test clock does not move between the
    // drop and these checks.
    EXPECT_EQ(stored->Completed, Clock::Now());
    EXPECT_EQ(stored->Changed, Clock::Now());
}

TEST_F(MainFormTest, ADropThatCannotBeStoredIsReportedAndChangesNothing)
{
    WriteSettings([](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::Category; });
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    // A link longer than its column is refused by the write.
    TTodo* const plumber = Task(QStringLiteral("Call plumber"));
    plumber->Association = QString(300, QLatin1Char('x'));
    // Kept so the in-memory task can be shown untouched after the failed write.
    const TDateTime changed = plumber->Changed;

    // The drop arrives as an event; its error must not leave the event loop.
    emit Form->Tabs()->TaskDropped(plumber->ID, 1);
    // The box comes from the event loop, so the test waits for it rather than checking at once.
    WaitUntil([&] { return !Boxes.empty(); });

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Application Error"));
    // The in-memory task keeps its category and change time, and the page counts stay as they
    // were.
    EXPECT_EQ(plumber->CatID, FixtureID::Home);
    EXPECT_EQ(plumber->Changed, changed);
    EXPECT_THAT(TabCaptions(), ElementsAre("Home (2)", "Work (2)"));
}

TEST_F(MainFormTest, DropsAreRefusedWhereTheyCannotChangeAGroup)
{
    WriteSettings();
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    TTdAppOptions& options = Form->TodoApp()->FOptions->Options;
    // Switches grouping by setting the options and rebuilding the pages on the running form.
    const auto pagesWithGrouping = [&](std::int32_t mode, bool extraAllTab) {
        options.QuickFilterMode = mode;
        options.ExtraAllTab = extraAllTab;
        Form->BuildTabs();
    };

    pagesWithGrouping(GroupMode::Category, true); // All, Home, Work; All is current
    EXPECT_FALSE(Form->TabControlDragOver(0));    // the All page, also the current one
    EXPECT_TRUE(Form->TabControlDragOver(1));
    // Index 3 lies past the last of the three pages and is refused.
    EXPECT_FALSE(Form->TabControlDragOver(3));    // beside the last page
    // Once Work is current, dropping on Work is refused and Home is offered.
    Form->Tabs()->setCurrentIndex(2);
    EXPECT_FALSE(Form->TabControlDragOver(2));
    EXPECT_TRUE(Form->TabControlDragOver(1));

    // While archived tasks are viewed, no page takes a drop.
    Action("acViewArchived")->setChecked(true);
    EXPECT_FALSE(Form->TabControlDragOver(1));
    Action("acViewArchived")->setChecked(false);

    // Due-date pages refuse drops even on a page that is not current.
    pagesWithGrouping(GroupMode::DueDay, false);
    EXPECT_FALSE(Form->TabControlDragOver(1));

    // A refused drop changes nothing.
    pagesWithGrouping(GroupMode::Category, true);
    const std::int32_t plumber = Task(QStringLiteral("Call plumber"))->ID;
    // The drop goes to page 0, the All page, which must leave the stored category unchanged.
    Form->TabControlDragDrop(plumber, 0);
    EXPECT_EQ(StoredTask(plumber)->CatID, FixtureID::Home);
}

TEST_F(MainFormTest, ARefreshAskedForWhileTheUserIsBusyWaitsUntilTheUserIsDone)
{
    WriteSettings();
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    Form->show();
    TTodoHandler& todos = *Form->TodoApp()->FTodos;
    // Inserts the task straight into the live table through the handler, so the tree learns of it
    // only by a refresh.
    const auto addTask = [&](const QString& title) {
        TTodo* const task = todos.NewTodo();
        task->Title = title;
        todos.DbInsert(*task, QLatin1String(TodoTable::Live), true);
        return task;
    };

    // A modal window is open, as when the timer made instances of templates,
    // and no row is current.
    Form->Tree()->setCurrentIndex(QModelIndex());
    Form->Tree()->clearSelection();
    TTodo* const zebra = addTask(QStringLiteral("Zebra crossing"));
    {
        // The dialog lives in this block; leaving it closes the dialog and lets the held-back
        // refresh run.
        QDialog dialog(Form.get());
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        Form->RefreshTree();
        // The short wait gives the event loop a chance; the row still missing afterwards shows the
        // refresh was held back, not merely slow.
        QTest::qWait(50);
        EXPECT_FALSE(Model().IndexOfTodo(zebra).isValid());
    }
    // With no modal window left, the deferred refresh runs by itself.
    WaitUntil([&] { return Model().IndexOfTodo(zebra).isValid(); });
    EXPECT_EQ(Form->Tree()->FirstSelectedTodo(), zebra); // the last row, as no row was current

    // A title is being edited in place; its task stays current.
    Model().SetTitleEditable(true);
    TTodo* const zoo = addTask(QStringLiteral("Zoo visit"));
    const QModelIndex title = Model().IndexOfTodo(Task(QStringLiteral("Buy milk")), TodoColumn::Title);
    Form->Tree()->setCurrentIndex(title);
    Form->Tree()->edit(title);
    const QList<QLineEdit*> editors = Form->Tree()->viewport()->findChildren<QLineEdit*>();
    // Exactly one line edit in the viewport is the editor that edit() opened.
    ASSERT_EQ(editors.size(), 1);
    QLineEdit* const editor = editors.first();
    Form->RefreshTree();
    QTest::qWait(50);
    EXPECT_FALSE(Model().IndexOfTodo(zoo).isValid());
    // Escape ends the edit without saving, which releases the refresh; the edited task must still
    // be the selected one afterwards.
    QTest::keyClick(editor, Qt::Key_Escape);
    WaitUntil([&] { return Model().IndexOfTodo(zoo).isValid(); });
    EXPECT_EQ(Form->Tree()->FirstSelectedTodo(), Task(QStringLiteral("Buy milk")));
}

TEST_F(MainFormTest, AStartUpThatFailsShowsWhyAndEndsWithAnError)
{
    WriteSettings();
    // The settings bytes before any failed start, or an empty array if the file cannot be read;
    // each case must leave them unchanged.
    const QByteArray settingsBefore = [] {
        QFile file(SettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    const QString notes = QDir::homePath() + QStringLiteral("/notes.txt");
    struct Case {
        const char* Name;
        // Prepare sets up the failure and may return a handler that is kept open for the whole
        // start; cases that need nothing held return nullptr.
        std::function<std::unique_ptr<TNexusDbHandler>()> Prepare;
        std::function<void(const QString& text)> CheckMessage;
    };
    const Case cases[] = {
        {"a file that is not a database",
         [] {
             // The documents folder may not exist yet, and the file cannot be written without it.
             QDir().mkpath(DocumentsFolder);
             QFile file(DatabaseFile());
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("These are my notes, not a database.\n");
             return nullptr;
         },
         [](const QString& text) {
             // The message names the database file, and the file itself is left byte for byte as
             // it was.
             EXPECT_THAT(text.toStdString(), testing::HasSubstr("Vantrel.db"));
             QFile file(DatabaseFile());
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             EXPECT_EQ(file.readAll(), QByteArray("These are my notes, not a database.\n"));
         }},
        {"a database that another copy holds",
         [] {
             // Removes the non-database file left by the previous case, since the cases run in
             // order on the same folder.
             QFile::remove(DatabaseFile());
             // A handler opened here holds the database for as long as the case runs, so the start
             // meets a database in use.
             return std::make_unique<TNexusDbHandler>(DocumentsFolder);
         },
         [](const QString& text) {
             EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot open the database. You should close the application\n"
                                                        "There is probably another copy of Vyk already running.\n\n")))
                 << text.toStdString();
             // The message names the lock file in the documents folder.
             EXPECT_TRUE(text.contains(DocumentsFolder + QLatin1String(DbFile::Lock))) << text.toStdString();
         }},
        {"a lock file that is a link to the user's notes",
         [notes] {
             QFile file(notes);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("my notes\n");
             file.close();
             // The database lock path is made a symbolic link to the user's notes.
             EXPECT_TRUE(QFile::link(notes, DocumentsFolder + QLatin1String(DbFile::Lock)));
             return nullptr;
         },
         [notes](const QString& text) {
             EXPECT_TRUE(text.startsWith(QStringLiteral("The lock file \"%1\" is a symbolic link")
                                             .arg(DocumentsFolder + QLatin1String(DbFile::Lock))))
                 << text.toStdString();
             QFile file(notes);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             EXPECT_EQ(file.readAll(), QByteArray("my notes\n"));
             // The link is left in place and the notes keep their content, so nothing was written
             // through the link.
             EXPECT_TRUE(QFileInfo(DocumentsFolder + QLatin1String(DbFile::Lock)).isSymLink());
         }},
    };
    // Cases run in order in the same folders; each holder is destroyed at the end of its
    // iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::unique_ptr<TNexusDbHandler> holder = c.Prepare();
        Boxes.clear();
        Start();
        EXPECT_EQ(Result, StartResult::Failed);
        // value_or(0) makes a missing exit code fail this check as well.
        EXPECT_NE(StartUpExitCode(Result).value_or(0), 0);
        // A failed start leaves no application object behind.
        EXPECT_EQ(Form->TodoApp(), nullptr);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Application Error"));
        EXPECT_EQ(Boxes[0].Icon, QMessageBox::Critical);
        c.CheckMessage(Boxes[0].Text);
        // The splash window has gone and nothing was stored.
        for (QWidget* const window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible() && window->objectName() == QStringLiteral("SplashForm"));
        // The form is destroyed before the settings are compared, so a write made on destruction
        // would show up.
        Form.reset();
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), settingsBefore);
    }
}

TEST_F(MainFormTest, ASecondCopyTellsTheUserBringsTheFirstForwardAndEnds)
{
    // Claims the instance lock in this process, playing the copy that is already running.
    TSingleInstanceGuard first(AppDataFolder, QStringLiteral("Vantrel"));
    ASSERT_EQ(first.Claim(), TSingleInstanceGuard::TClaim::FirstCopy);
    // Records the first copy's requests to come forward.
    QSignalSpy activations(&first, &TSingleInstanceGuard::ActivationRequested);

    TTodoMainForm& form = NewForm(false, true);
    EXPECT_EQ(form.FormCreate(), StartResult::AnotherCopyRuns);
    // A second copy that gives way ends with exit code 0, unlike a failed start.
    EXPECT_EQ(StartUpExitCode(StartResult::AnotherCopyRuns), 0);

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Vantrel"));
    EXPECT_TRUE(Boxes[0].Text.startsWith(
        QStringLiteral("Application is already running\n\nLock file: \"%1\"").arg(first.LockFilePath())))
        << Boxes[0].Text.toStdString();
    // A plain box: no icon, only OK.
    EXPECT_EQ(Boxes[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(Boxes[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The activation request reaches the first copy through the event loop, so the spy waits up to
    // three seconds for it.
    EXPECT_TRUE(activations.wait(3000));
    // Neither the settings nor the database were touched.
    EXPECT_EQ(form.TodoApp(), nullptr);
    // The second copy stopped before creating any settings or database file.
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_FALSE(QFile::exists(DatabaseFile()));
}

// The single-instance lock file is a link (to the user's notes): the start
// names it and says what to do, ends with an error and writes nothing
// through it, nor touches the settings or the database.
TEST_F(MainFormTest, AnInstanceLockFileThatIsALinkStopsTheStartAndIsNamed)
{
    const QString notes = QDir::homePath() + QStringLiteral("/notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("my notes\n");
    file.close();
    // A guard built only to learn the lock path; claiming happens in Claim(), which is not called
    // here.
    const QString lockFile = TSingleInstanceGuard(AppDataFolder, QStringLiteral("Vantrel")).LockFilePath();
    // The folder must exist before the link can be created in it.
    ASSERT_TRUE(QDir().mkpath(AppDataFolder));
    ASSERT_TRUE(QFile::link(notes, lockFile));

    TTodoMainForm& form = NewForm(false, true);
    const StartResult result = form.FormCreate();
    EXPECT_EQ(result, StartResult::Failed);
    EXPECT_NE(StartUpExitCode(result).value_or(0), 0);

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Vantrel"));
    EXPECT_TRUE(Boxes[0].Text.startsWith(QStringLiteral("The lock file \"%1\" is a symbolic link").arg(lockFile)))
        << Boxes[0].Text.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("my notes\n"));
    EXPECT_TRUE(QFileInfo(lockFile).isSymLink());
    EXPECT_EQ(form.TodoApp(), nullptr);
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_FALSE(QFile::exists(DatabaseFile()));
}

TEST_F(MainFormTest, TheWindowOpensWhereItWasOrCentred)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        std::int32_t Left, Top;
        QPoint Expected;
    };
    // -1 in either coordinate means no stored place, so the window is centred; the offset (320,
    // 240) is half of the 640 by 480 size.
    const Case cases[] = {
        {120, 80, QPoint(120, 80)},
        {-1, 80, screen.center() - QPoint(320, 240)},
        {120, -1, screen.center() - QPoint(320, 240)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Left << "," << c.Top);
        WriteSettings([&](TTdAppOptions& o) {
            o.Left = c.Left;
            o.Top = c.Top;
            o.Width = 640;
            o.Height = 480;
        });
        Start();
        ASSERT_EQ(Result, StartResult::Started);
        EXPECT_EQ(Form->size(), QSize(640, 480));
        // Allows two pixels of rounding in the placement.
        EXPECT_LE((Form->pos() - c.Expected).manhattanLength(), 2);
        // Each case starts a fresh form from its own settings.
        Form.reset();
    }
}

// A place kept from a screen that has gone, or a size the screen cannot
// hold: the start puts the window on the screen, and so does a second start
// that brings it forward after the screen has gone.
TEST_F(MainFormTest, AWindowKeptOffTheScreenComesBackOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // True only when the frame's top-left corner and the whole frame lie inside the primary
    // screen's available area.
    const auto onScreen = [&screen](const QWidget& window) {
        return screen.contains(window.frameGeometry().topLeft()) && screen.contains(window.frameGeometry());
    };
    struct Case {
        std::int32_t Left, Top, Width, Height;
    };
    // Places off the left and top, off the left, off the top, past the right, below the bottom,
    // and a size larger than the screen.
    const Case cases[] = {
        {-900, -700, 640, 480},
        {-900, 100, 640, 480},
        {100, -700, 640, 480},
        {screen.right() + 500, 100, 640, 480},
        {100, screen.bottom() + 500, 640, 480},
        {0, 0, screen.width() + 600, screen.height() + 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Left << "," << c.Top << " " << c.Width << "x" << c.Height);
        WriteSettings([&](TTdAppOptions& o) {
            o.Left = c.Left;
            o.Top = c.Top;
            o.Width = c.Width;
            o.Height = c.Height;
        });
        Start();
        ASSERT_EQ(Result, StartResult::Started);
        EXPECT_TRUE(onScreen(*Form)) << Form->frameGeometry().x() << "," << Form->frameGeometry().y() << " "
                                     << Form->width() << "x" << Form->height();
        Form.reset();
    }

    // Second part: a running single-instance copy is moved off screen, and a second start must
    // bring it back.
    WriteSettings();
    TTodoMainForm& first = NewForm(false, true);
    ASSERT_EQ(first.FormCreate(), StartResult::Started);
    first.ShowAtStart();
    auto* const guard = first.findChild<TSingleInstanceGuard*>();
    ASSERT_NE(guard, nullptr);
    QSignalSpy activations(guard, &TSingleInstanceGuard::ActivationRequested);
    first.move(-3000, -2000);
    ASSERT_FALSE(onScreen(first));

    // A second form built directly with the single-instance check and no notification area,
    // playing a new start of the program.
    TTodoMainForm second(TMainFormSetup{
        .Services = FakeServices(),
        .SingleInstance = true,
        .SystemTrayAvailable = [] { return false; },
    });
    EXPECT_EQ(second.FormCreate(), StartResult::AnotherCopyRuns);
    // After the request arrives, the first window must be back inside the screen.
    ASSERT_TRUE(activations.wait(3000));
    EXPECT_TRUE(onScreen(first)) << first.frameGeometry().x() << "," << first.frameGeometry().y();
}

TEST_F(MainFormTest, ClosingTheWindowStoresBoundsColumnPositionsAndSplitter)
{
    WriteSettings();
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    Form->ShowAtStart();
    ASSERT_TRUE(Form->isVisible());
    Form->move(150, 90);
    Form->resize(820, 610);
    QHeaderView& header = *Form->Tree()->header();
    // Title goes to visual position 0 and Due to 2, which is what the stored positions below
    // reflect.
    header.moveSection(header.visualIndex(TodoColumn::Title), 0);
    header.moveSection(header.visualIndex(TodoColumn::Due), 2);
    auto* const splitter = Form->findChild<QSplitter*>(QStringLiteral("RzSplitter"));
    // Lets the splitter lay out, so its sizes are real before being read.
    QTest::qWait(20);
    const int total = splitter->sizes()[0] + splitter->sizes()[1];
    // Splits the total three to one; with 600 pixels that is 450 and 150, stored as 75 percent.
    splitter->setSizes({total * 3 / 4, total - total * 3 / 4});

    QSignalSpy closed(Form.get(), &TTodoMainForm::FormClosed);
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(closed.count(), 1);
    // Destroyed before reading, so the settings written on close are on disk.
    Form.reset();

    const TTdAppOptions stored = ReadSettings();
    EXPECT_EQ(QRect(stored.Left, stored.Top, stored.Width, stored.Height), QRect(150, 90, 820, 610));
    EXPECT_EQ(stored.PosTitle, 0);
    // Title moved in front of Done, pushing Done to position 1; placing Due at 2 pushed ID to 3.
    EXPECT_EQ(stored.PosDone, 1);
    EXPECT_EQ(stored.PosDateTimeDue, 2);
    EXPECT_EQ(stored.PosID, 3);
    EXPECT_EQ(stored.SplitterPercent, 75);
    EXPECT_FALSE(stored.FirstTime);

    // The next start arranges the columns the same way.
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    // ColumnPositionFields maps each logical column to its position field in the options, so the
    // next start must use the stored visual order.
    for (int column = 0; column < TodoColumnCount; ++column)
        EXPECT_EQ(Form->Tree()->header()->visualIndex(column), stored.*ColumnPositionFields[column])
            << "column " << column;
}

TEST_F(MainFormTest, NotificationAreaSettingsDecideHowTheWindowStartsAndCloses)
{
    struct Case {
        // The first three fields set up the case; StartsVisible and CloseHides are the expected
        // outcomes.
        bool TrayAvailable, UseSystemTray, MinimizeOnStart;
        bool StartsVisible, CloseHides;
    };
    const Case cases[] = {
        {true, true, true, false, true},
        {true, true, false, true, true},
        {true, false, true, true, false},
        // Without a notification area the window is always there.
        {false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.TrayAvailable << c.UseSystemTray << c.MinimizeOnStart);
        WriteSettings([&](TTdAppOptions& o) {
            o.UseSystemTray = c.UseSystemTray;
            o.MinimizeOnStart = c.MinimizeOnStart;
        });
        TTodoMainForm& form = NewForm(c.TrayAvailable);
        ASSERT_EQ(form.FormCreate(), StartResult::Started);
        form.ShowAtStart();
        EXPECT_EQ(form.isVisible(), c.StartsVisible);
        // The tray icon shows only when the area exists and the settings ask for it.
        EXPECT_EQ(form.TrayIcon() != nullptr && form.TrayIcon()->isVisible(), c.TrayAvailable && c.UseSystemTray);

        // Shown first, so closing is tested from a visible window whatever the start did.
        form.show();
        QSignalSpy closed(&form, &TTodoMainForm::FormClosed);
        form.close();
        EXPECT_FALSE(form.isVisible());
        // Closing to the notification area hides the window without sending FormClosed.
        EXPECT_EQ(closed.count(), c.CloseHides ? 0 : 1);
        Form.reset();
    }
}

TEST_F(MainFormTest, AFailedBackupIsReportedOnceTheSplashWindowHasGone)
{
    WriteSettings([](TTdAppOptions& o) { o.AutoBackup = true; });
    // The fixture's backup reports this failure text instead of writing a file.
    BackupFailure = QStringLiteral("Cannot create file \"/backup/2026-12-14_Vyk.zip\". Disk full");
    bool splashVisible = true;
    // Kept alive for the whole test so that every box of the start is caught.
    const TScopedMessageBoxFunction answers = CatchBoxesAfterTheSplash(splashVisible);
    Start();

    EXPECT_EQ(Result, StartResult::Started);
    // Exactly one backup was tried, and its failure gave exactly one box.
    EXPECT_EQ(Backups, 1);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Application Error"));
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("Backup failure: ") + BackupFailure);
    EXPECT_EQ(Boxes[0].Icon, QMessageBox::Critical);
    // The box came only after the splash window had gone.
    EXPECT_FALSE(splashVisible);
}

// The settings name the default folder of a documents folder the desktop
// has moved away since: the user learns where the tasks opened from.
TEST_F(MainFormTest, ADatabaseFolderThatMovedAwayIsToldOnceTheSplashWindowHasGone)
{
    const QString gone = QDir::cleanPath(DocumentsFolder + QStringLiteral("../../Documents-before/Vantrel"));
    // The settings point at a folder outside the documents folder, written with a trailing slash.
    WriteSettings([&](TTdAppOptions& o) { o.DatabaseFolder = gone + u'/'; });
    WriteFixtureDatabase();
    bool splashVisible = true;
    const TScopedMessageBoxFunction answers = CatchBoxesAfterTheSplash(splashVisible);
    Start();

    EXPECT_EQ(Result, StartResult::Started);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Icon, QMessageBox::Information);
    EXPECT_TRUE(Boxes[0].Text.contains(u'"' + gone + u'"')) << Boxes[0].Text;
    // The message names both the stored folder and the documents folder the tasks opened from.
    EXPECT_TRUE(Boxes[0].Text.contains(u'"' + QDir::cleanPath(DocumentsFolder) + u'"')) << Boxes[0].Text;
    EXPECT_FALSE(splashVisible);
    // The tasks of the documents folder opened all the same.
    EXPECT_EQ(Titles().size(), 4u) << "the tasks of the documents folder opened";
}

// A second start brings the running copy forward: a window that has
// started whole, but never one whose start-up is still showing why it
// failed - only that box.
TEST_F(MainFormTest, ASecondStartBringsForwardOnlyAWindowThatHasStarted)
{
    WriteSettings();
    // The second copy, started while the first shows a box or runs; true
    // when the first copy took its request.
    const auto secondStart = [this] {
        // Form here is the window that NewForm builds below; without an instance guard under it,
        // nothing can be brought forward.
        auto* const guard = Form->findChild<TSingleInstanceGuard*>();
        if (!guard)
            return false;
        QSignalSpy activations(guard, &TSingleInstanceGuard::ActivationRequested);
        TSingleInstanceGuard second(AppDataFolder, QStringLiteral("Vantrel"));
        const auto quiet = [](const QString&, const QString&) {};
        // The second copy reports nothing and must be told to end, leaving the first copy to
        // answer.
        EXPECT_EQ(CheckSingleInstance(second, QStringLiteral("Vantrel"), quiet), TInstanceCheck::EndThisCopy);
        return activations.wait(3000);
    };
    struct Case {
        const char* Name;
        bool StartFails;
    };
    // The failing case runs first and writes a non-database file in the database's place; the
    // other starts on a fresh database.
    for (const Case c : {Case{"the start-up fails and says why", true}, Case{"the start-up is done", false}}) {
        SCOPED_TRACE(c.Name);
        QDir().mkpath(DocumentsFolder);
        QFile::remove(DatabaseFile());
        if (c.StartFails) {
            QFile file(DatabaseFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("These are my notes, not a database.\n");
        }
        bool activatedDuringBox = false;
        bool shownDuringBox = false;
        // Runs while the start-up shows its box: it makes a second start at that moment and notes
        // whether the window became visible.
        TScopedMessageBoxFunction answers([&](const TMessageRequest& request) {
            Boxes.push_back(request);
            activatedDuringBox = secondStart();
            shownDuringBox = Form->isVisible();
            return QMessageBox::Ok;
        });
        Boxes.clear();
        TTodoMainForm& form = NewForm(false, true);
        Result = form.FormCreate();
        if (c.StartFails) {
            EXPECT_EQ(Result, StartResult::Failed);
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_TRUE(activatedDuringBox);
            // The request was taken, but a window whose start failed must stay hidden.
            EXPECT_FALSE(shownDuringBox) << "the half-built window came forward";
            EXPECT_FALSE(form.isVisible());
        } else {
            ASSERT_EQ(Result, StartResult::Started);
            EXPECT_TRUE(Boxes.empty());
            // Once started, a second start brings the window forward and it is visible.
            EXPECT_TRUE(secondStart());
            EXPECT_TRUE(form.isVisible());
        }
        Form.reset();
    }
}

TEST_F(MainFormTest, HelpPagesStandBesideTheProgramForEveryContext)
{
    // The test program lives one folder below the program's.
    const QDir help(QCoreApplication::applicationDirPath() + QStringLiteral("/../help"));
    // Each listed help context needs a page named after its number in the help folder.
    for (const int context : {1, 22, 12, 46, 63, 61, 62, 13, 34, 45, 2, 47, 48, 51, 33, 15, 7, 14}) {
        QFile page(help.filePath(QString::number(context) + QStringLiteral(".html")));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
        const QByteArray html = page.readAll();
        // Only a minimal page shape is checked: a title and a first heading.
        EXPECT_TRUE(html.contains("<title>") && html.contains("<h1>")) << context;
    }
}

// A database error ends in the statement that failed: one long run of
// column names and commas that no word wrap can break. The error box shows
// the reason whole, nothing cut at its edge, and keeps the statement, whole,
// in its details.
TEST_F(MainFormTest, AnErrorBoxShowsItsTextWholeAndTheFailedStatementInItsDetails)
{
    WriteSettings();
    WriteFixtureDatabase();
    Start();
    ASSERT_EQ(Result, StartResult::Started);
    QStringList assignments;
    // Forty assignments joined by commas make one long run with no space for word wrap to break.
    for (int column = 0; column < 40; ++column)
        assignments << QStringLiteral("nTdoColumn%1=?").arg(column);
    const QString statement = u"UPDATE Missing SET "_s + assignments.join(QLatin1Char(',')) + u" WHERE nTdoID=?"_s;
    std::optional<EDatabaseError> failure;
    try {
        // The statement names a table that does not exist, so Exec throws; the error is copied out
        // for the box below.
        Form->TodoApp()->FNexusDb->Exec(statement);
    } catch (const EDatabaseError& error) {
        failure = error;
    }
    ASSERT_TRUE(failure.has_value());

    // With an empty function in place, the box that follows is a real modal QMessageBox, as the
    // timer below expects.
    const TScopedMessageBoxFunction realBoxes({});
    QString text;
    QString details;
    QStringList cut;
    // A zero-delay timer runs inside the box's own modal loop started by AppException; it reads
    // the texts, measures every label and clicks OK, which ends that loop.
    QTimer::singleShot(0, Form.get(), [&] {
        auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        details = box->detailedText();
        for (const QLabel* const label : box->findChildren<QLabel*>())
            if (const int missing = LayoutFaults::MissingTextWidth(*label); label->isVisible() && missing > 0)
                cut << QStringLiteral("%1 cuts its text by %2 px").arg(label->objectName()).arg(missing);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    Form->AppException(*failure);

    EXPECT_TRUE(cut.isEmpty()) << cut.join(u"; "_s).toStdString();
    EXPECT_TRUE(text.startsWith(u"Database error in \""_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"no such table: Missing"_s)) << text.toStdString();
    // The failed statement stays out of the main text and goes only to the details.
    EXPECT_FALSE(text.contains(u"nTdoColumn"_s)) << text.toStdString();
    EXPECT_EQ(details, u"Statement: "_s + statement);
}
