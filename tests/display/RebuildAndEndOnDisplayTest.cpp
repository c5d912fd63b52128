// Whatever rebuilds the rows or ends the program, what the user typed and
// saw - notes in the pane, a title edited in place - reaches the database,
// the notes pane never stays on a task without a row, and the timer's
// rebuild waits while the user types or has a menu open.

#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TerminationSignals.h"
#include "tests/display/MainFormOnDisplay.h"
#include "tests/support/EditorTitleCatcher.h"
#include "tests/support/QStringPrinter.h"

#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QToolButton>

#include <csignal>
#include <optional>

namespace {

// Adds a category-grouped start to the main-form fixture, with helpers that find and click page
// tabs by caption and toolbar buttons by object name.
class RebuildAndEndOnDisplayTest : public MainFormOnDisplayTest {
protected:
    // Shown on the Home page of the category grouping, with the grouping and
    // filter buttons on the toolbar and a filter that lets every fixture task through.
    void StartGrouped(const std::function<void(TTdAppOptions&)>& change = {})
    {
        // InsertDueTemplate puts a template in the database, so the timer passes in these tests
        // have something to make an instance from.
        StartShown(
            [&](TTdAppOptions& o) {
                o.QuickFilterMode = GroupMode::Category;
                // With empty pages hidden, a category gains a tab only once a task lands in it,
                // which the held-back rebuild test relies on.
                o.HideZeroTabs = true;
                // Captions must be the bare category names, because TabOf matches captions exactly
                // and a counted caption such as "Home (1)" would not match.
                o.ShowNumbersOnTabs = false;
                o.ViewTemplates = false;
                o.ExtraAllTab = false;
                o.ConfirmDelete = true;
                o.UseSystemTray = true;
                o.FilterCategoryIncl = {static_cast<std::uint32_t>(FixtureID::Home),
                                        static_cast<std::uint32_t>(FixtureID::Work)};
                o.ToolBarButtons = {1, 2, 11, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
                if (change)
                    change(o);
            },
            true, InsertDueTemplate);
        // A change that turns grouping off leaves no category tabs, so Home is clicked only under
        // category grouping.
        if (Options().QuickFilterMode == GroupMode::Category)
            ClickTab(QStringLiteral("Home"));
    }

    TTdAppOptions& Options() const { return Form->TodoApp()->FOptions->Options; }
    // Linear search by exact caption; it returns -1 when no tab has that caption.
    int TabOf(const QString& caption) const
    {
        for (int i = 0; i < Form->Tabs()->count(); ++i)
            if (Form->Tabs()->tabText(i) == caption)
                return i;
        return -1;
    }
    void ClickTab(const QString& caption)
    {
        const int index = TabOf(caption);
        // An ASSERT in a void helper returns only from the helper; the failure is recorded and the
        // caller carries on.
        ASSERT_GE(index, 0) << caption.toStdString();
        // Clicks the centre of the tab's rectangle, as a user would, rather than setting the
        // current index.
        QTest::mouseClick(Form->Tabs(), Qt::LeftButton, {}, Form->Tabs()->tabRect(index).center());
    }
    void ClickButton(const char* name)
    {
        auto* const button = Form->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

} // namespace

TEST_F(RebuildAndEndOnDisplayTest, EveryRebuildAndEveryEndKeepsWhatWasTypedAndLeavesNoStrayNotes)
{
    // Every confirmation is answered Yes, including the delete that ConfirmDelete raises on the
    // undo path.
    const TScopedMessageBoxFunction yes([](const TMessageRequest&) { return QMessageBox::Yes; });
    struct TPath {
        const char* Name;
        std::function<void()> Run;
        // Whether the path ends the program.
        bool Ends = false;
        // Done before the typing starts.
        std::function<void()> Before = {};
    };
    // Each path is run twice, once for notes typing and once for title typing, each time on a
    // freshly started form.
    const std::vector<TPath> paths = {
        {"page tab by mouse", [this] { ClickTab(QStringLiteral("Work")); }},
        {"Ctrl+Right", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ControlModifier); }},
        {"grouping from the menu", [this] { Action("acByStatus")->trigger(); }},
        {"grouping from the toolbar", [this] { ClickButton("btnByStatus"); }},
        {"filter switch", [this] { ClickButton("btnToggleFilter"); }},
        {"filter dialog", [this] { TriggerClosingDialogs("acEditTodoFilter", true); }},
        {"sort dialog", [this] { TriggerClosingDialogs("acSortTodo", true); }},
        {"options", [this] { TriggerClosingDialogs("acEditTodoOptions", true); }},
        {"undo", [this] { Action("acEditUndoDelete")->trigger(); },
         false,
         [this] {
             // Something is deleted before the typing starts, so undo has work to do and the
             // delete itself does not end the typing.
             ClickRow(QStringLiteral("Call plumber"));
             Action("acDeleteTodo")->trigger();
         }},
        {"the timer pass", [this] {
             // The pass is called directly rather than waited for, and the wait that follows lets
             // the events it queued be processed.
             Form->TodoApp()->TimerTick();
             QTest::qWait(2 * 250);
         }},
        {"archive view", [this] { Action("acViewArchived")->trigger(); }},
        {"File > Exit", [this] { Action("acFileExit")->trigger(); }, true},
        {"tray exit", [this] { Form->TrayIcon()->contextMenu()->actions().last()->trigger(); }, true},
        {"session end", [this] { Form->EndSession(); }, true},
        {"SIGTERM", [this] {
             // Wired as the program end wires it, without leaving the test's event loop.
             const TTerminationSignals termination;
             QObject::connect(&termination, &TTerminationSignals::TerminationRequested, Form.get(),
                              &TTodoMainForm::EndSession);
             // The spy exists before the signal is raised, and wait runs the event loop for up to
             // 5 seconds until FormClosed is emitted.
             QSignalSpy closed(Form.get(), &TTodoMainForm::FormClosed);
             ::raise(SIGTERM);
             ASSERT_TRUE(closed.wait(5000));
         },
         true},
    };
    for (const TTyping typing : {TTyping::Notes, TTyping::Title}) {
        for (const TPath& path : paths) {
            SCOPED_TRACE(std::string(path.Name) + ", " + NameOf(typing));
            // Each round builds a new form; the previous one was destroyed by Form.reset at the
            // end of the last round.
            StartGrouped();
            if (path.Before)
                path.Before();
            // The ID is kept so the stored task can still be found after the form is gone.
            const std::int32_t milkID = Task(QStringLiteral("Buy milk"))->ID;
            const QString typed = typing == TTyping::Notes ? QStringLiteral("Oat milk") : QStringLiteral("Buy oat milk");
            StartTyping(QStringLiteral("Buy milk"), typing, typed);

            path.Run();
            // Paths that leave the program running must leave the notes pane matching the current
            // row; with notes typing the typed text must still be shown on Buy milk. File > Exit
            // then ends the program, so every path finishes by ending it.
            if (!path.Ends) {
                if (typing == TTyping::Notes)
                    ExpectNotesOnTheCurrentRow(QStringLiteral("Buy milk"), typed);
                else
                    ExpectNotesOnTheCurrentRow();
                Action("acFileExit")->trigger();
            }
            // Lets pending events run before the form is destroyed.
            QTest::qWait(20);
            Form.reset();

            // Stored tasks are read after the form has been destroyed, so only typing that
            // actually reached the database passes.
            const TasksOnDisk stored;
            const TTodo* const milk = stored.ByID(milkID);
            ASSERT_NE(milk, nullptr);
            // Notes typing is compared with the stored notes, title typing with the stored title.
            EXPECT_EQ(typing == TTyping::Notes ? milk->Notes.toString() : milk->Title, typed);
        }
    }
}

TEST_F(RebuildAndEndOnDisplayTest, CtrlLeftAndRightInTheNotesPaneMoveByWordAndKeepThePage)
{
    StartGrouped();
    ClickRow(QStringLiteral("Buy milk"));
    QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClicks(&Notes(), QStringLiteral("Oat milk and bread"));
    QTest::keyClick(&Notes(), Qt::Key_Home);

    QTest::keyClick(&Notes(), Qt::Key_Right, Qt::ControlModifier);
    // In "Oat milk and bread", Ctrl+Right from position 0 stops at the start of "milk", which is
    // 4; one more step goes to 9, and Ctrl+Left from there returns to 4.
    EXPECT_EQ(Notes().textCursor().position(), 4);
    QTest::keyClick(&Notes(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&Notes(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Notes().textCursor().position(), 4);

    // The page and the current task are unchanged, so the keys moved the cursor in the pane and
    // did not switch pages.
    EXPECT_EQ(Form->Tabs()->tabText(Form->Tabs()->currentIndex()), QStringLiteral("Home"));
    EXPECT_EQ(Form->FocusedTodo(), Task(QStringLiteral("Buy milk")));
    EXPECT_TRUE(Notes().hasFocus());
    // From the tree the same keys still switch the pages.
    Tree().setFocus();
    QTest::keyClick(&Tree(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Form->Tabs()->tabText(Form->Tabs()->currentIndex()), QStringLiteral("Work"));
}

TEST_F(RebuildAndEndOnDisplayTest, TheTimerPassMakingAnInstanceLeavesTheTypingWhereItIs)
{
    for (const TTyping typing : {TTyping::Notes, TTyping::Title}) {
        SCOPED_TRACE(NameOf(typing));
        // Grouping is off for these runs, so StartGrouped clicks no Home tab.
        StartGrouped([](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::None; });
        const std::int32_t milkID = Task(QStringLiteral("Buy milk"))->ID;
        StartTyping(QStringLiteral("Buy milk"), typing, QStringLiteral("Oat"));
        QWidget* const typedInto = QApplication::focusWidget();

        // The pass comes while the keys keep coming, a key at a time.
        Form->TodoApp()->TimerTick();
        ASSERT_NE(Instance(), nullptr);
        // The rest of the text arrives one character every 100 ms through whatever widget has the
        // focus. A rebuild that moved the focus would send these keys elsewhere and change the
        // stored text.
        for (const QChar key : QStringLiteral(" milk")) {
            QTest::qWait(100);
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
        }
        EXPECT_EQ(QApplication::focusWidget(), typedInto);
        EXPECT_EQ(Form->FocusedTodo(), Task(QStringLiteral("Buy milk")));

        // Done typing: the title with Enter, the notes by a click on another row.
        if (typing == TTyping::Title)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            ClickRow(QStringLiteral("Call plumber"));
        // Then the rows show the new instance.
        WaitUntil([this] { return InstanceShown(); });
        EXPECT_TRUE(InstanceShown());
        Form.reset();

        const TasksOnDisk stored;
        const TTodo* const milk = stored.ByID(milkID);
        ASSERT_NE(milk, nullptr);
        // "Oat" plus " milk" gives "Oat milk", and exactly one instance of the template is stored.
        EXPECT_EQ(typing == TTyping::Notes ? milk->Notes.toString() : milk->Title, QStringLiteral("Oat milk"));
        EXPECT_EQ(stored.InstancesOf(TemplateTitle), 1);
    }
}

TEST_F(RebuildAndEndOnDisplayTest, AMenuLeftOpenOverTheTimerPassActsOnTheRowItWasOpenedFor)
{
    const TScopedMessageBoxFunction yes([](const TMessageRequest&) { return QMessageBox::Yes; });
    const QString plumber = QStringLiteral("Call plumber");
    struct TMenuCase {
        const char* Name;
        std::function<QMenu*()> Open;
    };
    // Two ways to open a menu on Call plumber: its context menu, or Alt+A while the tree has the
    // focus.
    const std::vector<TMenuCase> menus = {
        {"context menu", [&] { return OpenContextMenu(plumber); }},
        {"Actions menu", [&]() -> QMenu* {
             Form->FocusTodoByID(Task(plumber));
             Tree().setFocus();
             QTest::keyClick(&Tree(), Qt::Key_A, Qt::AltModifier);
             return OpenPopup();
         }},
    };
    for (const TMenuCase& opened : menus) {
        for (const char* command : {"acDeleteTodo", "acEditTodo"}) {
            SCOPED_TRACE(std::string(opened.Name) + ", " + command);
            StartGrouped([](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::None; });
            const std::int32_t plumberID = Task(plumber)->ID;
            QMenu* const menu = opened.Open();
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(Form->FocusedTodo(), Task(plumber));

            // The pass makes an instance while the menu is open.
            Form->TodoApp()->TimerTick();
            // The menu stays open across the pass and the wait, so the click below lands after any
            // rebuild the pass caused.
            QTest::qWait(2 * 250);
            ASSERT_NE(Instance(), nullptr);

            // The item's position is read from the menu at click time, so the click hits the
            // command's item the way a user's click would.
            const QPoint item = menu->actionGeometry(Action(command)).center();
            const std::optional<QString> edited =
                TitleInEditorOpenedBy([&] { QTest::mouseClick(menu, Qt::LeftButton, {}, item); });
            if (QLatin1String(command) == QLatin1String("acEditTodo")) {
                // Edit must open on Call plumber, the row the menu was opened for, not on a row
                // the pass made current.
                EXPECT_EQ(edited, plumber);
            }
            // Then the rows show the new instance.
            WaitUntil([this] { return InstanceShown(); });
            EXPECT_TRUE(InstanceShown());
            Form.reset();

            const TasksOnDisk stored;
            // Delete must have removed Call plumber from storage; Edit must have left it there.
            EXPECT_EQ(stored.ByID(plumberID) != nullptr, QLatin1String(command) != QLatin1String("acDeleteTodo"));
            EXPECT_EQ(stored.InstancesOf(TemplateTitle), 1);
        }
    }
}

TEST_F(RebuildAndEndOnDisplayTest, TheViewMenuTicksTheCurrentGrouping)
{
    StartGrouped();
    const std::vector<std::pair<const char*, std::function<void()>>> switches = {
        {"acByStatus", [this] { Action("acByStatus")->trigger(); }},
        {"acByNone", [this] { Action("acByNone")->trigger(); }},
        {"acByStatus", [this] { ClickButton("btnByStatus"); }},
        // Choosing the grouping in force again keeps it ticked.
        {"acByStatus", [this] { Action("acByStatus")->trigger(); }},
    };
    // After each switch all six groupings are checked, and only the current one may be ticked.
    for (const auto& [current, choose] : switches) {
        choose();
        SCOPED_TRACE(current);
        for (const char* grouping :
             {"acByNone", "acByCategory", "acByResource", "acByType", "acByStatus", "acByPriority"}) {
            SCOPED_TRACE(grouping);
            QAction* const action = Action(grouping);
            EXPECT_EQ(action->isChecked(), QLatin1String(grouping) == QLatin1String(current));
            // A menu item draws its tick only without a picture of its own.
            EXPECT_TRUE(action->isCheckable());
            EXPECT_FALSE(action->isIconVisibleInMenu());
        }
    }
}

TEST_F(RebuildAndEndOnDisplayTest, AfterArchiveTaskARowHasTheFocus)
{
    const TScopedMessageBoxFunction yes([](const TMessageRequest&) { return QMessageBox::Yes; });
    StartGrouped([](TTdAppOptions& o) { o.QuickFilterMode = GroupMode::None; });
    QMenu* const menu = OpenContextMenu(QStringLiteral("Buy milk"));
    ASSERT_NE(menu, nullptr);
    ClickMenuItem(*menu, Action("acArchiveTask"));
    ASSERT_EQ(Task(QStringLiteral("Buy milk")), nullptr);

    // After archiving, Call plumber is current and the tree holds the focus, so Down moves
    // straight to another row.
    EXPECT_EQ(Form->FocusedTodo(), Task(QStringLiteral("Call plumber")));
    EXPECT_TRUE(Tree().hasFocus());
    ExpectNotesOnTheCurrentRow();
    // The keys work on the rows at once.
    QTest::keyClick(&Tree(), Qt::Key_Down);
    EXPECT_NE(Form->FocusedTodo(), nullptr);
    EXPECT_NE(Form->FocusedTodo(), Task(QStringLiteral("Call plumber")));
}

TEST_F(RebuildAndEndOnDisplayTest, ARebuildHeldBackKeepsThePageItShowedAndTheCurrentTaskWhenAPageComesBeforeIt)
{
    for (const TTyping typing : {TTyping::Notes, TTyping::Title}) {
        SCOPED_TRACE(NameOf(typing));
        StartGrouped();
        // The template's instance goes to the category listed before Home, which has no page yet.
        const QString before = QLatin1String(UnknownLookupName);
        ASSERT_EQ(TabOf(before), -1);
        const QString milk = QStringLiteral("Buy milk");
        const QString plumber = QStringLiteral("Call plumber");
        // With title typing, Enter keeps Buy milk current; with notes typing, the click on Call
        // plumber makes that row current.
        const TTodo* const chosen = Task(typing == TTyping::Title ? milk : plumber);
        StartTyping(milk, typing, QStringLiteral("Oat"));
        Form->TodoApp()->TimerTick();
        ASSERT_NE(Instance(), nullptr);
        QTest::qWait(2 * 250);
        // Even after the wait the new page has not appeared, because the rebuild is held back
        // while the user is typing.
        ASSERT_EQ(TabOf(before), -1);

        // Done typing: the title with Enter, the notes by a click on another row.
        if (typing == TTyping::Title)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            ClickRow(plumber);
        WaitUntil([&] { return TabOf(before) >= 0; });
        // The new page takes index 0, in front of Home and shifting Home's index up by one. The
        // current index and the stored CurrentTabIndex must follow Home rather than keep the old
        // number.
        ASSERT_EQ(TabOf(before), 0);

        const int current = Form->Tabs()->currentIndex();
        EXPECT_EQ(current, TabOf(QStringLiteral("Home")));
        EXPECT_EQ(Options().CurrentTabIndex, current);
        ASSERT_NE(Form->FocusedTodo(), nullptr);
        EXPECT_EQ(Form->FocusedTodo(), chosen);
        // The pane shows the current task's notes as ExpandDueDate renders them, not the notes of
        // another task.
        EXPECT_EQ(Notes().toPlainText(), ExpandDueDate(*Form->FocusedTodo(), Form->FocusedTodo()->Notes));
        Form.reset();
    }
}
