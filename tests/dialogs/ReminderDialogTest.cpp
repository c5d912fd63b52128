/*
 * Tests the reminder window end to end. Each test stores one open task with an active reminder in
 * a temporary database and pins the clock ten minutes after that reminder. It then opens the
 * window through Show, which hands the dialog a recording alert output and an error sink. Tests
 * drive the spin boxes and buttons by name and check the in-memory task and a copy reloaded from
 * the table through Stored. Members are built in declaration order, so the database can rely on
 * the temporary directory and the handler on the database.
 */
#include "dialogs/ReminderDialog.h"

#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "data/TodoText.h"
#include "library/core/Clock.h"
#include "library/core/IAlertOutput.h"
#include "library/ui/HelpContext.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Fixes month and year so tests name only day, hour and minute; every stored or expected moment in
// this file comes from here.
TDateTime At(int day, int hour, int minute)
{
    return TDateTime::fromDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Records what the alert asks of the sound devices, and whether the window was up by then.
class RecordingAlertOutput : public IAlertOutput {
public:
    void Beep() override { record(QStringLiteral("beep")); }
    bool PlaySoundFile(const QString& path) override
    {
        record(QStringLiteral("sound:") + path);
        // Reports the sound as played, so the dialog goes on to the speech step.
        return true;
    }
    // Claiming a voice lets the dialog reach Say, which the alert test expects as its third call.
    bool HasVoice() const override { return true; }
    void Say(const QString& text) override { record(QStringLiteral("say:") + text); }

    std::vector<QString> Calls;
    std::vector<bool> WindowShown;
    const QWidget* Window = nullptr;

private:
    void record(const QString& call)
    {
        Calls.push_back(call);
        // A null Window counts as not shown, so calls made before Show wires the dialog in record
        // false.
        WindowShown.push_back(Window && Window->isVisible());
    }
};

class ReminderWindow : public testing::Test {
protected:
    ReminderWindow()
    {
        // Loads the handler's list before AddNew, so the new task joins a loaded list.
        Handler.LoadAll();
        Task = Handler.List().AddNew();
        Task->Title = QStringLiteral("Pay the rent by %DUEDATE%");
        Task->Due = At(20, 12, 0);
        Task->StatusID = TodoStatus::Open;
        Task->ReminderType = 7; // beep, sound and speech
        Task->ReminderSoundPath = QStringLiteral("/sounds/bell.wav");
        // Ten minutes before the pinned clock, so the reminder is already due when the window
        // opens.
        Task->Reminder = At(10, 14, 0);
        Task->SetReminderActivated(true);
        Task->SetReminderGiven(true);
        // Writes the task to the live table, so Stored can reload it and failed writes have a
        // stored row to compare against.
        Handler.DbInsert(*Task, QLatin1String(TodoTable::Live), true);
        Handler.List().Reindex(*Task);
    }

    // The window for the task, shown as the timer pass shows it, with the alert played.
    std::unique_ptr<TReminderDialog> Show(std::int32_t defaultMinutes = 60)
    {
        // The error callback only collects messages, so tests can count failed writes instead of
        // seeing a thrown exception.
        auto dialog = std::make_unique<TReminderDialog>(Handler, *Task, defaultMinutes, Alert,
                                                        [this](const std::exception& e) {
                                                            Errors.push_back(QString::fromUtf8(e.what()));
                                                        });
        // Set before show, so the alert, played as the window comes up, can record it as visible.
        Alert.Window = dialog.get();
        dialog->show();
        // Runs pending events, so showing and the alert are finished before the test inspects
        // anything.
        QCoreApplication::processEvents();
        return dialog;
    }

    // Keys typed as the window came up are no answer to it: a user who
    // answers by keyboard has looked at it first.
    static void LetTheKeyboardRest() { QTest::qWait(TReminderDialog::KeyboardRestMs + 100); }

    // The task as the table holds it.
    const TTodo& Stored()
    {
        // A fresh handler on the same database reads the table rather than the in-memory list. It
        // is kept in a member so the returned reference lives until the next Stored call replaces
        // it.
        Reloaded = std::make_unique<TTodoHandler>(Db);
        Reloaded->LoadAll();
        const TTodo* task = Reloaded->List().FindByID(Task->ID);
        EXPECT_NE(task, nullptr);
        return *task;
    }

    static QSpinBox& Field(QWidget& dialog, const char* name)
    {
        auto* const field = dialog.findChild<QSpinBox*>(QLatin1String(name));
        EXPECT_NE(field, nullptr) << name;
        return *field;
    }

    static QPushButton& Button(QWidget& dialog, const char* name)
    {
        auto* const button = dialog.findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }

    static void SetTime(QWidget& dialog, int days, int hours, int minutes)
    {
        Field(dialog, "txtDays").setValue(days);
        Field(dialog, "txtHours").setValue(hours);
        Field(dialog, "txtMinutes").setValue(minutes);
    }

    // Pinned at 14:10 on day 10; acceptance stamps and snooze targets below are counted from this
    // moment.
    Clock::Pinned Clock{At(10, 14, 10)};
    QTemporaryDir Dir;
    // Needs Dir constructed first, which the member order above guarantees.
    TNexusDbHandler Db{Dir.path()};
    TTodoHandler Handler{Db};
    std::unique_ptr<TTodoHandler> Reloaded;
    TTodo* Task = nullptr;
    RecordingAlertOutput Alert;
    std::vector<QString> Errors;
};

} // namespace

TEST_F(ReminderWindow, OffersTheDefaultTimeInDaysHoursAndMinutesWithSnoozeEnabled)
{
    const struct {
        std::int32_t minutes;
        int days, hours, rest;
    } cases[] = {{60, 0, 1, 0}, {1500, 1, 1, 0}, {1441, 1, 0, 1}, {59, 0, 0, 59}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        auto dialog = Show(c.minutes);
        EXPECT_EQ(Field(*dialog, "txtDays").value(), c.days) << c.minutes;
        EXPECT_EQ(Field(*dialog, "txtHours").value(), c.hours) << c.minutes;
        EXPECT_EQ(Field(*dialog, "txtMinutes").value(), c.rest) << c.minutes;
        EXPECT_TRUE(Button(*dialog, "CmdRemindAgain").isEnabled()) << "enabled at first, whatever the time";
    }
}

TEST_F(ReminderWindow, SnoozeFollowsTheValuesFromTheFirstChangeOn)
{
    auto dialog = Show(60);
    QPushButton& snooze = Button(*dialog, "CmdRemindAgain");

    // With the default of 60, clearing hours leaves 0 days, 0 hours and 0 minutes, so snooze is
    // disabled.
    Field(*dialog, "txtHours").setValue(0);
    EXPECT_FALSE(snooze.isEnabled()) << "nothing left to wait";
    for (const char* name : {"txtDays", "txtHours", "txtMinutes"}) {
        // Any single field above zero is enough to enable snooze again.
        Field(*dialog, name).setValue(1);
        EXPECT_TRUE(snooze.isEnabled()) << name;
        Field(*dialog, name).setValue(0);
        EXPECT_FALSE(snooze.isEnabled()) << name;
    }
}

TEST_F(ReminderWindow, FieldsChangeOnlyThroughTheirButtonsAndKeysWithinTheirRanges)
{
    auto dialog = Show(0);
    // Without the pause the typed digit would fall within the rest period and prove nothing.
    LetTheKeyboardRest();
    QSpinBox& hours = Field(*dialog, "txtHours");
    hours.setFocus();
    QTest::keyClicks(&hours, QStringLiteral("7"));
    EXPECT_EQ(hours.value(), 0) << "nothing can be typed";
    // Arrow keys still step the value, from 0 to 1.
    QTest::keyClick(&hours, Qt::Key_Up);
    EXPECT_EQ(hours.value(), 1);
    // Limits of 1000 days, 23 hours and 59 minutes, so hours and minutes never carry over.
    EXPECT_EQ(std::tuple(Field(*dialog, "txtDays").maximum(), hours.maximum(), Field(*dialog, "txtMinutes").maximum()),
              std::tuple(1000, 23, 59));
}

TEST_F(ReminderWindow, AcceptingSwitchesTheReminderOffForGoodAndStoresIt)
{
    auto dialog = Show();
    QTest::mouseClick(&Button(*dialog, "CmdOK"), Qt::LeftButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    // Checks the in-memory task and the reloaded row alike, so the answer must reach both.
    for (const TTodo* task : {static_cast<const TTodo*>(Task), &Stored()}) {
        EXPECT_FALSE(task->GetReminderActivated());
        EXPECT_TRUE(task->GetReminderAccepted());
        EXPECT_TRUE(task->GetReminderGiven());
        // The reminder is rewritten to the clock time at acceptance, 14:10, not left at its old
        // 14:00.
        EXPECT_EQ(task->Reminder, At(10, 14, 10)) << "the moment of acceptance";
        EXPECT_EQ(task->Changed, At(10, 14, 10));
    }
    EXPECT_THAT(Errors, IsEmpty());
}

TEST_F(ReminderWindow, SnoozingMovesTheReminderAndKeepsItOn)
{
    auto dialog = Show();
    // 2 hours 30 minutes are counted from the clock, not the old reminder: 14:10 plus 2:30 gives
    // 16:40, where 14:00 would have given 16:30.
    SetTime(*dialog, 0, 2, 30);
    QTest::mouseClick(&Button(*dialog, "CmdRemindAgain"), Qt::LeftButton);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    for (const TTodo* task : {static_cast<const TTodo*>(Task), &Stored()}) {
        EXPECT_EQ(task->Reminder, At(10, 16, 40));
        EXPECT_TRUE(task->GetReminderActivated());
        EXPECT_FALSE(task->GetReminderAccepted());
    }

    // Days count too.
    dialog = Show();
    // 2 days and 5 minutes from day 10 at 14:10 lands on day 12 at 14:15.
    SetTime(*dialog, 2, 0, 5);
    QTest::mouseClick(&Button(*dialog, "CmdRemindAgain"), Qt::LeftButton);
    EXPECT_EQ(Stored().Reminder, At(12, 14, 15));
}

TEST_F(ReminderWindow, AFailedWriteRestoresTheTaskAndKeepsTheWindowOpen)
{
    const std::int32_t flags = Task->Flags;
    const TDateTime reminder = Task->Reminder;
    const TDateTime changed = Task->Changed;
    // A link longer than its column is refused by the write.
    Task->Association = QString(TodoTextLength::Association + 1, QLatin1Char('x'));
    auto dialog = Show();

    // Each button must leave flags, reminder and change stamp as they were and keep the window
    // open.
    for (const char* button : {"CmdOK", "CmdRemindAgain"}) {
        QTest::mouseClick(&Button(*dialog, button), Qt::LeftButton);
        EXPECT_EQ(Task->Flags, flags) << button;
        EXPECT_EQ(Task->Reminder, reminder) << button;
        EXPECT_EQ(Task->Changed, changed) << button;
        EXPECT_TRUE(dialog->isVisible()) << button;
    }
    // One error reported per failed button press.
    EXPECT_EQ(Errors.size(), 2u);
    EXPECT_EQ(Stored().Flags, flags);

    // Another answer once the fault is gone.
    Task->Association.clear();
    // With the link cleared, the same window accepts normally, so a failure leaves it ready for
    // another answer.
    QTest::mouseClick(&Button(*dialog, "CmdOK"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Stored().GetReminderAccepted());
}

TEST_F(ReminderWindow, PlaysTheTaskAlertOnceTheWindowIsUp)
{
    auto dialog = Show();
    // The window shows and speaks the title with the due-date placeholder filled in, so
    // expectations use the expanded text.
    const QString title = ExpandDueDate(*Task, Task->Title);
    ASSERT_FALSE(title.contains(QLatin1String("%DUEDATE%")));

    // Type 7 yields beep, then the task's sound file, then speech, in that order.
    EXPECT_THAT(Alert.Calls, ElementsAre("beep", "sound:/sounds/bell.wav", "say:" + title));
    EXPECT_THAT(Alert.WindowShown, ElementsAre(true, true, true));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Reminder from Vantrel"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("pnlHeader"))->text(), title);
}

TEST_F(ReminderWindow, TopmostWithoutCloseBoxEscapeIgnoredAndHelpOnContext22)
{
    std::vector<int> helpAsked;
    // Captures the requested help contexts instead of opening help.
    SetHelpHandler([&](int context) { helpAsked.push_back(context); });
    auto dialog = Show();

    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // The window opens at a fixed size.
    EXPECT_EQ(dialog->size(), QSize(602, 140));

    LetTheKeyboardRest();
    // Escape is sent after the rest period, so it counts as an answer and is ignored.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());

    QTest::mouseClick(&Button(*dialog, "CmdHelp"), Qt::LeftButton);
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    EXPECT_THAT(helpAsked, ElementsAre(22, 22));
    // Clears the handler, whose lambda refers to a local vector, before that vector goes out of
    // scope.
    SetHelpHandler({});
}

TEST_F(ReminderWindow, ShowReminderRunsModallyUntilAnswered)
{
    // ShowReminder plays through the desktop's devices, not the recorder, so the alert type is set
    // to none and stored.
    Task->ReminderType = 0; // the desktop's devices stay silent
    Handler.DbUpdate(*Task);
    // Should the answer not arrive, the window is closed so the test ends instead of hanging.
    QTimer fallback;
    // Fires at most once, after ten seconds.
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] {
        if (QWidget* const modal = QApplication::activeModalWidget())
            modal->close();
    });
    fallback.start(10000);
    // Runs from the event loop that ShowReminder's modal window spins, so it finds that window and
    // answers it. A failed ASSERT here only leaves the lambda.
    QTimer::singleShot(0, [] {
        QWidget* const modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QTest::mouseClick(&Button(*modal, "CmdOK"), Qt::LeftButton);
    });

    // Blocks until the window is answered or the fallback closes it.
    ShowReminder(Handler, *Task, 60, [](const std::exception&) {});

    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Stored().GetReminderAccepted());
}

// The longest texts the window can show: a long title and the longest snooze choice.
TEST_F(ReminderWindow, ShowsEveryControlWhole)
{
    // 1500 minutes gives nonzero days and hours, the widest snooze values; every control must
    // still show in full.
    auto dialog = Show(1500);
    EXPECT_THAT(LayoutFaults::Of(*dialog), testing::IsEmpty());
}

// A title longer than the window is wide: the user reads its start in the
// window, cut only at its end, and the whole title in the tooltip.
TEST_F(ReminderWindow, ALongTitleIsReadableFromItsStartWithTheWholeTitleAsTooltip)
{
    Task->Title = QStringLiteral("Ask the plumber about the kitchen sink, the bathroom tap, the garden hose and the "
                                 "leak under the stairs; we also need receipts for the insurance claim");
    auto dialog = Show();
    const QLabel& header = *dialog->findChild<QLabel*>(QStringLiteral("pnlHeader"));
    const QString shown = header.text();

    EXPECT_THAT(LayoutFaults::Of(*dialog), IsEmpty()) << "the shown text fits the header";
    // The cut title ends in a single ellipsis character.
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown;
    // Dropping the ellipsis must leave a prefix of the title, so text is lost only at its end.
    EXPECT_TRUE(Task->Title.startsWith(shown.chopped(1))) << shown;
    EXPECT_GT(shown.size(), 40) << "as much as fits is shown";
    EXPECT_EQ(header.toolTip(), Task->Title);

    // A title that fits is shown whole.
    Task->Title = QStringLiteral("Water the plants");
    dialog = Show();
    // A short title is shown without an ellipsis.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("pnlHeader"))->text(), Task->Title);
}
