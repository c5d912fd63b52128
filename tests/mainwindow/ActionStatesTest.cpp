/*
 * Checks that the main window's commands are enabled, visible or checked according to the current
 * view, the selected task, the options and the filter. It also checks that the status bar panels
 * count rows and tasks, that Ctrl+Left and Ctrl+Right cycle the task tabs, and that the About
 * command opens a modal box. Each test starts on the shared fixture, changes the options or the
 * selection, and then calls UpdateActionsAndStatusBar or BuildTabs before reading any action. The
 * ActionStates helper collects the enabled names from a fixed list of commands into a set, so each
 * case compares one whole set.
 */
#include "library/ui/AboutBox.h"
#include "mainwindow/TaskTabBar.h"
#include "tests/mainwindow/TaskCommandFixture.h"

#include <QLabel>
#include <QLineEdit>

#include <gmock/gmock.h>

#include <set>
#include <string>

using testing::ElementsAre;

namespace {

class ActionStates : public TaskCommandTest {
protected:
    // The actions whose enabled state follows the list, and those of them enabled now.
    std::set<std::string> EnabledCommands() const
    {
        // Only these commands are compared, so an expected set may name only commands from this
        // list; acViewArchived, for one, is never checked here.
        static const char* const commands[] = {
            "acAddTodo",       "acEditTodo",        "acDeleteTodo",     "acReleaseFromParent", "acArchiveTask",
            "acArchiveTasks",  "acRestoreArchived", "acCreateTemplate", "acEditCategory",      "acEditStatus",
            "acEditUndoDelete", "acSearchFindTree", "acSearchFindNextTree",
        };
        // A std::set keeps the names sorted, so the comparison ignores order and a failure prints
        // both sides in the same order.
        std::set<std::string> enabled;
        for (const char* name : commands)
            if (Action(name)->isEnabled())
                enabled.insert(name);
        return enabled;
    }
    void SelectNothing() const
    {
        Form->Tree()->clearSelection();
        // Clearing the selection alone would leave a current row, so the current index is also set
        // to an invalid one before the refresh.
        Form->Tree()->setCurrentIndex(QModelIndex());
        Form->UpdateActionsAndStatusBar();
    }
};

} // namespace

TEST_F(ActionStates, CommandsAreEnabledByTheViewAndTheSelectedTask)
{
    StartOnFixture();
    struct TCase {
        const char* Name;
        const char* Selected; // nullptr: no row selected
        std::set<std::string> Enabled;
    };
    // Every case that shows rows enables Find, so `with` adds it to each expected set; the archive
    // view with nothing selected expects only this set.
    const std::set<std::string> always = {"acSearchFindTree"};
    // Joins always with the given names, e.g. with({"acAddTodo"}) gives {"acAddTodo",
    // "acSearchFindTree"}.
    const auto with = [&](std::initializer_list<std::string> names) {
        std::set<std::string> all = always;
        all.insert(names);
        return all;
    };
    // Among these cases only the done top-level task enables acArchiveTask and only the child
    // enables acReleaseFromParent, while no selection leaves edit and delete off.
    const TCase live[] = {
        {"nothing selected", nullptr, with({"acAddTodo", "acArchiveTasks", "acCreateTemplate", "acEditCategory", "acEditStatus"})},
        {"a done top-level task", "Buy milk",
         with({"acAddTodo", "acEditTodo", "acDeleteTodo", "acArchiveTask", "acArchiveTasks", "acCreateTemplate",
               "acEditCategory", "acEditStatus"})},
        {"an open child", "Collect figures",
         with({"acAddTodo", "acEditTodo", "acDeleteTodo", "acReleaseFromParent", "acArchiveTasks",
               "acCreateTemplate", "acEditCategory", "acEditStatus"})},
        {"an open top-level task", "Write report",
         with({"acAddTodo", "acEditTodo", "acDeleteTodo", "acArchiveTasks", "acCreateTemplate", "acEditCategory",
               "acEditStatus"})},
    };
    const auto check = [&](const TCase& c) {
        if (c.Selected)
            Select(QLatin1String(c.Selected));
        else
            SelectNothing();
        EXPECT_EQ(EnabledCommands(), c.Enabled) << c.Name;
    };
    for (const TCase& c : live)
        check(c);

    // Archiving Buy milk before switching views gives the archive view exactly one row to select.
    Todos().ArchiveTask(*Task(QStringLiteral("Buy milk")));
    Action("acViewArchived")->trigger();
    const TCase archived[] = {
        {"archive view, nothing selected", nullptr, always},
        {"archive view, a row selected", "Buy milk", with({"acEditTodo", "acDeleteTodo", "acRestoreArchived"})},
    };
    for (const TCase& c : archived)
        check(c);

    // Find needs rows.
    Select(QStringLiteral("Buy milk"));
    Form->acDeleteTodoExecute();
    // Deleting the only archived row leaves the view empty, so undo is the one command still
    // enabled.
    EXPECT_EQ(EnabledCommands(), std::set<std::string>({"acEditUndoDelete"}));
}

TEST_F(ActionStates, SwitchedOffFieldsHideTheirEditorsAndGroupings)
{
    StartOnFixture();
    struct TField {
        const char* Name;
        // A pointer to a member of the options lets one loop switch each of the four fields in
        // turn.
        bool TTdAppOptions::*Use;
        const char* Editor;
        const char* Grouping;
    };
    const TField fields[] = {
        {"category", &TTdAppOptions::UseCategory, "acEditCategory", "acByCategory"},
        {"priority", &TTdAppOptions::UsePriority, "acEditPriorities", "acByPriority"},
        {"type", &TTdAppOptions::UseType, "acEditType", "acByType"},
        {"resource", &TTdAppOptions::UseResource, "acEditResource", "acByResource"},
    };
    for (const TField& field : fields) {
        // The true pass runs last, so each field is switched back on before the next field and the
        // rest of the test.
        for (const bool used : {false, true}) {
            Options().*field.Use = used;
            Form->UpdateActionsAndStatusBar();
            EXPECT_EQ(Action(field.Editor)->isVisible(), used) << field.Name;
            EXPECT_EQ(Action(field.Grouping)->isVisible(), used) << field.Name;
        }
    }

    // The filter switch needs a filter; the grouping in force is checked.
    EXPECT_FALSE(Action("acFilterOnOff")->isEnabled());
    // A status filter gives the filter switch something to turn on, and BuildTabs applies the
    // grouping before the refresh reads the actions.
    Options().FilterStatus = {TodoStatus::Open};
    Options().QuickFilterMode = GroupMode::Category;
    Form->BuildTabs();
    Form->UpdateActionsAndStatusBar();
    EXPECT_TRUE(Action("acFilterOnOff")->isEnabled());
    EXPECT_TRUE(Action("acByCategory")->isChecked());
    EXPECT_FALSE(Action("acByNone")->isChecked());
    // No grouping action in the list stands for DueWeek, so all of them end unchecked.
    Options().QuickFilterMode = GroupMode::DueWeek;
    Form->BuildTabs();
    Form->UpdateActionsAndStatusBar();
    for (const char* grouping : {"acByNone", "acByCategory", "acByResource", "acByType", "acByStatus", "acByPriority"})
        EXPECT_FALSE(Action(grouping)->isChecked()) << grouping;
}

TEST_F(ActionStates, TheStatusBarCountsVisibleRowsAndTheTasksOfTheList)
{
    StartOnFixture();
    // Refreshes and then reads the first three status panels.
    const auto panels = [this] {
        Form->UpdateActionsAndStatusBar();
        return std::vector<QString>{Status(0), Status(1), Status(2)};
    };
    // The fixture's four tasks are all visible with Write report expanded, so panel 1 shows 4.
    EXPECT_THAT(panels(), ElementsAre("", "Tasks: 4", ""));
    Form->Tree()->collapse(Row(QStringLiteral("Write report")));
    EXPECT_THAT(panels(), ElementsAre("", "Tasks: 3", "")) << "a collapsed child is not counted";

    // BuildTabs rebuilds the tree, so Write report is collapsed again afterwards. Tab 1 (Work)
    // then shows one visible row of the four tasks, and panel 0 gives the tab's name with its
    // count of 2.
    Options().QuickFilterMode = GroupMode::Category;
    Options().CurrentTabIndex = 1;
    Form->BuildTabs();
    Form->Tree()->collapse(Row(QStringLiteral("Write report")));
    EXPECT_THAT(panels(), ElementsAre("Work (2)", "Tasks: 1/4", ""));

    Options().QuickFilterMode = GroupMode::None;
    Options().FilterOn = true;
    // This filter keeps three of the four tasks, and panel 2 reports that the filter is on.
    Options().FilterStatus = {TodoStatus::Created, TodoStatus::Open, 4};
    Form->BuildTabs();
    EXPECT_THAT(panels(), ElementsAre("", "Tasks: 3/4", "Filter is ON"));
}

TEST_F(ActionStates, TheCountersFollowAddsAndDeletes)
{
    // ConfirmDelete is off, so the delete asks nothing. Each add is answered by filling in the
    // title in the editor, and panel 3 counts the session's adds, deletes and archives.
    StartOnFixture([](TTdAppOptions& o) { o.ConfirmDelete = false; });
    for (const char* title : {"First", "Second"}) {
        AnswerEditor([title](QDialog& editor) { Find<QLineEdit>(editor, "txtHeader").setText(QLatin1String(title)); });
        Action("acAddTodo")->trigger();
    }
    Select(QStringLiteral("First"));
    Action("acDeleteTodo")->trigger();
    EXPECT_EQ(Status(3), QStringLiteral("Added: 2 Deleted: 1 Archived: 0"));
}

TEST_F(ActionStates, CtrlLeftAndRightSwitchThePagesRound)
{
    StartOnFixture([](TTdAppOptions& o) {
        o.QuickFilterMode = GroupMode::Category;
        o.ExtraAllTab = true;
    });
    // The key presses reach the form only while it is shown and active and the tree has the focus.
    Form->show();
    QApplication::setActiveWindow(Form.get());
    Form->Tree()->setFocus();
    ASSERT_EQ(Form->Tabs()->count(), 3); // All, Home, Work
    ASSERT_EQ(Form->Tabs()->currentIndex(), 0);
    // Sends the keys to the focused widget, or to the form when nothing has the focus, and returns
    // the tab that is current afterwards.
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QWidget* const focused = Form->focusWidget() ? Form->focusWidget() : Form.get();
        QTest::keyClick(focused, key, modifiers);
        return Form->Tabs()->currentIndex();
    };

    // Left from the first tab wraps to the last one (0 to 2), and the option that stores the tab
    // follows.
    EXPECT_EQ(press(Qt::Key_Left), 2);
    EXPECT_EQ(Options().CurrentTabIndex, 2);
    EXPECT_THAT(ShownTitles(), ElementsAre("Write report", "Collect figures"));
    // Right from the last tab wraps back to 0.
    EXPECT_EQ(press(Qt::Key_Right), 0);
    EXPECT_EQ(press(Qt::Key_Right), 1);
    EXPECT_EQ(press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier), 2) << "other modifiers do not matter";
    EXPECT_EQ(press(Qt::Key_Left, Qt::NoModifier), 2) << "Ctrl is needed";

    // In a title being edited the keys move the cursor and keep the page.
    const QModelIndex title = Row(QStringLiteral("Write report"), TodoColumn::Title);
    Form->Tree()->setCurrentIndex(title);
    Form->Tree()->edit(title);
    auto* const editor = Form->Tree()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // With the cursor at the end of "Write report", Ctrl+Left moves it back one word to just after
    // "Write ", position 6, while the tab stays 2.
    editor->setCursorPosition(editor->text().size());
    EXPECT_EQ(press(Qt::Key_Left), 2);
    EXPECT_EQ(editor->cursorPosition(), QStringLiteral("Write ").size());
    QTest::keyClick(editor, Qt::Key_Escape);

    // With one page the keys do nothing here.
    Options().FilterOn = true;
    // Filtering on the Work category without the All tab leaves a single tab, so both keys keep
    // index 0.
    Options().FilterCategoryIncl = {static_cast<std::uint32_t>(FixtureID::Work)};
    Options().ExtraAllTab = false;
    Form->BuildTabs();
    ASSERT_EQ(Form->Tabs()->count(), 1);
    EXPECT_EQ(press(Qt::Key_Left), 0);
    EXPECT_EQ(press(Qt::Key_Right), 0);
}

TEST_F(ActionStates, TheAboutCommandShowsTheAboutBox)
{
    StartOnFixture();
    QString caption;
    QString title;
    // The box is modal, so trigger does not return until it closes. This zero-delay timer runs
    // inside the box's event loop, reads its caption and its app name label, and then closes it
    // with Escape.
    QTimer::singleShot(0, [&] {
        QWidget* const box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        title = box->findChild<QLabel*>(QStringLiteral("lblAppName"))->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    ASSERT_TRUE(Action("acHelpAbout")->isEnabled());
    Action("acHelpAbout")->trigger();
    EXPECT_EQ(caption, QStringLiteral("About Vantrel"));
    EXPECT_EQ(title, QStringLiteral("Vantrel"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
