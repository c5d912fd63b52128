#include "dialogs/EditTodoDialog.h"

#include "data/AppOptions.h"
#include "data/TodoAppHandler.h"
#include "dialogs/EditTodoPlatform.h"
#include "dialogs/EditTodoText.h"
#include "dialogs/EditTodoWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace {

// A picked date joined with a picked time of day, to the minute.
TDateTime JoinToMinute(const QDate& date, const QTime& time)
{
    return TDateTime::fromDateTime(date, QTime(time.hour(), time.minute()));
}

} // namespace

void TEditTodoDialog::CmdOKClick()
{
    StoreTitleFontSize();
    // A task shown read-only goes back as it came: nothing to store.
    if (!FEditable) {
        QDialog::reject();
        return;
    }
    // Checked before anything is written, so a refused rule leaves the task
    // as it was should the user cancel now.
    if (Options().UseDTDue && FTodo.GetIsTemplate()) {
        const QString error = RecurrenceError();
        if (!error.isEmpty()) {
            EditTodoPlatform::ShowMessage(this, QApplication::applicationDisplayName(), error);
            return;
        }
    }
    SaveInto(FTodo);
    accept();
}

void TEditTodoDialog::reject()
{
    if (!FEditable)
        StoreTitleFontSize();
    QDialog::reject();
}

// The size chosen becomes the default for the next task opened.
void TEditTodoDialog::StoreTitleFontSize()
{
    Options().HeaderFieldSize = txtHeader->font().pointSize();
}

std::optional<std::int32_t> TEditTodoDialog::CheckedRecurKind() const
{
    if (rbEveryXDays->isChecked())
        return 0;
    if (rbEveryXWeeks->isChecked())
        return 1;
    if (rbEveryXMonths->isChecked())
        return 2;
    return std::nullopt;
}

std::int32_t TEditTodoDialog::WeekdayMask() const
{
    std::int32_t mask = 0;
    for (int day = 0; day < 7; ++day)
        if (chkWeekdays[day]->isChecked())
            mask |= 1 << day;
    return mask;
}

std::int32_t TEditTodoDialog::DayMask() const
{
    std::int32_t mask = 0;
    for (int day = 0; day < 31; ++day)
        if (chkDays[day]->isChecked())
            mask |= 1 << day;
    return mask;
}

QString TEditTodoDialog::RecurrenceError() const
{
    // Days are compared; the times of day do not count.
    if (txtRecurLastDate->date() < txtRecurFirstDate->date())
        return QStringLiteral("Last valid date cannot be earlier than the first date");
    const std::int32_t kind = CheckedRecurKind().value_or(FTodo.TemplateDueMode);
    if (kind == 1 && WeekdayMask() == 0)
        return QStringLiteral("You must select one or more weekdays");
    if (kind == 2 && DayMask() == 0)
        return QStringLiteral("You must select one or more days");
    return QString();
}

void TEditTodoDialog::SaveInto(TTodo& todo) const
{
    const TTdAppOptions& options = Options();

    todo.Title = options.AlwaysCapitalizeFirst ? CapitalizeFirst(txtHeader->text()) : txtHeader->text();
    const QString notes = meNotes->toPlainText();
    if (notes != FLoadedNotes)
        todo.Notes = notes;

    todo.CatID = SelectedID(*FAppHandler.Categories, *cmbCategory, todo.CatID);
    todo.ResID = SelectedID(*FAppHandler.Resources, *cmbResource, todo.ResID);
    todo.TypID = SelectedID(*FAppHandler.Types, *cmbType, todo.TypID);
    todo.PriorityID = SelectedID(*FAppHandler.Priorities, *cmbPriority, todo.PriorityID);
    // Read before a completed status switches the reminder off.
    const bool reminderWasOn = todo.GetReminderActivated();
    // A change of status brings its completion time, percentage and reminder
    // switch; the steps below then set those from the dialog.
    todo.SetStatus(SelectedStatus());
    // A stored percentage off the 5 % steps that the user left alone stays.
    if (cmbPercent->currentIndex() >= 0)
        todo.Percent = static_cast<std::uint8_t>(cmbPercent->currentText().toInt());

    todo.RedFlag = chkRedFlag->isChecked();
    todo.GreenFlag = chkGreenFlag->isChecked();
    todo.BlueFlag = chkBlueFlag->isChecked();
    todo.Due = chkUseDueDate->isChecked() ? JoinToMinute(txtDueDate->date(), txtDueTime->time()) : TDateTime();

    if (options.UseDTReminder)
        SaveReminder(todo, reminderWasOn);
    if (todo.IsCompleted())
        todo.Completed = FCompleted;
    if (options.UseAssociation)
        todo.Association = txtAssociation->text();

    if (!options.UseDTDue)
        return;
    todo.TemplateDueMode = CheckedRecurKind().value_or(todo.TemplateDueMode);
    todo.TemplateFirstDate = txtRecurFirstDate->Value();
    todo.TemplateLastDate = txtRecurLastDate->Value();
    todo.TemplateShowFactor = txtShowFreq->value();
    todo.SetSingleInstance(chkOnlyOne->isChecked());
    switch (todo.TemplateDueMode) {
    case 0:
        todo.TemplateDueFactor = txtDayFreq->value();
        todo.TemplateDueFlags = 0;
        break;
    case 1:
        todo.TemplateDueFactor = txtWeekFreq->value();
        todo.TemplateDueFlags = WeekdayMask();
        break;
    case 2:
        todo.TemplateDueFactor = txtMonthFreq->value();
        todo.TemplateDueFlags = DayMask();
        break;
    default:
        todo.TemplateDueFlags = 0;
        break;
    }
    // Without reminders the field was never loaded, and the stored days stay.
    if (todo.GetIsTemplate() && options.UseDTReminder)
        todo.TemplateReminderFactor = txtTemplateReminder->value();
}

// A reminder switched on, or moved to another minute, is new: neither given
// nor accepted. Otherwise it keeps its moment to the second and what became
// of it, so that OK on a snoozed task neither loses the snooze nor shows the
// reminder as never given.
void TEditTodoDialog::SaveReminder(TTodo& todo, bool wasOn) const
{
    const TDateTime shown = JoinToMinute(txtReminderDate->date(), txtReminderTime->time());
    const bool moved = shown != JoinToMinute(todo.Reminder.date(), todo.Reminder.time());
    if (moved)
        todo.Reminder = shown;
    // The type is kept also while the reminder is off.
    todo.ReminderType = TTodo::ReminderTypeFromFlags(chkReminderBeep->isChecked(), chkReminderSound->isChecked(),
                                                     chkReminderSpeech->isChecked());
    const bool on = chkUseReminder->isChecked() && todo.ReminderType != 0;
    const bool given = todo.GetReminderGiven();
    const bool accepted = todo.GetReminderAccepted();
    // Switching on clears both.
    todo.SetReminderActivated(on);
    if (on && wasOn && !moved) {
        todo.SetReminderGiven(given);
        todo.SetReminderAccepted(accepted);
    }
    todo.ReminderSoundPath = txtReminderPath->text();
}
