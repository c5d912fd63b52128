// A click acts on the task that was under the pointer when the button went
// down, whatever the click itself changes: the notes pane it ends stores its
// task, a done box it ticks, a double click that follows it.

#include "tests/display/MainFormOnDisplay.h"
#include "tests/support/QStringPrinter.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace {

// Each test in this fixture runs with a double-click interval of 1000 ms, and the destructor puts
// back the interval the application had before.
class ClickTargetOnDisplayTest : public MainFormOnDisplayTest {
protected:
    // A desktop whose double-click time leaves a slow build room for the
    // work one click does before the next event comes.
    ClickTargetOnDisplayTest() { QApplication::setDoubleClickInterval(1000); }
    ~ClickTargetOnDisplayTest() override { QApplication::setDoubleClickInterval(m_doubleClickInterval); }

    // Rows sorted newest change first, so a task that is stored moves to the top.
    static void SortByChanged(TTdAppOptions& o)
    {
        o.SortElement1 = TodoColumn::Changed;
        o.SortAsc1 = false;
    }
    static void SortByTitle(TTdAppOptions& o)
    {
        // Ascending by title, so the row order does not depend on which task was stored last,
        // unlike SortByChanged.
        o.SortElement1 = TodoColumn::Title;
        o.SortAsc1 = true;
    }
    // Status and change time of every task, as the database holds them.
    std::map<std::int32_t, std::pair<std::int32_t, TDateTime>> StoredStates() const
    {
        // Keyed by task ID so that snapshots taken before and after can be compared with at(),
        // which throws for an ID that is missing from the later snapshot.
        std::map<std::int32_t, std::pair<std::int32_t, TDateTime>> states;
        const std::unique_ptr<TTodoHandler> todos = StoredTasks();
        for (const auto& todo : todos->List().Tasks())
            states[todo->ID] = {todo->StatusID, todo->Changed};
        return states;
    }

private:
    // Member initialisers run before the constructor body, so this holds the interval from before
    // the constructor sets it to 1000.
    const int m_doubleClickInterval = QApplication::doubleClickInterval();
};

} // namespace

// Runs twelve cases (two sorts, three click targets, typed or not), each on a new form that is
// destroyed at the end of the iteration.
TEST_F(ClickTargetOnDisplayTest, LeavingTheNotesPaneByAClickActsOnTheRowThatWasUnderThePointer)
{
    enum class TTarget { OtherDoneBox, OtherTitle, CurrentTitle };
    struct TSort {
        const char* Name;
        void (*Apply)(TTdAppOptions&);
    };
    const std::vector<TSort> sorts = {{"by Changed", SortByChanged}, {"by Title", SortByTitle}};
    const std::vector<std::pair<const char*, TTarget>> targets = {
        {"another row's done box", TTarget::OtherDoneBox},
        {"another row's title", TTarget::OtherTitle},
        {"the current row's title", TTarget::CurrentTitle},
    };
    for (const TSort& sort : sorts) {
        for (const auto& [targetName, target] : targets) {
            for (const bool typed : {true, false}) {
                SCOPED_TRACE(std::string(sort.Name) + ", " + targetName + (typed ? ", typed" : ", passed through"));
                StartShown([&](TTdAppOptions& o) {
                    sort.Apply(o);
                    o.DisplayDone = true;
                });
                const int rows = Model().rowCount();
                // Guarantees that the top and bottom rows are different tasks, so a click on the
                // top row really leaves the notes' task.
                ASSERT_GE(rows, 3);
                // Notes for the bottom row; the click goes to the top row or back to the bottom one.
                const QString bottom = TopLevelTitle(rows - 1);
                const QString top = TopLevelTitle(0);
                const std::int32_t bottomID = Task(bottom)->ID;
                const std::int32_t topID = Task(top)->ID;
                // Taken before any click, so the comparison at the end catches a store made on a
                // task the user never pointed at.
                const auto before = StoredStates();

                // The row click makes the bottom task current, and the click at (5, 5) in the
                // notes viewport moves the focus into its notes. The ASSERT stops the case if the
                // focus did not arrive.
                ClickRow(bottom);
                QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                ASSERT_TRUE(Notes().hasFocus());
                if (typed) {
                    // Ctrl+End puts the cursor at the end of the notes, so " ok" is appended and
                    // the endsWith check below can find it.
                    QTest::keyClick(&Notes(), Qt::Key_End, Qt::ControlModifier);
                    QTest::keyClicks(&Notes(), QStringLiteral(" ok"));
                }
                // OtherDoneBox and OtherTitle both aim at the top row's cells, and CurrentTitle
                // aims back at the bottom row whose notes were being edited.
                const QPoint at = target == TTarget::OtherDoneBox ? DoneBoxCenter(top)
                                  : target == TTarget::OtherTitle ? TitleCenter(top)
                                                                  : TitleCenter(bottom);
                ClickAt(at);
                WaitPastDoubleClick();
                // A click on the current row's title opens its editor once no double click can come.
                if (QWidget* const editor = Tree().InPlaceEditor()) {
                    QTest::keyClick(editor, Qt::Key_End);
                    QTest::keyClicks(editor, QStringLiteral(" renamed"));
                    QTest::keyClick(editor, Qt::Key_Return);
                    WaitPastDoubleClick();
                }

                // The IDs were captured before the click. With SortByChanged, storing the bottom
                // task's notes can move it to the top, and the expectations must still name the
                // task that was under the pointer.
                const std::int32_t pointedID = target == TTarget::CurrentTitle ? bottomID : topID;
                const std::unique_ptr<TTodo> pointed = Stored(pointedID);
                ASSERT_NE(Form->FocusedTodo(), nullptr);
                EXPECT_EQ(Form->FocusedTodo()->ID, pointedID);
                switch (target) {
                case TTarget::OtherDoneBox:
                    // Ticked or cleared, whichever it was.
                    EXPECT_NE(pointed->StatusID == TodoStatus::OK, before.at(pointedID).first == TodoStatus::OK);
                    break;
                // Clicking another row's title only selects it, so its title is unchanged.
                case TTarget::OtherTitle: EXPECT_EQ(pointed->Title, top); break;
                case TTarget::CurrentTitle: EXPECT_EQ(pointed->Title, bottom + QStringLiteral(" renamed")); break;
                }
                // Nothing else changed: the notes' task only by what was typed.
                const auto after = StoredStates();
                for (const auto& [id, state] : before) {
                    // The pointed task is skipped only when its status was meant to change or it
                    // was renamed. For OtherTitle a mere selection must leave its status and
                    // change time as they were.
                    if (id == pointedID && target != TTarget::OtherTitle)
                        continue;
                    SCOPED_TRACE(id);
                    EXPECT_EQ(after.at(id).first, state.first);
                    // The bottom task's change time may move only when notes were typed into it,
                    // while its status must still match.
                    if (!(typed && id == bottomID)) {
                        EXPECT_EQ(after.at(id).second, state.second);
                    }
                }
                // Only the CurrentTitle case renames the bottom task.
                if (target != TTarget::CurrentTitle) {
                    EXPECT_EQ(Stored(bottomID)->Title, bottom);
                }
                if (typed) {
                    EXPECT_TRUE(Stored(bottomID)->Notes.toString().endsWith(QStringLiteral(" ok")));
                }
                // Destroys the form so that the next iteration's StartShown works on a new one.
                Form.reset();
            }
        }
    }
}

// Four cases: the rows rebuilt between the two clicks or not, with finished tasks hidden or shown.
TEST_F(ClickTargetOnDisplayTest, AFastDoubleClickOnADoneBoxTicksOnlyThatTaskOnceAndOpensNoWindow)
{
    // The timer pass may ask for a rebuild of the rows between the two clicks.
    for (const bool rebuildBetween : {false, true}) {
        for (const bool hideFinished : {true, false}) {
            SCOPED_TRACE(std::string(hideFinished ? "finished tasks hidden" : "no filter") +
                         (rebuildBetween ? ", rows rebuilt between the clicks" : ""));
            StartShown([&](TTdAppOptions& o) {
                SortByChanged(o);
                o.DisplayDone = true;
                if (hideFinished)
                    HideFinished(o);
            });
            // Makes sure HideFinished really set a filter that hides completed tasks, so the
            // hidden case tests what its trace names.
            ASSERT_TRUE(!hideFinished || Form->Tree()->Model().Options().FilterHidesCompleted());
            const QString clicked = QStringLiteral("Call plumber");
            const std::int32_t clickedID = Task(clicked)->ID;
            const auto before = StoredStates();

            // Lives through the double click. Its Rejected() count is required to be zero below as
            // the sign that no window opened.
            const ModalDialogAnswerer windows;
            // The lambda runs between the two clicks, which is where the rebuildBetween case
            // forces the rows to be rebuilt.
            DoubleClickAt(DoneBoxCenter(clicked), [&] {
                if (rebuildBetween)
                    Form->RefreshTree();
            });
            WaitPastDoubleClick();

            // The box is what both clicks aimed at: the first ticked it, the
            // second neither cleared it nor opened the task editor.
            EXPECT_EQ(windows.Rejected(), 0);
            const std::unique_ptr<TTodo> stored = Stored(clickedID);
            // Status OK and Percent 100 show the first click ticked the task. A second toggle
            // would have cleared it again.
            EXPECT_EQ(stored->StatusID, TodoStatus::OK);
            EXPECT_EQ(stored->Percent, 100);
            // The task in memory must agree with what the database holds.
            EXPECT_EQ(Task(clicked)->StatusID, stored->StatusID);
            const QModelIndex box = Cell(clicked, TodoColumn::Done);
            // With finished tasks hidden, the ticked row may leave the tree. The else branch
            // accepts a missing or hidden box only in that case.
            if (box.isValid() && Tree().IsShown(box)) {
                EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Checked);
            } else {
                EXPECT_TRUE(hideFinished);
            }
            const auto after = StoredStates();
            // Every other task must keep both its status and its change time.
            for (const auto& [id, state] : before) {
                if (id == clickedID)
                    continue;
                SCOPED_TRACE(id);
                EXPECT_EQ(after.at(id), state);
            }
            Form.reset();
        }
    }
}

// Two cases, without and with finished tasks hidden. SortByTitle keeps the row order fixed, so End
// always reaches a different row.
TEST_F(ClickTargetOnDisplayTest, KeysPressedRightAfterADoneBoxClickKeepTheRowTheyMovedTo)
{
    for (const bool hideFinished : {false, true}) {
        SCOPED_TRACE(hideFinished ? "finished tasks hidden" : "no filter");
        StartShown([&](TTdAppOptions& o) {
            SortByTitle(o);
            o.DisplayDone = true;
            if (hideFinished)
                HideFinished(o);
        });
        const QString clicked = QStringLiteral("Call plumber");
        ClickAt(DoneBoxCenter(clicked));
        ASSERT_EQ(Form->FocusedTodo(), Task(clicked));
        // The rows move once no second click can come; the keys act before that.
        QTest::keyClick(&Tree(), Qt::Key_End);
        // End moves the current row before the wait. movedTo records it, so the check after the
        // wait shows that the click's delayed work did not pull the focus back to the clicked
        // task.
        TTodo* const movedTo = Form->FocusedTodo();
        ASSERT_NE(movedTo, nullptr);
        ASSERT_NE(movedTo, Task(clicked));
        WaitPastDoubleClick();

        // The tick still lands on the clicked task even though the current row has moved away from
        // it.
        EXPECT_EQ(Task(clicked)->StatusID, TodoStatus::OK);
        EXPECT_EQ(Form->FocusedTodo(), movedTo);
        Form.reset();
    }
}

// Six cases: the filter off or on, combined with three follow-up actions started right after the
// done-box click.
TEST_F(ClickTargetOnDisplayTest, WorkADoneBoxClickHoldsBackLeavesTheFocusWhereTheUserPutIt)
{
    enum class TNext { TypeNotes, EditTitle, DownAndDelete };
    const std::vector<std::pair<const char*, TNext>> nexts = {
        {"click into the notes pane and type", TNext::TypeNotes},
        {"F2 and type", TNext::EditTitle},
        {"Down and Delete", TNext::DownAndDelete},
    };
    std::vector<QString> questions;
    // Every message box is answered Yes and its text is kept, so the delete confirmation can be
    // checked to name the right task. The list is cleared at the start of each iteration.
    const TScopedMessageBoxFunction yes([&](const TMessageRequest& request) {
        questions.push_back(request.Text);
        return QMessageBox::Yes;
    });
    for (const bool hideFinished : {false, true}) {
        for (const auto& [nextName, next] : nexts) {
            SCOPED_TRACE(std::string(hideFinished ? "finished tasks hidden" : "no filter") + ", " + nextName);
            questions.clear();
            StartShown([&](TTdAppOptions& o) {
                SortByTitle(o);
                o.DisplayDone = o.DisplayDTDue = true;
                o.ConfirmDelete = true;
                if (hideFinished)
                    HideFinished(o);
            }, false, [] { InsertTask(QStringLiteral("Fix fence")); });
            const QString clicked = QStringLiteral("Call plumber");
            const std::int32_t clickedID = Task(clicked)->ID;
            // Captured before the click so that the typed text can be checked as an exact suffix
            // of the stored notes.
            const QString notesBefore = Task(clicked)->Notes.toString();
            const auto before = StoredStates();

            ClickAt(DoneBoxCenter(clicked));
            ASSERT_EQ(Form->FocusedTodo(), Task(clicked));
            // Stays 0 unless the Down and Delete case sets it, and the final loop skips it
            // together with clickedID.
            std::int32_t deletedID = 0;
            // A QPointer becomes null when its widget is destroyed, so the later checks never
            // touch a title editor that has already been deleted.
            QPointer<QWidget> typedInto;
            switch (next) {
            case TNext::TypeNotes:
                QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                QTest::keyClick(&Notes(), Qt::Key_End, Qt::ControlModifier);
                typedInto = &Notes();
                break;
            case TNext::EditTitle:
                QTest::keyClick(&Tree(), Qt::Key_F2);
                typedInto = Tree().InPlaceEditor();
                ASSERT_NE(typedInto, nullptr);
                QTest::keyClick(typedInto, Qt::Key_End);
                break;
            case TNext::DownAndDelete: {
                QTest::keyClick(&Tree(), Qt::Key_Down);
                // The task moved to is the one Delete should remove, not the clicked task whose
                // work is still held back.
                const TTodo* const movedTo = Form->FocusedTodo();
                ASSERT_NE(movedTo, nullptr);
                ASSERT_NE(movedTo, Task(clicked));
                deletedID = movedTo->ID;
                // The notes pane already shows the notes of the row moved to.
                EXPECT_EQ(Notes().toPlainText(), ExpandDueDate(*movedTo, movedTo->Notes));
                QTest::keyClick(&Tree(), Qt::Key_Delete);
                // Exactly one confirmation is expected, and it must name the row moved to.
                ASSERT_EQ(questions.size(), 1u);
                EXPECT_TRUE(questions.front().contains(movedTo->Title)) << questions.front().toStdString();
                break;
            }
            }
            // Typing goes on past the moment the click's work runs.
            if (typedInto)
                QTest::keyClicks(typedInto, QStringLiteral(" done"));
            // The click's held-back work runs during this wait, after " done" was typed and before
            // " on monday" is typed.
            WaitPastDoubleClick();
            if (typedInto) {
                // Focus must still be in the widget that was typed into, and the current task must
                // still be the clicked one.
                EXPECT_EQ(QApplication::focusWidget(), typedInto.data());
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" on monday"));
                EXPECT_EQ(Form->FocusedTodo(), Task(clicked));
            } else {
                EXPECT_TRUE(Tree().hasFocus());
            }
            // Read before the typing is ended. For EditTitle the editor's text is taken while
            // typedInto still points to the editor.
            const QString shown = next == TNext::TypeNotes ? Notes().toPlainText()
                                  : next == TNext::EditTitle && typedInto ? qobject_cast<QLineEdit*>(typedInto)->text()
                                                             : QString();
            // Ends the typing: the notes pane is left for the rows, the title editor with Return.
            if (next == TNext::TypeNotes)
                ClickAt(Tree().visualRect(Cell(clicked, TodoColumn::Due)).center());
            else if (next == TNext::EditTitle && Tree().InPlaceEditor())
                QTest::keyClick(Tree().InPlaceEditor(), Qt::Key_Return);
            // Waits again before reading the database, because ending the typing is itself a click
            // or a keypress.
            WaitPastDoubleClick();

            const std::unique_ptr<TTodo> stored = Stored(clickedID);
            EXPECT_EQ(stored->StatusID, TodoStatus::OK);
            switch (next) {
            case TNext::TypeNotes:
                // With notes "x", the result must read "x done on monday": both bursts of typing
                // landed, and in order.
                EXPECT_EQ(shown, notesBefore + QStringLiteral(" done on monday"));
                EXPECT_EQ(stored->Notes.toString(), shown);
                break;
            case TNext::EditTitle:
                EXPECT_EQ(shown, clicked + QStringLiteral(" done on monday"));
                EXPECT_EQ(stored->Title, shown);
                break;
            // Stored returning a task with ID 0 is taken as the sign that the deleted task is gone
            // from the database.
            case TNext::DownAndDelete: EXPECT_EQ(Stored(deletedID)->ID, 0); break;
            }
            const auto after = StoredStates();
            for (const auto& [id, state] : before) {
                // The clicked and deleted tasks were changed on purpose, and every other task must
                // match exactly.
                if (id == clickedID || id == deletedID)
                    continue;
                SCOPED_TRACE(id);
                EXPECT_EQ(after.at(id), state);
            }
            Form.reset();
        }
    }
}
