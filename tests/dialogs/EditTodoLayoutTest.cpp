/*
 * Checks the geometry of the task editor dialog. Each test sets application options and a task
 * through the shared EditTodoFixture, opens the dialog, and inspects control positions, sizes and
 * enabled states. The broadest test walks every combination of seven switches and asks
 * LayoutFaults for any cut control on every page. The others pin the shrunk height, the state of a
 * template's reminder spin box and the rounding of a stored title font size.
 */
#include "dialogs/EditTodoDialog.h"

#include "tests/dialogs/EditTodoTestSupport.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include <gmock/gmock.h>

using testing::IsEmpty;

namespace {

using EditTodoLayout = EditTodoFixture;

// A task with something in every field, its reminder given, so that every
// label has its longest text.
void FillEveryField(TTodo& task)
{
    task.ID = 4242;
    task.Title = QStringLiteral("Water the plants on the balcony");
    task.Notes = QStringLiteral("The ones in the shade first.");
    task.StatusID = TodoStatus::OK;
    task.Percent = 100;
    task.Completed = At(2026, 12, 28, 23, 58);
    task.Created = At(2026, 12, 27, 22, 59);
    task.Changed = At(2026, 12, 28, 23, 59);
    task.Due = At(2026, 12, 29, 12, 30);
    task.Reminder = At(2026, 12, 27, 11, 58);
    task.ReminderType = 7;
    task.ReminderSoundPath = QStringLiteral("/usr/share/sounds/alarm-clock-elapsed.oga");
    task.SetReminderActivated(true);
    task.SetReminderGiven(true);
    task.Association = QStringLiteral("/home/user/garden/plan.txt");
    task.TemplateDueMode = 1;
    task.TemplateDueFlags = 17;
    task.TemplateShowFactor = 999;
    task.TemplateReminderFactor = 999;
    task.TemplateLastDueDateCreated = At(2026, 12, 22);
    task.RedFlag = task.GreenFlag = task.BlueFlag = true;
}

// Every combination of the switches that shrink the editor or change what
// its pages hold: no page shown may cut a control, a caption or a value.
TEST_F(EditTodoLayout, NoCombinationOfFieldsCutsAControlOnAnyPage)
{
    enum Switch { DueDates, Notes, Percent, Flags, Reminders, Template, Editable, SwitchCount };
    // Seven switches give 1 << 7 = 128 combinations, and bit s of combination turns switch s on.
    // So combination 5 (bits 0 and 2) has due dates and percent on and every other switch off.
    for (int combination = 0; combination < (1 << SwitchCount); ++combination) {
        const auto on = [combination](Switch s) { return (combination & (1 << s)) != 0; };
        TTdAppOptions& o = Options();
        o.UseDTDue = on(DueDates);
        o.UseNotes = on(Notes);
        o.UsePercent = on(Percent);
        // The three flag options move together, so a combination shows either all flags or none.
        o.UseFlagged = o.UseGreenFlag = o.UseBlueFlag = on(Flags);
        o.UseDTReminder = on(Reminders);
        TTodo task;
        // The task is filled before the template bit is set, so templates and ordinary tasks carry
        // the same longest texts.
        FillEveryField(task);
        task.SetIsTemplate(on(Template));
        auto dialog = Open(task, on(Editable));
        // Naming the combination in the failure message tells which of the 128 dialogs had a
        // fault.
        const QString name = QStringLiteral("due %1 notes %2 percent %3 flags %4 reminder %5 template %6 editable %7")
                                 .arg(on(DueDates))
                                 .arg(on(Notes))
                                 .arg(on(Percent))
                                 .arg(on(Flags))
                                 .arg(on(Reminders))
                                 .arg(on(Template))
                                 .arg(on(Editable));
        EXPECT_THAT(LayoutFaults::OfEveryPage(*dialog, Find<QTabWidget>(*dialog, "PageControl")), IsEmpty())
            << name.toStdString();
    }
}

// The shrink is kept for a dialog whose pages allow it.
TEST_F(EditTodoLayout, WithoutRemindersTheShrunkDialogLosesItsEmptyRows)
{
    // Every field that can shrink the General page is off, and reminders too, so no page keeps the
    // height and the dialog must lose exactly 160 pixels from its designed height.
    Options().UseDTDue = Options().UseNotes = Options().UsePercent = false;
    Options().UseFlagged = Options().UseGreenFlag = Options().UseBlueFlag = false;
    Options().UseDTReminder = false;
    TTodo task;
    auto dialog = Open(task);
    EXPECT_EQ(dialog->height(), TEditTodoDialog::DesignedHeight - 160);

    // With reminders on, the reminder page needs part of that height. The dialog is still shorter
    // than designed, but the given-reminder label's bottom must fit inside the tsReminder page.
    Options().UseDTReminder = true;
    auto withReminder = Open(task);
    EXPECT_LT(withReminder->height(), TEditTodoDialog::DesignedHeight) << "it still sheds what it can";
    auto& pages = Find<QTabWidget>(*withReminder, "PageControl");
    pages.setCurrentIndex(TEditTodoDialog::ReminderPage);
    const QWidget& given = Find<QWidget>(*withReminder, "lblReminderGiven");
    EXPECT_LE(given.geometry().bottom(), Find<QWidget>(*withReminder, "tsReminder").height());
}

TEST_F(EditTodoLayout, WithoutDueDatesATemplatesReminderDaysTakeNoEdits)
{
    TTodo task;
    task.SetIsTemplate(true);
    task.TemplateShowFactor = 6;
    task.TemplateReminderFactor = 2;

    // Without due dates the spin box is still shown and keeps the stored value 2, yet it takes no
    // input. Switching due dates back on enables it for the same task.
    Options().UseDTDue = false;
    auto dialog = Open(task);
    Find<QTabWidget>(*dialog, "PageControl").setCurrentIndex(TEditTodoDialog::ReminderPage);
    auto& days = Find<QSpinBox>(*dialog, "txtTemplateReminder");
    EXPECT_TRUE(days.isVisible());
    EXPECT_FALSE(days.isEnabled()) << "the days would not be saved";
    EXPECT_EQ(days.value(), 2);

    Options().UseDTDue = true;
    auto withDue = Open(task);
    EXPECT_TRUE(Find<QSpinBox>(*withDue, "txtTemplateReminder").isEnabled());
}

TEST_F(EditTodoLayout, AStoredTitleSizeOffTheStepsIsReadAsTheNearestStep)
{
    // stored is the HeaderFieldSize option, shown the point size the title gets, and afterUp the
    // size after one step Up.
    struct Case {
        int stored;
        int shown;
        int afterUp;
    };
    // The sizes seen here are 8, 10, 12, 14, 18 and 24. A value halfway between two, such as 9,
    // 11, 16 or 21, goes to the smaller one; anything below 8 (0, -5) becomes 8; 30 becomes 24;
    // and Up from 24 stays at 24.
    const Case cases[] = {{9, 8, 10}, {11, 10, 12}, {16, 14, 18}, {17, 18, 24}, {30, 24, 24},
                          {0, 8, 10}, {-5, 8, 10},  {12, 12, 14}, {21, 18, 24}};
    for (const Case& c : cases) {
        Options().HeaderFieldSize = c.stored;
        TTodo task;
        task.Title = QStringLiteral("Title");
        auto dialog = Open(task);
        auto& title = Find<QLineEdit>(*dialog, "txtHeader");
        EXPECT_EQ(title.font().pointSize(), c.shown) << c.stored;
        StepTitleFont(*dialog, "Up");
        EXPECT_EQ(title.font().pointSize(), c.afterUp) << c.stored;
    }
}

} // namespace
