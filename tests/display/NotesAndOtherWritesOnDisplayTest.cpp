// Notes being typed into a task that something else writes meanwhile - its
// reminder answered, the timer pass on a template, its done box, its flag -
// end up in the database exactly as the pane shows them when it is left,
// whether the typing was taken back or went on.

#include "tests/display/MainFormOnDisplay.h"
#include "tests/support/QStringPrinter.h"

#include <QPushButton>

#include <functional>
#include <vector>

namespace {

const QString Rent = QStringLiteral("Pay rent");
const QString Plumber = QStringLiteral("Call plumber");

class NotesAndOtherWritesOnDisplayTest : public MainFormOnDisplayTest {
protected:
    // With a task whose reminder is due, or without one.
    void Start(bool dueReminder)
    {
        StartShown(
            [](TTdAppOptions& o) {
                o.QuickFilterMode = GroupMode::None;
                o.ViewTemplates = true;
                o.UseDTReminder = true;
                o.DisplayDone = o.DisplayFlagged = true;
            },
            false, [dueReminder] {
                InsertDueTemplate();
                if (dueReminder)
                    InsertTask(Rent);
            });
    }

    // The timer pass raises the task's reminder, which the user answers
    // with the button; clicks reach the reminder window at once.
    void AnswerReminder(const char* button)
    {
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (QWidget* const reminder = QApplication::activeModalWidget()) {
                user.stop();
                QTest::mouseClick(reminder->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            }
        });
        user.start();
        Form->TodoApp()->TimerTick();
        // A window manager hands the activation back to the main window; a
        // bare X server has none.
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        Notes().setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(Notes().hasFocus());
    }
    // A click in the notes pane, its cursor then at the end.
    void BackIntoThePane()
    {
        QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(&Notes(), Qt::Key_End, Qt::ControlModifier);
    }
};

struct TOtherWrite {
    const char* Name;
    QString Task;
    std::function<void()> Write;
};

} // namespace

TEST_F(NotesAndOtherWritesOnDisplayTest, WhatThePaneShowsWhenItIsLeftIsWhatIsStored)
{
    const std::vector<TOtherWrite> writes = {
        {"reminder answered OK", Rent, [this] { AnswerReminder("CmdOK"); }},
        {"reminder snoozed", Rent, [this] { AnswerReminder("CmdRemindAgain"); }},
        {"the timer pass on the template", TemplateTitle, [this] {
             Form->TodoApp()->TimerTick();
             ASSERT_NE(Instance(), nullptr);
         }},
        {"its done box", Plumber, [this] {
             ClickAt(DoneBoxCenter(Plumber));
             WaitPastDoubleClick();
             BackIntoThePane();
         }},
        {"its flag", Plumber, [this] {
             DoubleClickAt(Tree().visualRect(Cell(Plumber, TodoColumn::RedFlag)).center());
             WaitPastDoubleClick();
             BackIntoThePane();
         }},
    };
    for (const TOtherWrite& write : writes) {
        for (const bool takenBack : {true, false}) {
            SCOPED_TRACE(std::string(write.Name) + (takenBack ? ", the typing taken back" : ", more typed"));
            Start(write.Task == Rent);
            ASSERT_EQ(Instance(), nullptr);
            const std::int32_t id = Task(write.Task)->ID;
            const QString before = Task(write.Task)->Notes.toString();
            StartTyping(write.Task, TTyping::Notes, QStringLiteral(" XYZ"));

            write.Write();
            ASSERT_EQ(Form->FocusedTodo(), Task(write.Task));
            if (takenBack) {
                for (int letter = 0; letter < 4; ++letter)
                    QTest::keyClick(&Notes(), Qt::Key_Backspace);
            } else {
                QTest::keyClicks(&Notes(), QStringLiteral(" more"));
            }
            const QString shown = Notes().toPlainText();
            EXPECT_EQ(shown, takenBack ? before : before + QStringLiteral(" XYZ more"));
            ClickRow(QStringLiteral("Write report"));
            WaitPastDoubleClick();
            EXPECT_EQ(Stored(id)->Notes.toString(), shown);
            // An instance made meanwhile has the template's notes as they were stored.
            if (const TTodo* const instance = Instance()) {
                EXPECT_EQ(Stored(instance->ID)->Notes.toString(), TemplateNotes);
            }
            Form.reset();
        }
    }
}

TEST_F(NotesAndOtherWritesOnDisplayTest, AnEmptyPaneWithTheFocusHoldsNoRebuildBack)
{
    const TScopedMessageBoxFunction yes([](const TMessageRequest&) { return QMessageBox::Yes; });
    // Only the tasks without a category show: the one to go, and the
    // template's instance once it is made.
    StartShown(
        [](TTdAppOptions& o) {
            o.QuickFilterMode = GroupMode::None;
            o.ViewTemplates = false;
            o.FilterOn = true;
            o.FilterCategoryIncl = {static_cast<std::uint32_t>(UnknownLookupID)};
        },
        false, [] {
            InsertDueTemplate();
            InsertTask(Rent);
        });
    ASSERT_EQ(Tree().ShownRowCount(), 1);
    StartTyping(Rent, TTyping::Notes, QString());
    // Deleted from the menu, the task leaves the pane empty, read-only and focused.
    Action("acDeleteTodo")->trigger();
    ASSERT_TRUE(Notes().hasFocus());
    ASSERT_TRUE(Notes().isReadOnly());

    Form->TodoApp()->TimerTick();
    WaitUntil([this] { return InstanceShown(); });
    EXPECT_TRUE(InstanceShown());
}
