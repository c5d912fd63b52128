// Notes typed into the pane below the tree reach the database whatever the
// user does next, and only the task typed for is written.

#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QHeaderView>
#include <QSystemTrayIcon>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Adds one helper to StartedMainFormTest; every test below starts its own form with StartShown and
// resets Form when done.
class NotesPaneOnDisplayTest : public StartedMainFormTest {
protected:
    // Clicks the row, then into the notes pane, and types at the end of the notes.
    void TypeNotes(const QString& title, const QString& typed)
    {
        ClickRow(title);
        QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        // A fatal assertion here ends only this helper, so the calling test goes on even when the
        // pane did not take the focus.
        ASSERT_TRUE(Notes().hasFocus());
        // Ctrl+End puts the cursor after whatever the pane already holds, so the typed text is
        // added to the notes rather than replacing any of them.
        QTest::keyClick(&Notes(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&Notes(), typed);
    }
};

} // namespace

TEST_F(NotesPaneOnDisplayTest, TypedNotesAreStoredBeforeAnyPathReloadsTheRows)
{
    struct TCase {
        const char* Name;
        std::function<void()> Path;
        // The table the stored notes are read from; only the case that archives the task first
        // reads the archive table.
        const char* Table = TodoTable::Live;
        // Done before typing.
        std::function<void()> Before = {};
        // Applied after UseSystemTray in the options callback, so a case can change further
        // settings before the start.
        std::function<void(TTdAppOptions&)> Settings = {};
    };
    const std::vector<TCase> cases = {
        {"archive view on", [this] { Action("acViewArchived")->trigger(); }},
        {"archive view off", [this] { Action("acViewArchived")->trigger(); }, TodoTable::Archive,
         [this] {
             // While this object lives, every message box is answered Yes, so any question the
             // archive step asks does not stop the test.
             TScopedMessageBoxFunction yes([](const TMessageRequest&) { return QMessageBox::Yes; });
             ClickRow(QStringLiteral("Buy milk"));
             Form->acArchiveTaskExecute();
             // With the archive view on, the row TypeNotes clicks is the archived task, and the
             // path then turns the view off again.
             Action("acViewArchived")->trigger();
         }},
        {"grouping", [this] { Action("acByCategory")->trigger(); }},
        {"filter switch", [this] { Action("acFilterOnOff")->trigger(); }, TodoTable::Live, {},
         [](TTdAppOptions& o) {
             // Filtering starts on, with Home and Work included, so the path's toggle turns it off
             // and reloads the rows.
             o.FilterOn = true;
             o.FilterCategoryIncl = {static_cast<std::uint32_t>(FixtureID::Home),
                                     static_cast<std::uint32_t>(FixtureID::Work)};
         }},
        {"options", [this] { TriggerClosingDialogs("acEditTodoOptions", true); }},
        {"sort dialog", [this] { TriggerClosingDialogs("acSortTodo", true); }},
        {"filter dialog", [this] { TriggerClosingDialogs("acEditTodoFilter", true); }},
        {"lookup-list editor", [this] { TriggerClosingDialogs("acEditCategory", false); }},
        {"the timer's rebuild", [this] {
             Form->RefreshTree();
             // The check waits until the pane no longer shows the typed text, which means the
             // rebuild has reloaded it, and only then is the database read.
             WaitUntil([this] { return Notes().toPlainText() != QStringLiteral("Oat milk"); });
         }},
        {"tray exit", [this] { Form->TrayIcon()->contextMenu()->actions().last()->trigger(); }},
        {"quit", [this] { Form->close(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartShown(
            [&](TTdAppOptions& o) {
                // The tray must be in use for the tray exit path, which triggers the last action
                // of the icon's context menu.
                o.UseSystemTray = true;
                if (c.Settings)
                    c.Settings(o);
            },
            true);
        if (c.Before)
            c.Before();
        TTodo* const milk = Task(QStringLiteral("Buy milk"));
        ASSERT_NE(milk, nullptr);
        // The ID is kept apart from the pointer, because a path that reloads the rows may leave
        // milk pointing at an object the form no longer uses.
        const std::int32_t id = milk->ID;
        TypeNotes(milk->Title, QStringLiteral("Oat milk"));

        c.Path();

        // Stored reads the task back from the given table, so this shows what was written and not
        // what the model holds.
        EXPECT_EQ(Stored(id, c.Table)->Notes, QStringLiteral("Oat milk"));
        // The form is destroyed so that the next case starts a fresh one.
        Form.reset();
    }
}

TEST_F(NotesPaneOnDisplayTest, RowsPassedAfterFindingFromTheNotesPaneAreNotWritten)
{
    StartShown();
    TTodo* const milk = Task(QStringLiteral("Buy milk"));
    const std::int32_t milkID = milk->ID;
    // next is the task on the row just below Buy milk; its title is what the find box searches
    // for.
    const TTodo* const next = Model().TodoOfIndex(Tree().indexBelow(Cell(milk->Title, 0)));
    ASSERT_NE(next, nullptr);

    // The find box stays open beside the window while the user types notes.
    Action("acSearchFindTree")->trigger();
    auto* const dialog = Form->findChild<QDialog*>(QStringLiteral("FindDialog"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Typing goes into whichever widget inside the find dialog has the focus.
    QTest::keyClicks(dialog->focusWidget(), next->Title);
    // The main window must be active again before the click into the notes pane can reach it.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    TypeNotes(milk->Title, QStringLiteral("Oat milk"));

    // Over to the find box, whose Find Next selects the next task. A window
    // manager hands the activation over as for a click into the other window
    // (a bare X server without one moves the focus by other means).
    QApplication::setActiveWindow(dialog);
    ASSERT_EQ(QApplication::activeWindow(), dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnFindNext")), Qt::LeftButton);
    ASSERT_EQ(Form->FocusedTodo(), next);
    // The activation moving to the dialog has already stored the notes for Buy milk, before any
    // later row change.
    EXPECT_EQ(Stored(milkID)->Notes, QStringLiteral("Oat milk"));

    // Back in the main window the user walks over the rows.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    ClickRow(QStringLiteral("Write report"));
    ClickRow(QStringLiteral("Call plumber"));
    QTest::keyClick(&Tree(), Qt::Key_Up);
    ClickRow(QStringLiteral("Buy milk"));

    for (const char* title : {"Write report", "Call plumber", "Collect figures"}) {
        SCOPED_TRACE(title);
        // Untouched() is the change time that no write has replaced, so each task passed over was
        // not written with Buy milk's notes.
        EXPECT_EQ(Stored(Task(QLatin1String(title))->ID)->Changed, Untouched());
    }
    EXPECT_EQ(Stored(milkID)->Notes, QStringLiteral("Oat milk"));
}

TEST_F(NotesPaneOnDisplayTest, TypingAfterARebuildLeftNoRowIsStoredOrRefusedNeverShownAndLost)
{
    // A failed assertion inside this lambda ends only the lambda, so the case goes on and the
    // later assertions report the result.
    const auto clickButton = [this](const char* name) {
        auto* const button = Form->findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const auto archiveMilk = [this] {
        TScopedMessageBoxFunction yes([](const TMessageRequest&) { return QMessageBox::Yes; });
        ClickRow(QStringLiteral("Buy milk"));
        Form->acArchiveTaskExecute();
        Action("acViewArchived")->trigger();
        // The archive now holds only Buy milk, so deleting it leaves no rows at all.
        ASSERT_EQ(Model().rowCount(), 1);
    };
    struct TCase {
        const char* Name;
        // Done before the user clicks the row and into the pane.
        std::function<void()> Before;
        // The rebuild, while the pane has the focus.
        std::function<void()> Rebuild;
    };
    const std::vector<TCase> cases = {
        {"grouping button", {}, [&] { clickButton("btnByCategory"); }},
        {"archive view on", {}, [this] { Action("acViewArchived")->trigger(); }},
        {"archive view off", archiveMilk, [this] { Action("acViewArchived")->trigger(); }},
        {"delete of the only row", archiveMilk, [&] { clickButton("btnDeleteTask"); }},
    };
    const QString typed = QStringLiteral("Typed after the rebuild");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartShown([](TTdAppOptions& o) {
            o.ConfirmDelete = false;
            o.ToolBarButtons = {1, 2, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        });
        if (c.Before)
            c.Before();
        // An empty string gives the notes pane the focus on Buy milk without typing anything.
        TypeNotes(QStringLiteral("Buy milk"), QString());

        c.Rebuild();
        // Each case's rebuild must leave no task focused while the pane keeps the focus, or the
        // case would not test typing with no row.
        ASSERT_EQ(Form->FocusedTodo(), nullptr);
        ASSERT_TRUE(Notes().hasFocus());
        QTest::keyClicks(&Notes(), typed);
        const bool shown = Notes().toPlainText().contains(typed);
        // Away from the pane: a click below the rows.
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, QPoint(5, Tree().viewport()->height() - 5));
        ASSERT_FALSE(Notes().hasFocus());

        bool stored = false;
        // Both tables are searched, because the text could have been written to the task in either
        // one.
        for (const char* table : {TodoTable::Live, TodoTable::Archive}) {
            const std::unique_ptr<TTodoHandler> todos = StoredTasks(table);
            for (const auto& todo : todos->List().Tasks())
                stored = stored || todo->Notes.toString().contains(typed);
        }
        // Either outcome passes, as long as what was shown and what was stored agree.
        EXPECT_EQ(shown, stored) << (shown ? "shown, then lost" : "stored unseen");
        Form.reset();
    }
}

TEST_F(NotesPaneOnDisplayTest, AClickOnAColumnHeaderSortsAndLeavesTheTypingInThePane)
{
    StartShown();
    const QString typedFor = QStringLiteral("Call plumber");
    const std::int32_t typedForID = Task(typedFor)->ID;
    TypeNotes(typedFor, QStringLiteral("Leaking"));
    QHeaderView& header = *Tree().header();
    const int column = TodoColumn::Title;

    // The click lands at the middle of the Title section, both across and down the header.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                             header.height() / 2));
    // The keys go to whatever widget has the focus after the header click; the checks below expect
    // it to be the pane.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" tap"));

    EXPECT_TRUE(Notes().hasFocus());
    EXPECT_EQ(Model().HeaderSortColumn(), column);
    // After the new sort the same task stays focused, so the text typed after the click still
    // belongs to it.
    EXPECT_EQ(Form->FocusedTodo(), Task(typedFor));
    EXPECT_EQ(Notes().toPlainText(), QStringLiteral("Leaking tap"));
    // Moving the focus to the tree makes the pane store its text, and the line below reads what
    // was stored.
    Tree().setFocus();
    EXPECT_EQ(Stored(typedForID)->Notes.toString(), QStringLiteral("Leaking tap"));
}

TEST_F(NotesPaneOnDisplayTest, NotesWithLineEndsOfAnyKindTypedAndTakenBackAreNotWritten)
{
    const QString typedFor = QStringLiteral("Call plumber");
    for (const QString& notes : {QStringLiteral("First line\r\nSecond line"), QStringLiteral("First line\rSecond line"),
                                 QStringLiteral("First line\nSecond line")}) {
        // Line ends are shown as \r and \n so that each trace message stays on one line.
        SCOPED_TRACE(
            QString(notes).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n")).toStdString());
        // The callback writes the notes with the given line ends straight into the database before
        // the form loads them.
        StartShown({}, false, [&] {
            TNexusDbHandler db(DocumentsFolder);
            TTodoHandler todos(db);
            todos.LoadAll();
            for (const auto& task : todos.List().Tasks()) {
                if (task->Title == typedFor) {
                    task->Notes = notes;
                    todos.DbUpdate(*task);
                }
            }
        });
        const std::int32_t id = Task(typedFor)->ID;
        const std::unique_ptr<TTodo> before = Stored(id);
        ASSERT_EQ(before->Notes.toString(), notes);
        // A write now would stamp a change time of its own.
        Now.advance(1.0);

        TypeNotes(typedFor, QStringLiteral("x"));
        // Typing x and then Backspace gives back exactly the text the pane showed.
        QTest::keyClick(&Notes(), Qt::Key_Backspace);
        ClickRow(QStringLiteral("Buy milk"));

        const std::unique_ptr<TTodo> after = Stored(id);
        EXPECT_EQ(after->Notes.toString(), notes);
        // Because the clock was moved forward, a write would have changed this time even if it
        // wrote the same notes again.
        EXPECT_EQ(after->Changed, before->Changed);
        Form.reset();
    }
}
