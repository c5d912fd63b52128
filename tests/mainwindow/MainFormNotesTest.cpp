#include "data/TodoText.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/QStringPrinter.h"

#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>

namespace {

class MainFormNotesTest : public StartedMainFormTest {
protected:
    // Selects the task's row and puts the input focus into the notes pane.
    void EnterNotes(const QString& title)
    {
        Tree().SelectTodo(Task(title));
        Notes().setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(Notes().hasFocus());
        Notes().moveCursor(QTextCursor::End);
    }
    void LeaveNotes() { Tree().setFocus(Qt::TabFocusReason); }
    // The change time of a task not touched since the fixture wrote it.
    static TDateTime Untouched() { return Clock::Now() - 10.0; }
};

} // namespace

TEST_F(MainFormNotesTest, NotesAreStoredWhenThePaneLosesTheFocus)
{
    StartShown([](TTdAppOptions& o) { o.DisplayNotes = true; });
    const QString reportNotes = QStringLiteral("Quarterly figures, due ") + DateToText(Day(0, 18));
    struct Case {
        const char* Title;
        const char* Typed;
        // What the notes column shows while typing.
        QString Shown;
        // What the task holds once the pane has lost the focus, and whether it was stored.
        QString Stored;
        bool Changed;
    };
    const std::vector<Case> cases = {
        {"Buy milk", " and bread", QStringLiteral(" and bread"), QStringLiteral(" and bread"), true},
        // Passing through the pane changes nothing: no change time, and the
        // placeholder stays to show the due date as it is then.
        {"Write report", "", reportNotes, QStringLiteral("Quarterly figures, due %DUEDATE%"), false},
    };
    std::vector<std::int32_t> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        TTodo* const todo = Task(QString::fromUtf8(c.Title));
        ids.push_back(todo->ID);
        EnterNotes(todo->Title);
        QTest::keyClicks(&Notes(), QString::fromUtf8(c.Typed));
        // The notes column follows the typing at once; nothing is stored yet.
        EXPECT_EQ(Cell(todo->Title, TodoColumn::Notes).data().toString(), c.Shown.left(40));
        EXPECT_EQ(todo->Changed, Untouched());

        LeaveNotes();
        EXPECT_EQ(todo->Notes, c.Stored);
        EXPECT_EQ(todo->Changed, c.Changed ? Clock::Now() : Untouched());
    }
    const std::unique_ptr<TTodo> milk = StoredTask(ids[0]);
    EXPECT_EQ(milk->Notes, cases[0].Stored);
    EXPECT_EQ(milk->Changed, Clock::Now());
    const std::unique_ptr<TTodo> report = StoredTask(ids[1]);
    EXPECT_EQ(report->Notes, cases[1].Stored);
    EXPECT_EQ(report->Changed, Untouched());
}

TEST_F(MainFormNotesTest, ClosingTheWindowAsksWhenToldAndStoresTheNotesBeingTyped)
{
    struct Case {
        bool ConfirmExit;
        QMessageBox::StandardButton Answer;
        bool Closes;
    };
    const Case cases[] = {
        {false, QMessageBox::NoButton, true},
        {true, QMessageBox::Yes, true},
        {true, QMessageBox::No, false},
        {true, QMessageBox::Cancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ConfirmExit << " " << c.Answer);
        Boxes.clear();
        StartShown([&](TTdAppOptions& o) { o.ConfirmExit = c.ConfirmExit; });
        TScopedMessageBoxFunction answers([&](const TMessageRequest& request) {
            Boxes.push_back(request);
            return c.Answer;
        });
        TTodo* const milk = Task(QStringLiteral("Buy milk"));
        const std::int32_t id = milk->ID;
        EnterNotes(milk->Title);
        QTest::keyClicks(&Notes(), QStringLiteral("Oat milk"));
        QSignalSpy closed(Form.get(), &TTodoMainForm::FormClosed);

        EXPECT_EQ(Form->close(), c.Closes);

        EXPECT_EQ(closed.count(), c.Closes ? 1 : 0);
        ASSERT_EQ(Boxes.size(), c.ConfirmExit ? 1u : 0u);
        if (c.ConfirmExit) {
            EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Message"));
            EXPECT_EQ(Boxes[0].Text, QStringLiteral("Quit Vantrel?"));
            EXPECT_EQ(Boxes[0].Icon, QMessageBox::Question);
            EXPECT_EQ(Boxes[0].Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        // Kept open, the window still waits for the pane to be left.
        EXPECT_EQ(milk->Changed, c.Closes ? Clock::Now() : Untouched());
        EXPECT_EQ(StoredTask(id)->Notes, c.Closes ? QStringLiteral("Oat milk") : QString());
    }
}

TEST_F(MainFormNotesTest, ThePaneTakesNoNotesWithoutAFocusedRow)
{
    StartShown();
    Tree().setCurrentIndex(QModelIndex());
    Tree().clearSelection();
    Form->VTreeFocusChanged(nullptr);

    Notes().setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(Tree().hasFocus());
    // The pane was never entered: closing with a row focused stores nothing.
    Tree().SelectTodo(Task(QStringLiteral("Call plumber")));
    Form->close();
    for (const auto& todo : Form->TodoApp()->FTodos->List().Tasks())
        EXPECT_EQ(todo->Changed, Untouched()) << todo->Title.toStdString();
}

TEST_F(MainFormNotesTest, NotesBeingTypedAreStoredBeforeTheRowsAreRebuiltUnderThePane)
{
    StartShown();
    TTodo* const milk = Task(QStringLiteral("Buy milk"));
    const std::int32_t id = milk->ID;
    EnterNotes(milk->Title);
    QTest::keyClicks(&Notes(), QStringLiteral("Oat milk"));

    // As after the timer made tasks from templates: the rows go and the pane empties.
    Form->BuildTabs();
    EXPECT_EQ(Notes().toPlainText(), QString());
    EXPECT_EQ(milk->Changed, Clock::Now());
    // Typing on does not reach the task that has left the pane.
    QTest::keyClicks(&Notes(), QStringLiteral("!"));
    EXPECT_EQ(milk->Notes, QStringLiteral("Oat milk"));
    EXPECT_EQ(StoredTask(id)->Notes, QStringLiteral("Oat milk"));
}

TEST_F(MainFormNotesTest, NotesLongerThanTheirColumnAreRefusedAsTheyAreTyped)
{
    StartShown();
    TTodo* const milk = Task(QStringLiteral("Buy milk"));
    const std::int32_t id = milk->ID;
    const QString full(TodoTextLength::Notes - 2, QLatin1Char('n'));
    milk->Notes = full;
    Form->VTreeFocusChanged(milk);
    EnterNotes(milk->Title);
    ASSERT_EQ(Notes().toPlainText(), full);

    QTest::keyClicks(&Notes(), QStringLiteral("abcd"));
    EXPECT_EQ(Notes().toPlainText(), full + QStringLiteral("ab"));
    // The task keeps what is stored until the pane is left.
    EXPECT_EQ(milk->Notes, full);
    LeaveNotes();
    EXPECT_EQ(StoredTask(id)->Notes, full + QStringLiteral("ab"));
}

TEST_F(MainFormNotesTest, TheTrayIconRestoresAndEndsTheProgramAsTheOptionsSay)
{
    struct Case {
        bool TrayClickRestores;
        QSystemTrayIcon::ActivationReason Reason;
        bool Restores;
    };
    const Case clicks[] = {
        {true, QSystemTrayIcon::Trigger, true},
        {false, QSystemTrayIcon::Trigger, false},
        {false, QSystemTrayIcon::DoubleClick, true},
        {false, QSystemTrayIcon::Context, false},
    };
    for (const Case& c : clicks) {
        SCOPED_TRACE(testing::Message() << c.TrayClickRestores << " " << c.Reason);
        StartShown(
            [&](TTdAppOptions& o) {
                o.UseSystemTray = true;
                o.TrayClickRestores = c.TrayClickRestores;
                o.ConfirmExit = true;
            },
            true);
        // Closing hides the window in the notification area without a question.
        QSignalSpy closed(Form.get(), &TTodoMainForm::FormClosed);
        EXPECT_FALSE(Form->close());
        EXPECT_FALSE(Form->isVisible());
        EXPECT_TRUE(Boxes.empty());
        emit Form->TrayIcon()->activated(c.Reason);
        EXPECT_EQ(Form->isVisible(), c.Restores);
        Action("acRestoreFromTray")->trigger();
        EXPECT_TRUE(Form->isVisible());
        EXPECT_EQ(closed.count(), 0);
        Form.reset();
    }
}

TEST_F(MainFormNotesTest, ExitFromTheTrayAsksWhenToldAndKeepsTheNotesBeingTyped)
{
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer);
        Boxes.clear();
        StartShown(
            [](TTdAppOptions& o) {
                o.UseSystemTray = true;
                o.ConfirmExit = true;
            },
            true);
        TScopedMessageBoxFunction answers([&](const TMessageRequest& request) {
            Boxes.push_back(request);
            return answer;
        });
        TTodo* const milk = Task(QStringLiteral("Buy milk"));
        const std::int32_t id = milk->ID;
        EnterNotes(milk->Title);
        QTest::keyClicks(&Notes(), QStringLiteral("Oat milk"));
        QSignalSpy closed(Form.get(), &TTodoMainForm::FormClosed);

        Form->TrayIcon()->contextMenu()->actions().last()->trigger(); // "&Exit"

        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, QStringLiteral("Quit Vantrel?"));
        EXPECT_EQ(closed.count(), answer == QMessageBox::Yes ? 1 : 0);
        // Like every command, Exit stores what was typed before it asks.
        EXPECT_EQ(milk->Changed, Clock::Now());
        EXPECT_EQ(StoredTask(id)->Notes, QStringLiteral("Oat milk"));
    }
}

TEST_F(MainFormNotesTest, FindingAnotherTaskFromTheFindBoxEndsTheTyping)
{
    StartShown();
    TTodo* const milk = Task(QStringLiteral("Buy milk"));
    TTodo* const plumber = Task(QStringLiteral("Call plumber"));
    EnterNotes(milk->Title);
    QTest::keyClicks(&Notes(), QStringLiteral("Oat milk"));

    Action("acSearchFindTree")->trigger();
    auto* const dialog = Form->findChild<QDialog*>(QStringLiteral("FindDialog"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClicks(dialog->focusWidget(), QStringLiteral("plumber"));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(Tree().FirstSelectedTodo(), plumber);
    EXPECT_EQ(milk->Changed, Clock::Now());

    // The tree has the focus now: going on from the task found stores nothing.
    Tree().SelectTodo(Task(QStringLiteral("Write report")));
    Form->close();
    EXPECT_EQ(plumber->Changed, Untouched());
    EXPECT_EQ(Task(QStringLiteral("Write report"))->Changed, Untouched());
}
