// A command given while the user types - a title edited in place, notes in
// the pane - first stores what was typed on the task it was typed for, then
// acts as it would without the typing, however it is reached: its key, a
// menu by mouse or by keys, the tool bar, the context menu or the mouse.

#include "tests/display/MainFormOnDisplay.h"
#include "tests/support/EditorTitleCatcher.h"
#include "tests/support/QStringPrinter.h"

#include <QMenuBar>
#include <QToolBar>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

// The two texts typed into a title or the notes pane; after the window closes they are looked for
// on disk under the task's ID.
const QString TypedTitle = QStringLiteral("Typed title");
const QString TypedNotes = QStringLiteral("Typed notes");

// The ways a command's action can be chosen; Reachable drops the ways an action lacks, and NameOf
// labels each way in the failure trace.
enum class TReach { Key, MenuByMouse, MenuByKeys, ToolBar, ContextMenu };

// Returns the label that SCOPED_TRACE shows; the empty string is returned only for a value outside
// the enum.
const char* NameOf(TReach reach)
{
    switch (reach) {
    case TReach::Key: return "its key";
    case TReach::MenuByMouse: return "menu by mouse";
    case TReach::MenuByKeys: return "menu by keys";
    case TReach::ToolBar: return "tool bar";
    case TReach::ContextMenu: return "context menu";
    }
    return "";
}

// Each case calls Start, which rebuilds the shown window with fixed options and refills Ids, so no
// command leaves a trace in the next case.
class CommandWhileTypingOnDisplayTest : public MainFormOnDisplayTest {
protected:
    void Start()
    {
        // Confirmations are switched on so that the commands go through their message boxes, which
        // the first test answers Yes; with no quick filter and templates not viewed, the tasks
        // stand in one list.
        StartShown([](TTdAppOptions& o) {
            o.QuickFilterMode = GroupMode::None;
            o.ViewTemplates = false;
            o.ConfirmDelete = o.ConfirmArchive = o.ConfirmRestore = o.ConfirmUndoDelete = true;
            o.DisplayDone = o.DisplayDTDue = o.DisplayFlagged = true;
            // Add Task, Delete Task, Edit Task.
            o.ToolBarButtons = {1, 2, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        });
        // Ids maps each title as loaded to its ID, so a task can be found on disk after typing
        // changed its title; if two tasks shared a title, the later one's ID would win.
        Ids.clear();
        for (const auto& todo : Form->TodoApp()->FTodos->List().Tasks())
            Ids[todo->Title] = todo->ID;
    }

    // Compares the whole text, & mark included, so "&Actions" must be passed; returns null when no
    // menu in the bar has that title.
    QMenu* MenuTitled(const QString& title) const
    {
        for (QAction* const item : Form->menuBar()->actions())
            if (item->text() == title)
                return item->menu();
        return nullptr;
    }
    // widgetForAction gives null for an action with no button on the bar, which Reachable uses to
    // skip the tool bar way.
    QWidget* ToolButtonOf(QAction* action) const
    {
        return Form->findChild<QToolBar*>(QStringLiteral("ToolBar"))->widgetForAction(action);
    }

    // Chooses the command's action the way given, on the target's row.
    void Reach(TReach reach, QAction* action, const QString& menuTitle, Qt::Key menuKey, const QString& target)
    {
        switch (reach) {
        case TReach::Key: {
            // Only the first key of the shortcut is sent, and it goes to the widget that has the
            // focus, which is the title editor or the notes pane, so the typing widget sees the
            // key first.
            const QKeyCombination key = action->shortcut()[0];
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            break;
        }
        case TReach::MenuByMouse: {
            QMenuBar* const bar = Form->menuBar();
            // Clicks the centre of the menu's title in the bar; OpenPopup then returns the popup
            // that this opened.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(MenuTitled(menuTitle)->menuAction()).center());
            QMenu* const menu = OpenPopup();
            ASSERT_NE(menu, nullptr);
            ClickMenuItem(*menu, action);
            break;
        }
        case TReach::MenuByKeys: {
            // The letter after the & mark, upper-cased, opens the menu with Alt: "&Actions" gives
            // 'A'.
            const QChar letter = menuTitle.at(menuTitle.indexOf(u'&') + 1).toUpper();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(letter.unicode()), Qt::AltModifier);
            QMenu* const menu = OpenPopup();
            ASSERT_NE(menu, nullptr);
            QTest::keyClick(menu, menuKey);
            // A letter that two items share only moves to the first of them.
            if (QApplication::activePopupWidget() == menu && menu->activeAction() == action)
                QTest::keyClick(menu, Qt::Key_Return);
            break;
        }
        case TReach::ToolBar: QTest::mouseClick(ToolButtonOf(action), Qt::LeftButton); break;
        case TReach::ContextMenu: {
            // On a cell of the row that the title editor does not cover.
            QMenu* const menu = OpenContextMenu(target, TodoColumn::Due);
            ASSERT_NE(menu, nullptr);
            ClickMenuItem(*menu, action);
            break;
        }
        }
    }
    // Decides which ways a command has. The checks run once, on a freshly started window, before
    // any case types anything.
    bool Reachable(TReach reach, QAction* action, Qt::Key menuKey) const
    {
        switch (reach) {
        case TReach::Key: {
            // Delete and Ctrl+Z edit the text being typed (Delete: see the test below).
            const QKeySequence key = action->shortcut();
            return !key.isEmpty() && key != QKeySequence(Qt::Key_Delete) && key != QKeySequence::Undo;
        }
        case TReach::MenuByMouse: return true;
        // Key_unknown marks a menu item that has no letter, such as acCreateTemplate, so it cannot
        // be reached by keys.
        case TReach::MenuByKeys: return menuKey != Qt::Key_unknown;
        case TReach::ToolBar: return ToolButtonOf(action) != nullptr;
        // A command counts as reachable by context menu only if the tree's popup menu holds this
        // very action.
        case TReach::ContextMenu: return Form->findChild<QMenu*>(QStringLiteral("VTreePopupMenu"))->actions().contains(action);
        }
        return false;
    }

    // Drags the task's row with Ctrl onto the other task's row.
    void DragWithCtrl(const QString& title, const QString& onto)
    {
        // Both ends are centres of Due cells, so the drag starts and ends on the rows themselves
        // and not on a title.
        DragOnRows(Tree().visualRect(Cell(title, TodoColumn::Due)).center(),
                   Tree().visualRect(Cell(onto, TodoColumn::Due)).center(), Qt::ControlModifier);
    }

    // Archives the task and shows the archived tasks.
    void ShowArchived(const QString& title)
    {
        // The confirmation is answered by whatever message box function the caller set. The
        // assertion requires Task to find the task again in the archive view.
        Form->FocusTodoByID(Task(title));
        Action("acArchiveTask")->trigger();
        Action("acViewArchived")->trigger();
        ASSERT_NE(Task(title), nullptr);
    }
    void Delete(const QString& title)
    {
        // Afterwards Task must no longer find the title among the tasks shown.
        Form->FocusTodoByID(Task(title));
        Action("acDeleteTodo")->trigger();
        ASSERT_EQ(Task(title), nullptr);
    }

    // Expects what was typed stored on the task with the identifier.
    static void ExpectTypedOn(const TTodo* stored, TTyping typing)
    {
        // A missing task ends the check here. The notes are compared as plain text through
        // toString.
        ASSERT_NE(stored, nullptr);
        if (typing == TTyping::Title) {
            EXPECT_EQ(stored->Title, TypedTitle);
        } else {
            EXPECT_EQ(stored->Notes.toString(), TypedNotes);
        }
    }

    // Holds each task's title, as it was at the last Start, mapped to its ID.
    std::map<QString, std::int32_t> Ids;
};

// One command of the table: the action's object name, the title of the task it acts on and the
// title of the menu it sits in, with its & mark.
struct TCommand {
    const char* Action;
    QString Target;
    QString MenuTitle;
    // Its item's letter in that menu; unknown for an item without one.
    Qt::Key MenuKey;
    // Whether a title can be edited where the command runs.
    bool TitleEditable = true;
    // Done before the typing starts.
    std::function<void()> Before = {};
};

} // namespace

TEST_F(CommandWhileTypingOnDisplayTest, EveryCommandStoresWhatWasTypedFirstAndThenActsAsWithoutIt)
{
    // Each confirmation asked during the test is answered Yes, so delete, archive, restore and
    // undo delete all go ahead.
    const TScopedMessageBoxFunction yes([](const TMessageRequest&) { return QMessageBox::Yes; });
    const QString plumber = QStringLiteral("Call plumber");
    const QString milk = QStringLiteral("Buy milk");
    const QString figures = QStringLiteral("Collect figures");
    const QString actions = QStringLiteral("&Actions");
    // Restore acts on the archive view that Before opens, where titles cannot be edited. Undo
    // delete types on "Buy milk" after Before has deleted "Call plumber".
    const std::vector<TCommand> commands = {
        {"acDeleteTodo", plumber, actions, Qt::Key_D},
        {"acArchiveTask", milk, actions, Qt::Key_R},
        {"acArchiveTasks", milk, actions, Qt::Key_T},
        {"acRestoreArchived", milk, actions, Qt::Key_O, false, [&] { ShowArchived(milk); }},
        {"acEditUndoDelete", milk, QStringLiteral("&Edit"), Qt::Key_U, true, [&] { Delete(plumber); }},
        {"acAddTodo", milk, actions, Qt::Key_A},
        {"acCreateTemplate", milk, actions, Qt::Key_unknown},
        {"acEditTodo", milk, actions, Qt::Key_E},
        {"acReleaseFromParent", figures, actions, Qt::Key_F},
    };
    // Every way each command can be reached, found on a window as the cases start it.
    std::vector<std::pair<const TCommand*, TReach>> ways;
    Start();
    for (const TCommand& command : commands)
        for (const TReach reach :
             {TReach::Key, TReach::MenuByMouse, TReach::MenuByKeys, TReach::ToolBar, TReach::ContextMenu})
            if (Reachable(reach, Action(command.Action), command.MenuKey))
                ways.emplace_back(&command, reach);

    for (const auto& way : ways) {
        const TCommand* const command = way.first;
        const TReach reach = way.second;
        for (const TTyping typing : {TTyping::Title, TTyping::Notes}) {
            // Notes typing is tried for every way. Title typing is skipped where TitleEditable is
            // false.
            if (typing == TTyping::Title && !command->TitleEditable)
                continue;
            SCOPED_TRACE(std::string(command->Action) + " by " + NameOf(reach) + ", " + NameOf(typing));
            // Before runs after Start because Start rebuilds the window it would act on.
            Start();
            if (command->Before)
                command->Before();
            // The ID is read before the typing, since a typed title would no longer match the key
            // in Ids.
            const std::int32_t targetID = Ids.at(command->Target);
            StartTyping(command->Target, typing, typing == TTyping::Title ? TypedTitle : TypedNotes);

            // The checks below expect no value when no task editor opened, and the editor's title
            // when one did.
            const std::optional<QString> editorTitle = TitleInEditorOpenedBy([&] {
                Reach(reach, Action(command->Action), command->MenuTitle, command->MenuKey, command->Target);
                // Gives the events queued by the command time to run while the catcher is still
                // watching.
                QTest::qWait(20);
            });
            EXPECT_EQ(Tree().InPlaceEditor(), nullptr);
            // The task editor opens on the task as typed, a new one empty.
            const QLatin1String name(command->Action);
            if (name == QLatin1String("acEditTodo")) {
                // With notes typed, the editor shows the target's title unchanged.
                EXPECT_EQ(editorTitle, typing == TTyping::Title ? TypedTitle : command->Target);
            } else if (name == QLatin1String("acAddTodo") || name == QLatin1String("acCreateTemplate")) {
                EXPECT_EQ(editorTitle, QString());
            } else {
                EXPECT_EQ(editorTitle, std::nullopt);
            }
            // The deleted task comes back with what was typed.
            if (name == QLatin1String("acDeleteTodo")) {
                // The task is gone under both its old title and the typed one. Undo delete then
                // brings it back so that its stored copy can be checked.
                EXPECT_EQ(Task(command->Target), nullptr);
                EXPECT_EQ(Task(TypedTitle), nullptr);
                Action("acEditUndoDelete")->trigger();
            }
            // Closing the window lets TasksOnDisk read back what was stored.
            Form.reset();

            // Only the two archive commands move the target to the archive table. Every other
            // command, restore included, leaves it in the live table.
            const bool archived = name == QLatin1String("acArchiveTask") || name == QLatin1String("acArchiveTasks");
            const char* const kept = archived ? TodoTable::Archive : TodoTable::Live;
            const char* const left = archived ? TodoTable::Live : TodoTable::Archive;
            const TasksOnDisk stored;
            // The typed text is on the copy in the expected table, and the other table holds no
            // copy, so the task was neither duplicated nor left behind.
            ExpectTypedOn(stored.ByID(targetID, kept), typing);
            EXPECT_EQ(stored.ByID(targetID, left), nullptr);
            if (name == QLatin1String("acEditUndoDelete")) {
                // The task deleted in Before is back on disk.
                EXPECT_NE(stored.ByID(Ids.at(plumber)), nullptr);
            } else if (name == QLatin1String("acReleaseFromParent")) {
                ASSERT_NE(stored.ByID(targetID), nullptr);
                // After the release, "Collect figures" is stored with no parent, as ParentID 0.
                EXPECT_EQ(stored.ByID(targetID)->ParentID, 0);
            }
        }
    }
}

TEST_F(CommandWhileTypingOnDisplayTest, AClickOnTheRowsStoresWhatWasTypedAndActsOnTheTaskClicked)
{
    const QString plumber = QStringLiteral("Call plumber");
    // A gesture on the rows, and a check of its effect on the clicked task as stored.
    struct TClick {
        const char* Name;
        std::function<void()> Click;
        std::function<void(const TTodo&)> Check;
    };
    const std::vector<TClick> clicks = {
        {"done box", [&] { ClickAt(DoneBoxCenter(plumber)); },
         [](const TTodo& stored) { EXPECT_EQ(stored.StatusID, TodoStatus::OK); }},
        {"double click on the flag", [&] { DoubleClickAt(Tree().visualRect(Cell(plumber, TodoColumn::RedFlag)).center()); },
         [](const TTodo& stored) { EXPECT_TRUE(stored.RedFlag); }},
        {"dragged under another task", [&] { DragWithCtrl(plumber, QStringLiteral("Buy milk")); },
         [&](const TTodo& stored) { EXPECT_EQ(stored.ParentID, Ids.at(QStringLiteral("Buy milk"))); }},
    };
    for (const TClick& click : clicks) {
        for (const TTyping typing : {TTyping::Title, TTyping::Notes}) {
            SCOPED_TRACE(std::string(click.Name) + ", " + NameOf(typing));
            Start();
            const std::int32_t plumberID = Ids.at(plumber);
            // The typing and the gesture are both on the row of "Call plumber".
            StartTyping(plumber, typing, typing == TTyping::Title ? TypedTitle : TypedNotes);
            click.Click();
            // Lets any handling that waits out the double-click interval finish before the checks.
            WaitPastDoubleClick();
            EXPECT_EQ(Tree().InPlaceEditor(), nullptr);
            Form.reset();

            const TasksOnDisk stored;
            // The gesture's own check runs only when the task was found, since ExpectTypedOn has
            // already failed otherwise.
            ExpectTypedOn(stored.ByID(plumberID), typing);
            if (const TTodo* const plumberStored = stored.ByID(plumberID))
                click.Check(*plumberStored);
        }
    }
}

TEST_F(CommandWhileTypingOnDisplayTest, TheDeleteKeyPressedInTheTextBeingTypedDeletesALetter)
{
    const QString plumber = QStringLiteral("Call plumber");
    for (const TTyping typing : {TTyping::Title, TTyping::Notes}) {
        SCOPED_TRACE(NameOf(typing));
        Start();
        const std::int32_t plumberID = Ids.at(plumber);
        const QString typed = typing == TTyping::Title ? TypedTitle : TypedNotes;
        StartTyping(plumber, typing, typed);
        QWidget* const typedInto = QApplication::focusWidget();
        // Left puts the cursor before the last letter, so Delete removes it: "Typed title" becomes
        // "Typed titl".
        QTest::keyClick(typedInto, Qt::Key_Left);
        QTest::keyClick(typedInto, Qt::Key_Delete);
        // The focus stays in the typing widget and no undo step is recorded, so the key did not
        // reach the delete command.
        EXPECT_EQ(QApplication::focusWidget(), typedInto);
        EXPECT_EQ(Form->TodoApp()->FTodos->UndoCount(), 0);
        // The program is quit through its own exit command, and the stored text must be the typed
        // one minus its last letter (chopped(1)).
        Action("acFileExit")->trigger();
        Form.reset();

        const TasksOnDisk onDisk;
        const TTodo* const stored = onDisk.ByID(plumberID);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(typing == TTyping::Title ? stored->Title : stored->Notes.toString(), typed.chopped(1));
    }
}
