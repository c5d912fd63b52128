/*
 * Tests what the task editor writes into a TTodo when it closes, and what it leaves untouched.
 * Each test builds a task, opens it with the fixture's Open, changes controls found by their
 * object names, then presses OK or Cancel. It then compares task fields, or the Snapshot lines
 * taken before and after. Times come from the fixture's pinned clock, which stands at 9 March 2026
 * 09:41:30. Messages collects the texts of the messages shown. Options() holds settings that
 * persist from one dialog to the next within a test, such as the title font size.
 */
#include "dialogs/EditTodoDialog.h"

#include "tests/dialogs/EditTodoTestSupport.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class EditTodoSave : public EditTodoFixture {
protected:
    // Presses OK; true when the dialog closed with OK.
    static bool PressOK(TEditTodoDialog& dialog)
    {
        // A refused template keeps the dialog open, so this returns false in that case. It returns
        // true only when the dialog is hidden and its result is Accepted.
        Click(dialog, "CmdOK");
        return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    }

    void ChooseStatus(QWidget& dialog, std::int32_t id)
    {
        // The combo is set by row, and IndexOfID turns the lookup ID into that row.
        Find<QComboBox>(dialog, "cmbStatus").setCurrentIndex(App->Status->IndexOfID(id));
    }

    static void Tick(QWidget& dialog, std::initializer_list<const char*> names)
    {
        // click() toggles a box, so naming the same box twice leaves it as it was.
        for (const char* name : names)
            Find<QAbstractButton>(dialog, name).click();
    }

    // A weekly template, ready to be saved as it is.
    static void MakeWeeklyTemplate(TTodo& task)
    {
        // The weekly template has mode 1 with flag bit 0, the Monday box. Its first and last dates
        // differ in time of day, 19:00 and 08:00, so the tests can show that the times are kept
        // when only a date changes.
        task.SetIsTemplate(true);
        task.Title = QStringLiteral("Put the bins out");
        task.TemplateDueMode = 1;
        task.TemplateDueFlags = 1;
        task.TemplateFirstDate = At(2026, 3, 2, 19, 0);
        task.TemplateLastDate = At(2026, 12, 31, 8, 0);
    }
};

TEST_F(EditTodoSave, OKWritesEveryControlIntoTheTask)
{
    const std::int32_t home = App->Categories->Add(QStringLiteral("Home"), 8).ID;
    const std::int32_t anna = App->Resources->Add(QStringLiteral("Anna"), 0).ID;
    TTodo task;
    task.ID = 42;
    task.Title = QStringLiteral("Old title");
    task.StatusID = TodoStatus::Created;
    task.Due = At(2026, 3, 20, 12, 0);
    task.ReminderType = 1;
    task.SetReminderGiven(true);
    task.SetReminderAccepted(true);
    auto dialog = Open(task);

    Find<QLineEdit>(*dialog, "txtHeader").setText(QStringLiteral("buy a new lamp"));
    Find<QPlainTextEdit>(*dialog, "meNotes").setPlainText(QStringLiteral("the shop in town"));
    Find<QComboBox>(*dialog, "cmbCategory").setCurrentIndex(App->Categories->IndexOfID(home));
    Find<QComboBox>(*dialog, "cmbResource").setCurrentIndex(App->Resources->IndexOfID(anna));
    Find<QComboBox>(*dialog, "cmbType").setCurrentIndex(App->Types->IndexOfID(9));
    Find<QComboBox>(*dialog, "cmbPriority").setCurrentIndex(App->Priorities->IndexOfID(5));
    Find<QComboBox>(*dialog, "cmbPercent").setCurrentIndex(6); // 30 %, which opens the task
    Tick(*dialog, {"chkRedFlag", "chkBlueFlag"});
    Find<QDateEdit>(*dialog, "txtDueDate").setDate(QDate(2026, 3, 27));
    // The seconds entered here (30, and 10 for the reminder) are dropped on save, so 16:45:30 is
    // stored as 16:45.
    Find<QTimeEdit>(*dialog, "txtDueTime").setTime(QTime(16, 45, 30));
    Tick(*dialog, {"chkUseReminder", "chkReminderSpeech"});
    Find<QDateEdit>(*dialog, "txtReminderDate").setDate(QDate(2026, 3, 26));
    Find<QTimeEdit>(*dialog, "txtReminderTime").setTime(QTime(9, 15, 10));
    Find<QLineEdit>(*dialog, "txtAssociation").setText(QStringLiteral("https://example.org/lamps"));
    // One step up takes the size from 8 to 10, and the check at the end expects 10.
    Options().HeaderFieldSize = 8;
    StepTitleFont(*dialog, "Up");

    ASSERT_TRUE(PressOK(*dialog));
    // Only the first letter of the title is capitalised on save.
    EXPECT_EQ(task.Title, QStringLiteral("Buy a new lamp"));
    EXPECT_EQ(task.Notes, QStringLiteral("the shop in town")) << "notes are capitalised only when left";
    EXPECT_EQ(task.CatID, home);
    EXPECT_EQ(task.ResID, anna);
    EXPECT_EQ(task.TypID, 9);
    EXPECT_EQ(task.PriorityID, 5);
    // The status moves from Created to Open because of the 30 % chosen above.
    EXPECT_EQ(task.StatusID, TodoStatus::Open);
    EXPECT_EQ(task.Percent, 30);
    EXPECT_EQ(std::tuple(task.RedFlag, task.GreenFlag, task.BlueFlag), std::tuple(true, false, true));
    EXPECT_EQ(task.Due, At(2026, 3, 27, 16, 45));
    EXPECT_EQ(task.Reminder, At(2026, 3, 26, 9, 15));
    EXPECT_EQ(task.ReminderType, 4);
    // Switching the reminder on clears the given and accepted flags it had before.
    EXPECT_TRUE(task.GetReminderActivated());
    EXPECT_FALSE(task.GetReminderGiven()) << "OK re-arms the reminder";
    EXPECT_FALSE(task.GetReminderAccepted());
    EXPECT_EQ(task.Association, QStringLiteral("https://example.org/lamps"));
    EXPECT_EQ(task.Completed, TDateTime());
    EXPECT_EQ(Options().HeaderFieldSize, 10);
}

TEST_F(EditTodoSave, ChoosingACompletedStatusStoresTheMomentOfTheChoice)
{
    TTodo task;
    task.Title = QStringLiteral("A");
    task.StatusID = TodoStatus::Open;
    task.SetReminderActivated(true);
    task.ReminderType = 1;
    auto dialog = Open(task);
    ChooseStatus(*dialog, TodoStatus::OK);
    // One day is 1.0, so 1/24 is one hour. The completion time expected below is 09:41:30, which
    // is the clock at the moment of the choice, not when OK is pressed.
    PinnedClock.advance(1.0 / 24); // the user takes an hour before pressing OK
    ASSERT_TRUE(PressOK(*dialog));
    EXPECT_EQ(task.StatusID, TodoStatus::OK);
    // A completed status forces the percentage to 100.
    EXPECT_EQ(task.Percent, 100);
    EXPECT_EQ(task.Completed, At(2026, 3, 9, 9, 41, 30));
    EXPECT_TRUE(task.GetReminderActivated()) << "the reminder box decides, ticked as it was";

    // Saved unchanged, a completed task keeps its completion time.
    TTodo done;
    done.Title = QStringLiteral("B");
    done.StatusID = TodoStatus::OK;
    done.Percent = 100;
    done.Completed = At(2026, 1, 5, 10, 0);
    auto again = Open(done);
    ASSERT_TRUE(PressOK(*again));
    EXPECT_EQ(done.Completed, At(2026, 1, 5, 10, 0));
}

TEST_F(EditTodoSave, DueDateIsZeroWithoutTheBoxAndWholeMinutesWithIt)
{
    TTodo task;
    task.Title = QStringLiteral("A");
    // The due time has 45 seconds, which the first plain save drops.
    task.Due = At(2026, 3, 20, 12, 0, 45);
    auto dialog = Open(task);
    ASSERT_TRUE(PressOK(*dialog));
    EXPECT_EQ(task.Due, At(2026, 3, 20, 12, 0)) << "seconds dropped";

    auto reticked = Open(task);
    Tick(*reticked, {"chkUseDueDate", "chkUseDueDate"});
    ASSERT_TRUE(PressOK(*reticked));
    EXPECT_EQ(task.Due, At(2026, 3, 20, 12, 0)) << "the box cleared and ticked again keeps the due date";

    auto cleared = Open(task);
    Tick(*cleared, {"chkUseDueDate"});
    ASSERT_TRUE(PressOK(*cleared));
    EXPECT_EQ(task.Due, TDateTime());

    // The box is ticked on a task that has no due date, so a default is proposed: 9 March plus
    // seven days gives 16 March at 22:00.
    auto proposed = Open(task);
    Tick(*proposed, {"chkUseDueDate"});
    ASSERT_TRUE(PressOK(*proposed));
    EXPECT_EQ(task.Due, At(2026, 3, 16, 22, 0)) << "the default seven days ahead at 22:00";
}

TEST_F(EditTodoSave, ReminderTypeIsKeptWhileTheReminderIsOff)
{
    TTodo task;
    task.Title = QStringLiteral("A");
    // Type 6 is kept through the save even though the reminder is not activated.
    task.ReminderType = 6;
    auto dialog = Open(task);
    ASSERT_TRUE(PressOK(*dialog));
    EXPECT_EQ(task.ReminderType, 6);
    EXPECT_FALSE(task.GetReminderActivated());

    // Ticking "Use reminder" without a type is refused; the type ticked then stays off too.
    task.ReminderType = 0;
    auto refused = Open(task);
    Tick(*refused, {"chkUseReminder", "chkReminderBeep"});
    ASSERT_TRUE(PressOK(*refused));
    // The beep box still writes type 1, while the activation stays off.
    EXPECT_EQ(task.ReminderType, 1);
    EXPECT_FALSE(task.GetReminderActivated());
}

TEST_F(EditTodoSave, OnlyAReminderSwitchedOnOrMovedIsArmedAnew)
{
    // Each case sets up the reminder and makes one edit. It then gives the reminder time and the
    // three flags expected after OK.
    struct Case {
        const char* name;
        std::function<void(TTodo&)> prepare;
        std::function<void(TEditTodoDialog&)> edit;
        TDateTime reminder;
        bool activated;
        bool given;
        bool accepted;
    };
    // Snoozed in the reminder window to 10:37:42 (the clock stands at 09:41:30).
    const auto snoozed = [](TTodo& task) {
        task.ReminderType = 1;
        task.Reminder = At(2026, 3, 9, 10, 37, 42);
        task.SetReminderActivated(true);
        task.SetReminderGiven(true);
    };
    // Answered with "OK, I've got it" an hour ago.
    const auto answered = [](TTodo& task) {
        task.ReminderType = 1;
        task.Reminder = At(2026, 3, 9, 8, 41, 12);
        task.SetReminderGiven(true);
        task.SetReminderAccepted(true);
    };
    const auto untouched = [](TEditTodoDialog&) {};
    const TDateTime snoozedTo = At(2026, 3, 9, 10, 37, 42);
    // Only switching the reminder on or moving it clears the given flag. A move drops the seconds:
    // a new day keeps 10:37 and loses the :42, and a new time gives 11:00 exactly. Other edits
    // keep 10:37:42 as it was.
    const Case cases[] = {
        {"a snoozed reminder, nothing changed", snoozed, untouched, snoozedTo, true, true, false},
        {"a snoozed reminder, the title changed", snoozed,
         [](TEditTodoDialog& d) { Find<QLineEdit>(d, "txtHeader").setText(QStringLiteral("Another title")); },
         snoozedTo, true, true, false},
        {"a snoozed reminder, its alert changed", snoozed, [](TEditTodoDialog& d) { Tick(d, {"chkReminderSpeech"}); },
         snoozedTo, true, true, false},
        {"a snoozed reminder, the task completed", snoozed,
         [this](TEditTodoDialog& d) { ChooseStatus(d, TodoStatus::OK); }, snoozedTo, true, true, false},
        {"a snoozed reminder, switched off", snoozed, [](TEditTodoDialog& d) { Tick(d, {"chkUseReminder"}); },
         snoozedTo, false, true, false},
        {"a snoozed reminder, moved to another time", snoozed,
         [](TEditTodoDialog& d) { Find<QTimeEdit>(d, "txtReminderTime").setTime(QTime(11, 0)); },
         At(2026, 3, 9, 11, 0), true, false, false},
        {"a snoozed reminder, moved to another day", snoozed,
         [](TEditTodoDialog& d) { Find<QDateEdit>(d, "txtReminderDate").setDate(QDate(2026, 3, 10)); },
         At(2026, 3, 10, 10, 37), true, false, false},
        {"an answered reminder, nothing changed", answered, untouched, At(2026, 3, 9, 8, 41, 12), false, true,
         true},
        {"an answered reminder, switched on again", answered, [](TEditTodoDialog& d) { Tick(d, {"chkUseReminder"}); },
         At(2026, 3, 9, 8, 41, 12), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTodo task;
        task.Title = QStringLiteral("Take the cake out");
        task.StatusID = TodoStatus::Open;
        c.prepare(task);
        auto dialog = Open(task);
        Find<QTabWidget>(*dialog, "PageControl").setCurrentIndex(TEditTodoDialog::ReminderPage);
        c.edit(*dialog);
        ASSERT_TRUE(PressOK(*dialog));
        EXPECT_EQ(task.Reminder, c.reminder);
        EXPECT_EQ(task.GetReminderActivated(), c.activated);
        EXPECT_EQ(task.GetReminderGiven(), c.given);
        EXPECT_EQ(task.GetReminderAccepted(), c.accepted);
    }
}

TEST_F(EditTodoSave, PercentageOffTheStepsStaysWhenLeftAlone)
{
    TTodo task;
    task.Title = QStringLiteral("A");
    task.StatusID = TodoStatus::Open;
    // The combo steps by 5 (row 6 is 30 %), so 33 matches no step. It survives only because the
    // combo is not touched.
    task.Percent = 33;
    auto dialog = Open(task);
    ASSERT_TRUE(PressOK(*dialog));
    EXPECT_EQ(task.Percent, 33);
}

TEST_F(EditTodoSave, UnchangedNotesKeepTheirLineEnds)
{
    TTodo task;
    task.Title = QStringLiteral("A");
    task.Notes = QStringLiteral("First line\r\nsecond line");
    auto dialog = Open(task);
    ASSERT_TRUE(PressOK(*dialog));
    // Untouched notes keep their \r\n line ends. Once edited, the text is read back from the
    // editor with \n line ends.
    EXPECT_EQ(task.Notes, QStringLiteral("First line\r\nsecond line"));

    auto edited = Open(task);
    Find<QPlainTextEdit>(*edited, "meNotes").appendPlainText(QStringLiteral("third"));
    ASSERT_TRUE(PressOK(*edited));
    EXPECT_EQ(task.Notes, QStringLiteral("First line\nsecond line\nthird"));
}

TEST_F(EditTodoSave, TemplateRuleIsSavedWithItsMasks)
{
    struct Case {
        const char* name;
        std::function<void(QWidget&)> edit;
        std::int32_t mode, factor, flags;
    };
    // The weekday bits start at Monday, bit 0, so Monday plus Friday gives 1 + 16 = 17. Day n of
    // the month is bit n−1, so days 1 and 31 give 1 | (1 << 30). In the last case the Sunday tick
    // is ignored, day 2 gives 2, and the month count left at its default gives factor 1.
    const Case cases[] = {
        {"Monday and Friday every 2 weeks",
         [](QWidget& d) {
             Tick(d, {"chkFriday"});
             Find<QSpinBox>(d, "txtWeekFreq").setValue(2);
         },
         1, 2, 17},
        {"days 1 and 31 every 3 months",
         [](QWidget& d) {
             Tick(d, {"rbEveryXMonths", "chk1", "chk31"});
             Find<QSpinBox>(d, "txtMonthFreq").setValue(3);
         },
         2, 3, 1 | (1 << 30)},
        {"every 4 days",
         [](QWidget& d) {
             Tick(d, {"rbEveryXDays"});
             Find<QSpinBox>(d, "txtDayFreq").setValue(4);
         },
         0, 4, 0},
        // The boxes of the kind not chosen are not read.
        {"weekdays ticked, months chosen",
         [](QWidget& d) { Tick(d, {"chkSunday", "rbEveryXMonths", "chk2"}); }, 2, 1, 2},
    };
    for (const Case& c : cases) {
        TTodo task;
        MakeWeeklyTemplate(task);
        // A show factor of 3 is set so that the 5 entered below shows up as a change.
        task.TemplateShowFactor = 3;
        auto dialog = Open(task);
        c.edit(*dialog);
        Find<QSpinBox>(*dialog, "txtShowFreq").setValue(5);
        Find<QSpinBox>(*dialog, "txtTemplateReminder").setValue(2);
        Tick(*dialog, {"chkOnlyOne"});
        // Only the date is entered. The last date keeps the template's 08:00, as the check below
        // shows.
        Find<QDateEdit>(*dialog, "txtRecurLastDate").setDate(QDate(2027, 6, 30));
        ASSERT_TRUE(PressOK(*dialog)) << c.name;
        EXPECT_EQ(task.TemplateDueMode, c.mode) << c.name;
        EXPECT_EQ(task.TemplateDueFactor, c.factor) << c.name;
        EXPECT_EQ(task.TemplateDueFlags, c.flags) << c.name;
        EXPECT_EQ(task.TemplateShowFactor, 5);
        EXPECT_EQ(task.TemplateReminderFactor, 2);
        EXPECT_FALSE(task.GetSingleInstance()) << "the box was on and is now off";
        EXPECT_EQ(task.TemplateFirstDate, At(2026, 3, 2, 19, 0)) << "the first due time stays";
        EXPECT_EQ(task.TemplateLastDate, At(2027, 6, 30, 8, 0));
        EXPECT_THAT(Messages, IsEmpty());
    }
}

TEST_F(EditTodoSave, ATemplateWithABrokenRuleIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(QWidget&)> breakRule;
        const char* message;
        std::function<void(QWidget&)> mend;
    };
    // Each case breaks the rule in one way: it unticks the only weekday, switches to months with
    // no day ticked, or sets a last date before the first date of 2 March. The mend then makes the
    // same dialog acceptable.
    const Case cases[] = {
        {"no weekday", [](QWidget& d) { Tick(d, {"chkMonday"}); }, "You must select one or more weekdays",
         [](QWidget& d) { Tick(d, {"chkWednesday"}); }},
        {"no day of the month", [](QWidget& d) { Tick(d, {"rbEveryXMonths"}); }, "You must select one or more days",
         [](QWidget& d) { Tick(d, {"chk15"}); }},
        {"last day before the first",
         [](QWidget& d) { Find<QDateEdit>(d, "txtRecurLastDate").setDate(QDate(2026, 3, 1)); },
         "Last valid date cannot be earlier than the first date",
         // The same day passes, whatever the times of day.
         [](QWidget& d) { Find<QDateEdit>(d, "txtRecurLastDate").setDate(QDate(2026, 3, 2)); }},
    };
    for (const Case& c : cases) {
        Messages.clear();
        TTodo task;
        MakeWeeklyTemplate(task);
        // The title is changed before OK, and the Snapshot shows that a refusal writes none of the
        // edits, the title included.
        const QStringList before = Snapshot(task);
        auto dialog = Open(task);
        Find<QLineEdit>(*dialog, "txtHeader").setText(QStringLiteral("Changed"));
        auto& pages = Find<QTabWidget>(*dialog, "PageControl");
        pages.setCurrentIndex(TEditTodoDialog::RecurringPage);
        c.breakRule(*dialog);

        EXPECT_FALSE(PressOK(*dialog)) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        // A refusal leaves the recurring page current, and exactly one message is shown.
        EXPECT_EQ(pages.currentIndex(), TEditTodoDialog::RecurringPage);
        EXPECT_THAT(Messages, ElementsAre(QStringLiteral("Vantrel: ") + QLatin1String(c.message))) << c.name;
        EXPECT_EQ(Snapshot(task), before) << c.name << ": nothing written before the rule passes";

        c.mend(*dialog);
        // The same dialog accepts once mended, and only then is the changed title written.
        EXPECT_TRUE(PressOK(*dialog)) << c.name;
        EXPECT_EQ(task.Title, QStringLiteral("Changed"));
    }
}

TEST_F(EditTodoSave, AnOrdinaryTaskIsNeverRefusedForItsRecurrencePage)
{
    TTodo task;
    task.Title = QStringLiteral("A");
    // The rule here has no weekday and a last date before the first. Because the task is not a
    // template, it is saved without a check and stays as it was.
    task.TemplateDueMode = 1;
    task.TemplateDueFlags = 0;
    task.TemplateFirstDate = At(2026, 5, 1);
    task.TemplateLastDate = At(2026, 4, 1);
    auto dialog = Open(task);
    EXPECT_TRUE(PressOK(*dialog));
    EXPECT_THAT(Messages, IsEmpty());
    EXPECT_EQ(task.TemplateDueMode, 1);
    EXPECT_EQ(task.TemplateLastDate, At(2026, 4, 1));
}

TEST_F(EditTodoSave, SwitchedOffFieldsAreNotWritten)
{
    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> switchOff;
        // Edits that a field in use would pick up.
        std::function<void(QWidget&)> edit;
        // The prefixes of the Snapshot lines whose values must be the same before and after.
        std::vector<const char*> kept;
    };
    const Case cases[] = {
        {"reminders off", [](TTdAppOptions& o) { o.UseDTReminder = false; },
         [](QWidget& d) {
             Tick(d, {"chkMonday", "chkUseReminder", "chkReminderBeep"});
             Find<QLineEdit>(d, "txtReminderPath").setText(QStringLiteral("/sounds/gong.wav"));
         },
         {"Reminder=", "ReminderType=", "ReminderSoundPath=", "Flags=", "TemplateReminderFactor="}},
        {"links off", [](TTdAppOptions& o) { o.UseAssociation = false; },
         [](QWidget& d) {
             Tick(d, {"chkMonday"});
             Find<QLineEdit>(d, "txtAssociation").setText(QStringLiteral("/elsewhere"));
         },
         {"Association="}},
        // No check runs either: the weekday mask stays empty.
        {"due dates off", [](TTdAppOptions& o) { o.UseDTDue = false; },
         [](QWidget& d) {
             Tick(d, {"chkOnlyOne", "rbEveryXDays"});
             Find<QSpinBox>(d, "txtShowFreq").setValue(5);
         },
         {"TemplateDueMode=", "TemplateDueFactor=", "TemplateDueFlags=", "TemplateShowFactor=",
          "TemplateFirstDate=", "TemplateLastDate=", "TemplateReminderFactor=", "Flags="}},
    };
    // Returns the first Snapshot line that starts with the name, or an empty string if there is
    // none.
    const auto field = [](const QStringList& fields, const char* name) {
        return fields.filter(QRegularExpression(QLatin1Char('^') + QLatin1String(name))).value(0);
    };
    for (const Case& c : cases) {
        // All three options are switched on again each pass, because Options() carries the last
        // case's change over to the next.
        Options().UseDTReminder = Options().UseAssociation = Options().UseDTDue = true;
        c.switchOff(Options());
        TTodo task;
        task.SetIsTemplate(true);
        task.Title = QStringLiteral("A");
        task.TemplateDueMode = 1;
        task.TemplateDueFactor = 3;
        task.TemplateDueFlags = 0;
        task.TemplateShowFactor = 9;
        task.TemplateReminderFactor = 7;
        task.TemplateFirstDate = At(2026, 3, 2, 9, 30);
        task.TemplateLastDate = At(2026, 3, 30, 9, 30);
        // The seconds (:20) show that nothing was written back: a reminder the dialog saves loses
        // its seconds.
        task.Reminder = At(2026, 3, 10, 8, 0, 20);
        task.ReminderType = 3;
        task.ReminderSoundPath = QStringLiteral("/sounds/bell.wav");
        task.SetReminderActivated(true);
        task.Association = QStringLiteral("/home/user/plan.txt");
        const QStringList before = Snapshot(task);
        auto dialog = Open(task);
        c.edit(*dialog);
        ASSERT_TRUE(PressOK(*dialog)) << c.name;
        const QStringList after = Snapshot(task);
        for (const char* name : c.kept)
            EXPECT_EQ(field(after, name), field(before, name)) << c.name;
    }
}

TEST_F(EditTodoSave, CancelLeavesTheTaskUntouched)
{
    TTodo task;
    MakeWeeklyTemplate(task);
    // The due and reminder times have seconds, and the percentage (33) is off the combo's steps,
    // so any write-back would show in the Snapshot.
    task.Due = At(2026, 3, 20, 12, 0, 45);
    task.Reminder = At(2026, 3, 19, 12, 0, 10);
    task.Percent = 33;
    const QStringList before = Snapshot(task);
    auto dialog = Open(task);
    Find<QLineEdit>(*dialog, "txtHeader").setText(QStringLiteral("Other"));
    ChooseStatus(*dialog, TodoStatus::OK);
    Tick(*dialog, {"chkRedFlag", "chkUseDueDate", "chkUseDueDate", "rbEveryXMonths", "chk3"});
    Find<QLineEdit>(*dialog, "txtAssociation").setText(QStringLiteral("/elsewhere"));
    Click(*dialog, "CmdCancel");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Snapshot(task), before);
}

TEST_F(EditTodoSave, TitleFontSizeIsKeptEvenWhenARefusedTemplateIsCancelled)
{
    TTodo task;
    MakeWeeklyTemplate(task);
    task.TemplateDueFlags = 0;
    Options().HeaderFieldSize = 8;
    auto dialog = Open(task);
    // Two steps up take the size from 8 to 12. The size is kept even though OK is refused and the
    // dialog then cancelled.
    StepTitleFont(*dialog, "Up");
    StepTitleFont(*dialog, "Up");
    EXPECT_FALSE(PressOK(*dialog));
    Click(*dialog, "CmdCancel");
    EXPECT_EQ(Options().HeaderFieldSize, 12);

    auto next = Open(task);
    EXPECT_EQ(Find<QLineEdit>(*next, "txtHeader").font().pointSize(), 12);
    StepTitleFont(*next, "Up");
    Click(*next, "CmdCancel");
    // The next dialog opens at 12. A further step followed by a plain Cancel is not stored, so the
    // size stays 12.
    EXPECT_EQ(Options().HeaderFieldSize, 12) << "a plain Cancel keeps the size as it was";
}

TEST_F(EditTodoSave, ReadOnlyViewClosesWithoutTouchingTheTask)
{
    TTodo task;
    task.Title = QStringLiteral("archived task");
    task.Due = At(2026, 2, 1, 10, 0, 30);
    task.Reminder = At(2026, 1, 31, 10, 0, 30);
    task.ReminderType = 1;
    task.SetReminderActivated(true);
    task.SetReminderGiven(true);
    const QStringList before = Snapshot(task);
    Options().HeaderFieldSize = 8;

    // With false, the task opens read-only. Here OK closes with Rejected yet stores the font size,
    // 8 to 10.
    auto dialog = Open(task, false);
    StepTitleFont(*dialog, "Up");
    Click(*dialog, "CmdOK");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << "nothing for the caller to store";
    EXPECT_EQ(Snapshot(task), before);
    EXPECT_EQ(Options().HeaderFieldSize, 10) << "the font size chosen is kept";

    auto escaped = Open(task, false);
    StepTitleFont(*escaped, "Up");
    // Escape also stores the step taken in the read-only view, 10 to 12, and leaves the task as it
    // was.
    QTest::keyClick(escaped.get(), Qt::Key_Escape);
    EXPECT_FALSE(escaped->isVisible());
    EXPECT_EQ(Snapshot(task), before);
    EXPECT_EQ(Options().HeaderFieldSize, 12);
}

TEST_F(EditTodoSave, ExecuteReportsWhetherTheCallerShouldStoreTheTask)
{
    // Closes the modal editor should a step below fail to.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] {
        if (QWidget* const modal = QApplication::activeModalWidget())
            modal->close();
    });
    fallback.start(10000);

    const auto answer = [](const char* button, const QString& title) {
        // A zero-delay timer runs once the modal loop of ExecuteEditTodoDialog has started. It
        // then fills in the title and presses the button.
        QTimer::singleShot(0, [button, title] {
            QWidget* const modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("New Task"));
            Find<QLineEdit>(*modal, "txtHeader").setText(title);
            Click(*modal, button);
        });
    };
    TTodo task;
    task.Title = QStringLiteral("Before");
    answer("CmdCancel", QStringLiteral("Cancelled"));
    // Cancel returns false and leaves the task's title as it was. OK returns true and writes the
    // typed title.
    EXPECT_FALSE(ExecuteEditTodoDialog(task, *App, true, true));
    EXPECT_EQ(task.Title, QStringLiteral("Before"));

    answer("CmdOK", QStringLiteral("Kept"));
    EXPECT_TRUE(ExecuteEditTodoDialog(task, *App, true, true));
    EXPECT_EQ(task.Title, QStringLiteral("Kept"));
    // Once the call returns, no modal window is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hour-glass is gone";
}

} // namespace
