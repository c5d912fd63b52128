/*
 * Checks the rules the task editor keeps between its own controls. These cover status against
 * percentage and completion time, the reminder box against its alert types and sound file,
 * template show and reminder days, title and notes capitals, the title font steps, due-date
 * ticking, the link and sound choosers, the test button and help contexts. Each test opens a
 * TEditTodoDialog through the fixture's Open on a TTodo built in place, drives named child widgets
 * as a user would, and reads back widget state or what the fixture's recorders caught. The task is
 * only compared, never expected to change. Options() edits made before Open shape the dialog that
 * follows, and the capitalisation test shows that option is also read at the moment a field is
 * left.
 */
#include "dialogs/EditTodoDialog.h"

#include "tests/dialogs/EditTodoTestSupport.h"
#include "tests/support/QStringPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimeEdit>

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Adds status and focus helpers over EditTodoFixture, so tests name statuses by ID and fire focus
// changes with a chosen reason.
class EditTodoRules : public EditTodoFixture {
protected:
    // Turns a status ID into its combo row through the application's status table, so the tests do
    // not depend on row order; setCurrentIndex emits the same index-change signal a user's pick
    // would, which is what triggers the dialog's rules.
    void ChooseStatus(QWidget& dialog, std::int32_t id)
    {
        Find<QComboBox>(dialog, "cmbStatus").setCurrentIndex(App->Status->IndexOfID(id));
    }

    // The reverse of ChooseStatus: reads the combo's row and maps it back to a status ID.
    std::int32_t ShownStatus(QWidget& dialog)
    {
        return App->Status->GetIDByIndex(Find<QComboBox>(dialog, "cmbStatus").currentIndex());
    }

    static bool Enabled(QWidget& dialog, const char* name) { return Find<QWidget>(dialog, name).isEnabled(); }

    // Delivers a synthetic focus event straight to the widget, with no real change of window
    // focus, so a test can pick reasons such as PopupFocusReason that no keyboard action would
    // give.
    static void SendFocus(QWidget& field, QEvent::Type type, Qt::FocusReason reason)
    {
        QFocusEvent focus(type, reason);
        QCoreApplication::sendEvent(&field, &focus);
    }

    // TabFocusReason stands for an ordinary leave by the keyboard, the case the capitalising rule
    // acts on.
    static void LeaveField(QWidget& field) { SendFocus(field, QEvent::FocusOut, Qt::TabFocusReason); }
};

// Every case starts at Open and 50%. OK and Cancelled fill 100% and stamp the completion time from
// the pinned clock (9 March 2026 09:41:30, shown to the minute in the short format). Created and
// the status with ID 4 reset the percentage to 0 and show "-".
TEST_F(EditTodoRules, StatusSetsThePercentageAndCompletionTime)
{
    struct Case {
        std::int32_t chosen;
        const char* percent;
        const char* completed;
    };
    const Case cases[] = {
        {TodoStatus::OK, "100", "3/9/26 9:41 AM"},
        {TodoStatus::Cancelled, "100", "3/9/26 9:41 AM"},
        {TodoStatus::Created, "0", "-"},
        {4, "0", "-"}, // "Waiting"
    };
    for (const Case& c : cases) {
        TTodo task;
        task.StatusID = TodoStatus::Open;
        task.Percent = 50;
        auto dialog = Open(task);
        ChooseStatus(*dialog, c.chosen);
        // The streamed status ID names the failing case in the test output.
        EXPECT_EQ(Find<QComboBox>(*dialog, "cmbPercent").currentText(), QLatin1String(c.percent)) << c.chosen;
        EXPECT_EQ(Find<QLabel>(*dialog, "lblTheCompleted").text(), QLatin1String(c.completed)) << c.chosen;
    }
}

// Each case starts at 25% in the given status. Created at 5% moves to Open, and 100% from any
// unfinished status moves to OK and stamps the pinned time. A percentage of 0 leaves Created and
// Open where they were, and 50% leaves Open as it is.
TEST_F(EditTodoRules, PercentageMovesTheStatusForwardOnly)
{
    struct Case {
        std::int32_t status;
        const char* percent;
        std::int32_t expected;
        const char* completed;
    };
    const Case cases[] = {
        {TodoStatus::Created, "5", TodoStatus::Open, "-"},
        {TodoStatus::Created, "100", TodoStatus::OK, "3/9/26 9:41 AM"},
        {4, "100", TodoStatus::OK, "3/9/26 9:41 AM"},
        {TodoStatus::Created, "0", TodoStatus::Created, "-"},
        {TodoStatus::Open, "0", TodoStatus::Open, "-"},
        {TodoStatus::Open, "50", TodoStatus::Open, "-"},
    };
    for (const Case& c : cases) {
        TTodo task;
        task.StatusID = c.status;
        task.Percent = 25;
        auto dialog = Open(task);
        auto& percent = Find<QComboBox>(*dialog, "cmbPercent");
        // findText selects the row by its text, so the case is independent of the combo's row
        // positions.
        percent.setCurrentIndex(percent.findText(QLatin1String(c.percent)));
        EXPECT_EQ(ShownStatus(*dialog), c.expected) << c.status << " " << c.percent;
        EXPECT_EQ(Find<QLabel>(*dialog, "lblTheCompleted").text(), QLatin1String(c.completed));
    }

    // A completed task keeps its status and completion time at a lower percentage.
    TTodo done;
    done.StatusID = TodoStatus::OK;
    done.Percent = 100;
    done.Completed = At(2026, 1, 5, 10, 0);
    auto dialog = Open(done);
    // Row 4 is chosen by position. The completion label must still show the task's own 5 January
    // 2026 time, not the pinned clock's, and the status must stay OK.
    Find<QComboBox>(*dialog, "cmbPercent").setCurrentIndex(4);
    EXPECT_EQ(ShownStatus(*dialog), TodoStatus::OK);
    EXPECT_EQ(Find<QLabel>(*dialog, "lblTheCompleted").text(), QStringLiteral("1/5/26 10:00 AM"));
}

// With due dates switched off, the percentage combo is enabled only for Open and Created. With
// them on, it stays enabled even for OK.
TEST_F(EditTodoRules, WithoutDueDatesThePercentageIsOpenOnlyToUnfinishedWork)
{
    Options().UseDTDue = false;
    TTodo task;
    task.StatusID = TodoStatus::Created;
    auto dialog = Open(task);
    const std::pair<std::int32_t, bool> cases[] = {{TodoStatus::Open, true}, {TodoStatus::Created, true},
                                                   {4, false},           {TodoStatus::OK, false},
                                                   {TodoStatus::Cancelled, false}};
    // All cases run on one dialog, so each status change must re-evaluate the enabling from
    // whatever the previous case left.
    for (const auto& [status, enabled] : cases) {
        ChooseStatus(*dialog, status);
        EXPECT_EQ(Enabled(*dialog, "cmbPercent"), enabled) << status;
    }

    // A second dialog on the same task is opened after the option changes, and OK must leave its
    // percentage enabled.
    Options().UseDTDue = true;
    auto withDue = Open(task);
    ChooseStatus(*withDue, TodoStatus::OK);
    EXPECT_TRUE(Enabled(*withDue, "cmbPercent")) << "with due dates the percentage stays open";
}

// ReminderType 0 gives the task no alert type, so the reminder controls start disabled.
TEST_F(EditTodoRules, AReminderStaysOnOnlyWithSomethingToPlay)
{
    TTodo task;
    task.ReminderType = 0;
    auto dialog = Open(task);
    auto& use = Find<QCheckBox>(*dialog, "chkUseReminder");
    // Collects the five enabled states in a fixed order (beep, sound, speech, date, time) so one
    // ElementsAre compares them all.
    const auto typesAndTimeEnabled = [&] {
        return std::vector<bool>{Enabled(*dialog, "chkReminderBeep"), Enabled(*dialog, "chkReminderSound"),
                                 Enabled(*dialog, "chkReminderSpeech"), Enabled(*dialog, "txtReminderDate"),
                                 Enabled(*dialog, "txtReminderTime")};
    };
    EXPECT_THAT(typesAndTimeEnabled(), ElementsAre(false, false, false, false, false));

    // With no type, the click is refused and the box stays clear. The type, date and time controls
    // still become enabled so the user can pick a type.
    use.click();
    EXPECT_FALSE(use.isChecked()) << "no type: refused at once";
    EXPECT_THAT(typesAndTimeEnabled(), ElementsAre(true, true, true, true, true)) << "a type can be ticked";

    // Ticking a type while the use box is clear disables the group again, along with the test
    // button.
    Find<QCheckBox>(*dialog, "chkReminderSpeech").click();
    EXPECT_THAT(typesAndTimeEnabled(), ElementsAre(false, false, false, false, false)) << "the reminder is off";
    EXPECT_FALSE(Enabled(*dialog, "CmdTestReminder"));

    // With speech chosen, the use box now takes the click and the group, including the test
    // button, is enabled. The path field stays off because sound is not among the chosen types.
    use.click();
    EXPECT_TRUE(use.isChecked());
    EXPECT_THAT(typesAndTimeEnabled(), ElementsAre(true, true, true, true, true));
    EXPECT_TRUE(Enabled(*dialog, "CmdTestReminder"));
    EXPECT_FALSE(Enabled(*dialog, "txtReminderPath")) << "no sound chosen";
}

// With sound as the only type, ticking the box is refused while the path is empty. The path field
// and its chooser stay enabled so a file can be supplied, and Play stays off.
TEST_F(EditTodoRules, ASoundOnlyReminderNeedsItsFile)
{
    TTodo task;
    task.ReminderType = 2; // sound
    auto dialog = Open(task);
    auto& use = Find<QCheckBox>(*dialog, "chkUseReminder");
    use.click();
    EXPECT_FALSE(use.isChecked());
    EXPECT_TRUE(Enabled(*dialog, "txtReminderPath"));
    EXPECT_TRUE(Enabled(*dialog, "CmdSelReminderPath"));
    EXPECT_FALSE(Enabled(*dialog, "CmdPlay"));

    // A single character in the path is enough for the box to take the click and for Play to be
    // enabled, so the dialog does not check here that the file exists.
    QTest::keyClicks(&Find<QLineEdit>(*dialog, "txtReminderPath"), QStringLiteral("b"));
    use.click();
    EXPECT_TRUE(use.isChecked()) << "one typed character is a file name";
    EXPECT_TRUE(Enabled(*dialog, "CmdPlay"));
}

// For a template the use box is accepted even with no alert type, and the type boxes are enabled.
TEST_F(EditTodoRules, ATemplatesReminderIsFreeOfTheseRules)
{
    TTodo task;
    task.SetIsTemplate(true);
    task.ReminderType = 0;
    auto dialog = Open(task);
    auto& use = Find<QCheckBox>(*dialog, "chkUseReminder");
    use.click();
    EXPECT_TRUE(use.isChecked());
    EXPECT_TRUE(Enabled(*dialog, "chkReminderBeep"));
}

// The template starts at 6 show days and 4 reminder days.
TEST_F(EditTodoRules, ReminderDaysNeverExceedShowDays)
{
    TTodo task;
    task.SetIsTemplate(true);
    task.TemplateShowFactor = 6;
    task.TemplateReminderFactor = 4;
    auto dialog = Open(task);
    auto& show = Find<QSpinBox>(*dialog, "txtShowFreq");
    auto& reminder = Find<QSpinBox>(*dialog, "txtTemplateReminder");

    // Lowering the show days to 3 pulls the reminder down to 3 and sets its maximum to 3.
    show.setValue(3);
    EXPECT_EQ(reminder.value(), 3);
    EXPECT_EQ(reminder.maximum(), 3);
    // Raising the show days to 8 lifts only the maximum. The later setValue(20) is clamped by the
    // spin box to that maximum of 8.
    show.setValue(8);
    EXPECT_EQ(reminder.value(), 3) << "raising the show days leaves the reminder";
    EXPECT_EQ(reminder.maximum(), 8);
    reminder.setValue(20);
    EXPECT_EQ(reminder.value(), 8);
}

// A stored due factor of 0 is shown as 1, the spin box's minimum, and the interval field holds 1
// to 999.
TEST_F(EditTodoRules, NumberFieldsHoldWholeNumbersWithinTheirRanges)
{
    TTodo task;
    task.SetIsTemplate(true);
    task.TemplateDueFactor = 0; // a damaged rule still shows a valid interval
    auto dialog = Open(task);
    auto& days = Find<QSpinBox>(*dialog, "txtDayFreq");
    EXPECT_EQ(days.value(), 1);
    EXPECT_EQ(days.minimum(), 1);
    EXPECT_EQ(days.maximum(), 999);
    EXPECT_EQ(Find<QSpinBox>(*dialog, "txtShowFreq").minimum(), 0);

    // After selectAll the typed text replaces the value. Only "123" fits, since a fourth digit
    // would go past 999 and the x is not a digit.
    days.selectAll();
    QTest::keyClicks(&days, QStringLiteral("12345x"));
    EXPECT_EQ(days.text(), QStringLiteral("123"));
}

// Eight Up presses give 10, 12, 14, 18 and 24, then stay at 24. Six Down presses from there give
// 18, 14, 12, 10 and 8, then stay at 8, so the steps hold at both ends.
TEST_F(EditTodoRules, TitleFontStepsThroughItsSizes)
{
    TTodo task;
    auto dialog = Open(task);
    auto& title = Find<QLineEdit>(*dialog, "txtHeader");
    std::vector<int> sizes;
    for (int click = 0; click < 8; ++click) {
        StepTitleFont(*dialog, "Up");
        sizes.push_back(title.font().pointSize());
    }
    EXPECT_THAT(sizes, ElementsAre(10, 12, 14, 18, 24, 24, 24, 24));
    // After the font grows, the line edit must be at least as tall as its size hint.
    EXPECT_GE(title.height(), title.sizeHint().height()) << "the field grows with its font";

    sizes.clear();
    for (int click = 0; click < 6; ++click) {
        StepTitleFont(*dialog, "Down");
        sizes.push_back(title.font().pointSize());
    }
    EXPECT_THAT(sizes, ElementsAre(18, 14, 12, 10, 8, 8));
}

// On leaving, a lower-case first letter is raised: "buy" becomes "Buy" and "é" becomes "É". A
// leading digit, a capital and empty text pass through unchanged, and "ß", whose upper case is the
// two letters "SS", is left alone. In the notes only the first character of the whole text
// changes, never the second line.
TEST_F(EditTodoRules, TitleAndNotesGetACapitalWhenLeft)
{
    struct Case {
        const char* typed;
        const char* left;
    };
    const Case cases[] = {{"buy milk", "Buy milk"}, {"2 eggs", "2 eggs"}, {"Milk", "Milk"},
                          {"", ""},                  {"élan", "Élan"},    {"ßtraße", "ßtraße"}};
    TTodo task;
    auto dialog = Open(task);
    auto& title = Find<QLineEdit>(*dialog, "txtHeader");
    auto& notes = Find<QPlainTextEdit>(*dialog, "meNotes");
    for (const Case& c : cases) {
        title.setText(QString::fromUtf8(c.typed));
        LeaveField(title);
        EXPECT_EQ(title.text(), QString::fromUtf8(c.left)) << c.typed;
        notes.setPlainText(QString::fromUtf8(c.typed) + QStringLiteral("\nnext line"));
        LeaveField(notes);
        EXPECT_EQ(notes.toPlainText(), QString::fromUtf8(c.left) + QStringLiteral("\nnext line")) << c.typed;
    }

    // The option is switched off on the dialog that is already open, and the next leave must no
    // longer capitalise, so the rule reads the option each time a field is left.
    Options().AlwaysCapitalizeFirst = false;
    title.setText(QStringLiteral("buy milk"));
    LeaveField(title);
    EXPECT_EQ(title.text(), QStringLiteral("buy milk"));
}

// For both reasons, focus going to a menu or to another window is not a leave, so the typed "see"
// stays lower case. Focus coming back for the same reason is not treated as an entry either; only
// the later Tab leave capitalises.
TEST_F(EditTodoRules, AMenuOrAnotherWindowTakingTheFocusNeitherLeavesNorEntersTheNotes)
{
    Options().AlwaysCapitalizeFirst = true;
    for (const Qt::FocusReason away : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        TTodo task;
        task.Notes = QStringLiteral("http://example.org");
        auto dialog = Open(task);
        auto& notes = Find<QPlainTextEdit>(*dialog, "meNotes");
        SendFocus(notes, QEvent::FocusIn, Qt::TabFocusReason);
        // The cursor goes to the start so "see " is typed in front of the link.
        notes.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&notes, QStringLiteral("see "));
        SendFocus(notes, QEvent::FocusOut, away);
        EXPECT_EQ(notes.toPlainText(), QStringLiteral("see http://example.org")) << away;
        SendFocus(notes, QEvent::FocusIn, away);
        LeaveField(notes);
        EXPECT_EQ(notes.toPlainText(), QStringLiteral("See http://example.org")) << away;
    }
}

// OK is enabled only while the title has text. Clearing disables it and one typed letter enables
// it again, so the check follows every text change.
TEST_F(EditTodoRules, AnEmptyTitleCannotBeSaved)
{
    TTodo task;
    task.Title = QStringLiteral("A");
    auto dialog = Open(task);
    auto& title = Find<QLineEdit>(*dialog, "txtHeader");
    EXPECT_TRUE(Enabled(*dialog, "CmdOK"));
    title.clear();
    EXPECT_FALSE(Enabled(*dialog, "CmdOK"));
    QTest::keyClicks(&title, QStringLiteral("B"));
    EXPECT_TRUE(Enabled(*dialog, "CmdOK"));
}

// Each case ticks the due box, may edit, clears it, then ticks it again. The re-ticked box
// restores the task's own due moment, whatever was edited meanwhile (1 April 08:00, not 2 May
// 07:30), including a midnight due time. A task without a due date gets the default instead: the
// clock advanced one day from 9 March gives 10 March, plus 2 days at hour 18, which is 12 March
// 18:00.
TEST_F(EditTodoRules, TickingDueDateBringsBackTheTasksMomentOrProposesTheDefault)
{
    struct Case {
        const char* name;
        TDateTime due;
        // What the user does while the box is ticked, before clearing it.
        std::function<void(QWidget&)> edit;
        QDateTime reticked;
    };
    const auto none = [](QWidget&) {};
    const Case cases[] = {
        {"a task with a due date", At(2026, 4, 1, 8, 0), none, {QDate(2026, 4, 1), QTime(8, 0)}},
        {"a task due at midnight", At(2026, 4, 1), none, {QDate(2026, 4, 1), QTime(0, 0)}},
        {"a task whose due date was edited first", At(2026, 4, 1, 8, 0),
         [](QWidget& d) {
             Find<QDateEdit>(d, "txtDueDate").setDate(QDate(2026, 5, 2));
             Find<QTimeEdit>(d, "txtDueTime").setTime(QTime(7, 30));
         },
         {QDate(2026, 4, 1), QTime(8, 0)}},
        {"a task without a due date, ticked a day after it was opened", TDateTime(),
         [this](QWidget&) { PinnedClock.advance(1); }, {QDate(2026, 3, 12), QTime(18, 0)}},
    };
    Options().DefaultDueDateDelta = 2;
    Options().DefaultDueHour = 18;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTodo task;
        task.Due = c.due;
        auto dialog = Open(task);
        auto& useDue = Find<QCheckBox>(*dialog, "chkUseDueDate");
        auto& date = Find<QDateEdit>(*dialog, "txtDueDate");
        auto& time = Find<QTimeEdit>(*dialog, "txtDueTime");
        // A task with a due date opens already ticked. One without is ticked here, which proposes
        // a default; its edit then moves the clock, so the second tick shows that the default is
        // worked out again at each tick.
        if (!useDue.isChecked())
            useDue.click();
        ASSERT_TRUE(useDue.isChecked());
        c.edit(*dialog);
        const QDate shown = date.date();

        useDue.click();
        EXPECT_FALSE(date.isEnabled());
        EXPECT_FALSE(time.isEnabled());
        // Clearing the box disables the date and time and leaves the shown date where it was.
        EXPECT_EQ(date.date(), shown) << "clearing the box proposes nothing";

        useDue.click();
        EXPECT_TRUE(date.isEnabled());
        EXPECT_TRUE(time.isEnabled());
        EXPECT_EQ(date.date(), c.reticked.date());
        // The times are compared to the minute only.
        EXPECT_EQ(time.time().toString(QStringLiteral("HH:mm")), c.reticked.time().toString(QStringLiteral("HH:mm")));
        // Every tick and untick leaves the task's own due field as it was passed in.
        EXPECT_EQ(task.Due, c.due) << "the task changes only on OK";
    }
}

// For a template whose due mode is 1, the due box, date and time are disabled, while the
// percentage stays enabled.
TEST_F(EditTodoRules, ATemplatesDueDatesComeFromItsRule)
{
    TTodo task;
    task.SetIsTemplate(true);
    task.TemplateDueMode = 1;
    auto dialog = Open(task);
    for (const char* name : {"chkUseDueDate", "txtDueDate", "txtDueTime"})
        EXPECT_FALSE(Enabled(*dialog, name)) << name;
    EXPECT_TRUE(Enabled(*dialog, "cmbPercent"));
    // Enabled states of one control from each recurrence kind: days, weeks (interval and a weekday
    // box), and months (interval and a day box).
    const auto kinds = [&] {
        return std::vector<bool>{Enabled(*dialog, "txtDayFreq"), Enabled(*dialog, "txtWeekFreq"),
                                 Enabled(*dialog, "chkSunday"), Enabled(*dialog, "txtMonthFreq"),
                                 Enabled(*dialog, "chk15")};
    };
    // Mode 1 opens with the weekly controls enabled. Each radio button then enables only its own
    // group.
    EXPECT_THAT(kinds(), ElementsAre(false, true, true, false, false));
    Find<QRadioButton>(*dialog, "rbEveryXMonths").click();
    EXPECT_THAT(kinds(), ElementsAre(false, false, false, true, true));
    Find<QRadioButton>(*dialog, "rbEveryXDays").click();
    EXPECT_THAT(kinds(), ElementsAre(true, false, false, false, false));
}

// A chosen folder becomes the link with a trailing "/" added unless it already ends in one, as "/"
// and "/srv/" show. An empty choice leaves the old "/old" link in place.
TEST_F(EditTodoRules, FolderAndFileChoicesBecomeTheLink)
{
    struct Case {
        const char* chosen;
        const char* link;
    };
    const Case cases[] = {{"/home/user/Data", "/home/user/Data/"}, {"/", "/"}, {"/srv/", "/srv/"}, {"", "/old"}};
    for (const Case& c : cases) {
        TTodo task;
        task.Association = QStringLiteral("/old");
        auto dialog = Open(task);
        // ChosenFolder is what the fixture's folder chooser returns on the next click.
        ChosenFolder = QLatin1String(c.chosen);
        Click(*dialog, "CmdSelectFolder");
        EXPECT_EQ(Find<QLineEdit>(*dialog, "txtAssociation").text(), QLatin1String(c.link)) << c.chosen;
    }

    TTodo task;
    task.Association = QStringLiteral("/old/plan.txt");
    task.ReminderType = 2;
    task.SetReminderActivated(true);
    task.ReminderSoundPath = QStringLiteral("/sounds/bell.wav");
    auto dialog = Open(task);
    ChosenFile = QStringLiteral("/new/plan.odt");
    Click(*dialog, "CmdSelAssociation");
    EXPECT_EQ(Find<QLineEdit>(*dialog, "txtAssociation").text(), ChosenFile);
    ChosenFile = QStringLiteral("/sounds/gong.wav");
    Click(*dialog, "CmdSelReminderPath");
    EXPECT_EQ(Find<QLineEdit>(*dialog, "txtReminderPath").text(), ChosenFile);
    // Each chooser starts from its field's current value, the old link and the old sound path,
    // with the filter "All files (*)".
    EXPECT_THAT(ChooserCalls, ElementsAre(QStringLiteral("/old/plan.txt | All files (*)"),
                                          QStringLiteral("/sounds/bell.wav | All files (*)")));

    // A name the link column cannot hold is refused rather than cut.
    ChosenFile = QStringLiteral("/") + QString(300, QLatin1Char('x'));
    // A name of 301 characters is over 250, so the field keeps the previous "/new/plan.odt" and
    // exactly one message is recorded.
    Click(*dialog, "CmdSelAssociation");
    EXPECT_EQ(Find<QLineEdit>(*dialog, "txtAssociation").text(), QStringLiteral("/new/plan.odt"));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Vantrel: The name \"/xxx")));
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("is longer than 250 characters and cannot be stored.")));
}

TEST_F(EditTodoRules, OpenButtonsOpenTheFilesAndFollowTheirFields)
{
    // Only files that exist are handed to the desktop.
    QTemporaryDir files;
    const QString plan = files.filePath(QStringLiteral("plan.txt"));
    const QString bell = files.filePath(QStringLiteral("bell.wav"));
    // Empty files are enough: the buttons need the files to exist, not to hold anything.
    for (const QString& name : {plan, bell}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TTodo task;
    task.Association = plan;
    task.ReminderType = 2;
    task.SetReminderActivated(true);
    task.ReminderSoundPath = bell;
    auto dialog = Open(task);
    EXPECT_TRUE(Enabled(*dialog, "CmdRun"));
    EXPECT_TRUE(Enabled(*dialog, "CmdPlay"));
    Click(*dialog, "CmdRun");
    Click(*dialog, "CmdPlay");
    // Both clicks reach the fixture's URL opener as local paths, in click order.
    EXPECT_THAT(Opened, ElementsAre(plan, bell));

    // Clearing the link field disables Run at once, without reopening the dialog.
    Find<QLineEdit>(*dialog, "txtAssociation").clear();
    EXPECT_FALSE(Enabled(*dialog, "CmdRun"));
    // With links switched off in the options, a dialog opened afterwards starts with Run disabled.
    Options().UseAssociation = false;
    TTodo other;
    other.Association = QStringLiteral("/home/user/plan.txt");
    auto withoutLinks = Open(other);
    EXPECT_FALSE(Enabled(*withoutLinks, "CmdRun"));
}

// ReminderType 4 is beep and speech, per the existing note. The test button plays the beep, then
// speaks the title with "%DUEDATE%" left as it was typed.
TEST_F(EditTodoRules, TestButtonPlaysTheAlertAsSetUp)
{
    TTodo task;
    task.Title = QStringLiteral("Call %DUEDATE% mum");
    task.ReminderType = 4; // beep and speech
    task.SetReminderActivated(true);
    task.ReminderSoundPath = QStringLiteral("/sounds/bell.wav");
    auto dialog = Open(task);
    Click(*dialog, "CmdTestReminder");
    EXPECT_THAT(Alert.Calls, ElementsAre(QStringLiteral("beep"), QStringLiteral("say:Call %DUEDATE% mum")));

    Alert.Calls.clear();
    // Ticking the sound type on the dialog adds the sound file between the beep and the speech,
    // and the task's stored type stays 4.
    Find<QCheckBox>(*dialog, "chkReminderSound").click();
    Click(*dialog, "CmdTestReminder");
    EXPECT_THAT(Alert.Calls, ElementsAre(QStringLiteral("beep"), QStringLiteral("sound:/sounds/bell.wav"),
                                         QStringLiteral("say:Call %DUEDATE% mum")));
    EXPECT_EQ(task.ReminderType, 4) << "testing stores nothing";
}

// A template shows four pages. CmdHelp is pressed on each, then F1 on the last page shown, so the
// final two contexts match. No message box may appear.
TEST_F(EditTodoRules, HelpFollowsThePageShown)
{
    TTodo task;
    task.SetIsTemplate(true);
    auto dialog = Open(task);
    auto& pages = Find<QTabWidget>(*dialog, "PageControl");
    for (int page = 0; page < 4; ++page) {
        pages.setCurrentIndex(page);
        Click(*dialog, "CmdHelp");
    }
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    EXPECT_THAT(HelpContexts, ElementsAre(46, 63, 61, 62, 62));
    EXPECT_THAT(Messages, IsEmpty());
}

// The notes start at 4998 characters, so typing "abcd" at the start keeps only "ab", reaching
// 5000.
TEST_F(EditTodoRules, NotesTakeNoMoreTypingThanTheColumnHolds)
{
    TTodo task;
    task.Notes = QString(4998, QLatin1Char('n'));
    auto dialog = Open(task);
    auto& notes = Find<QPlainTextEdit>(*dialog, "meNotes");
    notes.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&notes, QStringLiteral("abcd"));
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("ab") + task.Notes);
    // Text inserted by code is cut at 5000 characters too.
    notes.insertPlainText(QStringLiteral("more"));
    EXPECT_EQ(notes.toPlainText().size(), 5000);

    TTodo longer;
    // Loaded text of 6000 characters is shown whole; the limit acts on new input only.
    longer.Notes = QString(6000, QLatin1Char('n'));
    auto shown = Open(longer);
    EXPECT_EQ(Find<QPlainTextEdit>(*shown, "meNotes").toPlainText().size(), 6000) << "shown whole";
}

} // namespace
