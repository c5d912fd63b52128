#include "dialogs/EditTodoDialog.h"

#include "data/Alerts.h"
#include "data/AppOptions.h"
#include "data/TodoAppHandler.h"
#include "data/TodoText.h"
#include "dialogs/EditTodoPlatform.h"
#include "dialogs/EditTodoText.h"
#include "dialogs/EditTodoWidgets.h"
#include "library/core/Clock.h"
#include "library/ui/HelpContext.h"
#include "library/ui/ShellOpen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int HundredPercentPosition = 20;

bool IsCompletedStatus(std::int32_t status)
{
    return status == TodoStatus::Cancelled || status == TodoStatus::OK;
}

void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled)
{
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

} // namespace

std::int32_t TEditTodoDialog::SelectedID(const TAuxHandler& handler, const QComboBox& combo, std::int32_t fallback)
{
    const int position = combo.currentIndex();
    return position >= 0 && position < handler.Count() ? handler.GetIDByIndex(position) : fallback;
}

std::int32_t TEditTodoDialog::SelectedStatus() const
{
    return SelectedID(*FAppHandler.Status, *cmbStatus, FTodo.StatusID);
}

void TEditTodoDialog::SelectStatus(std::int32_t id)
{
    cmbStatus->setCurrentIndex(FAppHandler.Status->IndexOfID(id));
}

void TEditTodoDialog::ChangeDone()
{
    if (!FUpdating)
        UpdateStatus();
}

void TEditTodoDialog::UpdateStatus()
{
    if (!FEditable || FUpdating)
        return;
    const TTdAppOptions& options = Options();
    const std::int32_t status = SelectedStatus();
    const bool isTemplate = FTodo.GetIsTemplate();

    // Set once, to its final state: a control switched off and on again in
    // one pass loses the keyboard focus to the next one.
    SetEnabled({lblPercent, cmbPercent},
               options.UseDTDue || status == TodoStatus::Created || status == TodoStatus::Open);

    // A template's reminder is a number of days, so its page has no rules.
    if (options.UseDTReminder && !isTemplate) {
        const bool beep = chkReminderBeep->isChecked();
        const bool sound = chkReminderSound->isChecked();
        const bool speech = chkReminderSpeech->isChecked();
        const bool anyType = beep || sound || speech;
        const bool use = chkUseReminder->isChecked();
        const bool wanted = FReminderWanted;
        const bool soundOnly = sound && !beep && !speech;
        const bool hasPath = !txtReminderPath->text().isEmpty();

        CmdTestReminder->setEnabled(use && anyType);
        // A reminder cannot stay on without something to play.
        if (use && (!anyType || (soundOnly && !hasPath))) {
            const QScopedValueRollback<bool> updating(FUpdating, true);
            chkUseReminder->setChecked(false);
        }
        // The box as the user last clicked it decides, so that a refused
        // reminder still offers what would let it stay on, also while the
        // sound file's name is being typed.
        SetEnabled({chkReminderBeep, chkReminderSound, chkReminderSpeech}, wanted);
        SetEnabled({lblReminderPath, txtReminderPath, CmdSelReminderPath}, wanted && sound);
        CmdPlay->setEnabled(wanted && hasPath);
        SetEnabled({lblReminderDate, txtReminderDate, lblReminderTime, txtReminderTime}, wanted);
    }

    CmdRun->setEnabled(options.UseAssociation && !txtAssociation->text().isEmpty());
    // A task without a title cannot be saved.
    CmdOK->setEnabled(!txtHeader->text().isEmpty());

    if (!options.UseDTDue)
        return;
    const std::initializer_list<QWidget*> recurrence = {
        rgDeadline,        rbEveryXDays,     rbEveryXWeeks, rbEveryXMonths, lblRecurFirstDate, txtRecurFirstDate,
        lblRecurLastDate,  txtRecurLastDate, txtShowFreq,   lblShowFreq1,   lblShowFreq2,      chkOnlyOne};
    if (isTemplate) {
        // A template's due dates come from its rule.
        SetEnabled({chkUseDueDate, lblDateDue, txtDueDate, lblTimeDue, txtDueTime}, false);
        SetEnabled(recurrence, true);
        if (rbEveryXDays->isChecked() || rbEveryXWeeks->isChecked() || rbEveryXMonths->isChecked()) {
            EnableDayControls(rbEveryXDays->isChecked());
            EnableWeekControls(rbEveryXWeeks->isChecked());
            EnableMonthControls(rbEveryXMonths->isChecked());
        }
    } else {
        chkUseDueDate->setEnabled(true);
        SetEnabled({lblDateDue, txtDueDate, lblTimeDue, txtDueTime}, chkUseDueDate->isChecked());
        SetEnabled(recurrence, false);
        EnableDayControls(false);
        EnableWeekControls(false);
        EnableMonthControls(false);
    }
}

void TEditTodoDialog::chkUseReminderClick()
{
    FReminderWanted = chkUseReminder->isChecked();
    ChangeDone();
}

// Ticking a type answers a refused reminder: the box shows again whether the
// reminder is on.
void TEditTodoDialog::ReminderTypeClick()
{
    FReminderWanted = chkUseReminder->isChecked();
    ChangeDone();
}

void TEditTodoDialog::EnableDayControls(bool Enabled)
{
    SetEnabled({txtDayFreq, lblDayFreq1, lblDayFreq2}, Enabled);
}

void TEditTodoDialog::EnableWeekControls(bool Enabled)
{
    SetEnabled({txtWeekFreq, lblWeekFreq1, lblWeekFreq2}, Enabled);
    for (QCheckBox* box : chkWeekdays)
        box->setEnabled(Enabled);
}

void TEditTodoDialog::EnableMonthControls(bool Enabled)
{
    SetEnabled({txtMonthFreq, lblMonthFreq1, lblMonthFreq2}, Enabled);
    for (QCheckBox* box : chkDays)
        box->setEnabled(Enabled);
}

void TEditTodoDialog::SetRecurKind(int Kind)
{
    const auto clear = [](const auto& boxes) {
        for (QCheckBox* box : boxes)
            box->setChecked(false);
    };
    switch (Kind) {
    case 0:
        rbEveryXDays->setChecked(true);
        clear(chkWeekdays);
        clear(chkDays);
        break;
    case 1:
        rbEveryXWeeks->setChecked(true);
        clear(chkDays);
        break;
    case 2:
        rbEveryXMonths->setChecked(true);
        clear(chkWeekdays);
        break;
    default:
        break;
    }
}

void TEditTodoDialog::UpdateCompletedLabel()
{
    lblTheCompleted->setText(IsCompletedStatus(SelectedStatus()) ? DateTimeToText(FCompleted) : QStringLiteral("-"));
    lblTheCompleted->adjustSize();
}

void TEditTodoDialog::cmbStatusChange()
{
    if (FUpdating)
        return;
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        if (IsCompletedStatus(SelectedStatus())) {
            cmbPercent->setCurrentIndex(HundredPercentPosition);
            FCompleted = Clock::Now();
        } else {
            cmbPercent->setCurrentIndex(0);
        }
    }
    UpdateCompletedLabel();
    UpdateStatus();
}

// Work begun opens a created task, and all of it done completes the task; a
// lower percentage never reopens a completed one.
void TEditTodoDialog::cmbPercentChange()
{
    if (FUpdating)
        return;
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        const int position = cmbPercent->currentIndex();
        if (position > 0 && SelectedStatus() == TodoStatus::Created)
            SelectStatus(TodoStatus::Open);
        if (position == HundredPercentPosition && SelectedStatus() != TodoStatus::OK) {
            SelectStatus(TodoStatus::OK);
            FCompleted = Clock::Now();
        }
    }
    UpdateCompletedLabel();
    UpdateStatus();
}

// The due moment stays in the pickers until OK, so Cancel leaves the task's
// due date as it was.
void TEditTodoDialog::chkUseDueDateClick()
{
    if (FUpdating)
        return;
    if (chkUseDueDate->isChecked()) {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        ShowDue();
    }
    UpdateStatus();
}

// Any day counts as a due date, midnight included; the time alone does not.
bool TEditTodoDialog::HasDueDate() const
{
    return FTodo.Due.datePart().isSet();
}

// The task's own due moment, so that clearing the box and ticking it again
// gives it back; a proposal only for a task that has none.
void TEditTodoDialog::ShowDue()
{
    if (!HasDueDate()) {
        ShowProposedDue();
        return;
    }
    txtDueDate->SetValue(FTodo.Due);
    txtDueTime->setTime(FTodo.Due.time());
}

// The default due moment for a task that gets a due date now: the default
// number of days ahead, at the default hour.
void TEditTodoDialog::ShowProposedDue()
{
    const TTdAppOptions& options = Options();
    const TDateTime ahead = Clock::Now() + options.DefaultDueDateDelta;
    const QTime now = ahead.time();
    const QTime proposed(std::clamp(options.DefaultDueHour, 0, 23), 0, now.second(), now.msec());
    txtDueDate->SetValue(TDateTime::fromDateTime(ahead.date(), proposed));
    txtDueTime->setTime(proposed);
}

// A template's reminder days never exceed its show days.
void TEditTodoDialog::txtShowFreqChange()
{
    if (FUpdating)
        return;
    const int showDays = txtShowFreq->value();
    if (txtTemplateReminder->value() > showDays)
        txtTemplateReminder->setValue(showDays);
    txtTemplateReminder->setMaximum(showDays);
}

int TEditTodoDialog::NearestTitleFontSize(int size)
{
    // On a tie the smaller step wins.
    return *std::min_element(TitleFontSizes.begin(), TitleFontSizes.end(),
                             [size](int a, int b) { return std::abs(a - size) < std::abs(b - size); });
}

void TEditTodoDialog::btnUpDownClick()
{
    const int size = txtHeader->font().pointSize();
    const auto* const step = std::find(TitleFontSizes.begin(), TitleFontSizes.end(), size);
    if (step != TitleFontSizes.end()) {
        const bool down = btnUpDown->Position() < FUpDownPosition;
        if (down && step != TitleFontSizes.begin())
            SetTitleFontSize(*(step - 1));
        else if (!down && step + 1 != TitleFontSizes.end())
            SetTitleFontSize(*(step + 1));
    }
    FUpDownPosition = btnUpDown->Position();
}

void TEditTodoDialog::txtHeaderExit()
{
    if (!Options().AlwaysCapitalizeFirst)
        return;
    const QString capitalized = CapitalizeFirst(txtHeader->text());
    if (capitalized != txtHeader->text())
        txtHeader->setText(capitalized);
}

void TEditTodoDialog::meNotesExit()
{
    if (!Options().AlwaysCapitalizeFirst || meNotes->isReadOnly() || !FNotesStartTyped)
        return;
    const QString text = meNotes->toPlainText();
    const QString capitalized = CapitalizeFirst(text);
    if (capitalized != text) {
        // Through a cursor, so the change can be undone like typing.
        QTextCursor cursor(meNotes->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(capitalized);
    }
    FNotesStartTyped = false;
}

void TEditTodoDialog::meNotesContentsChange(int position, int /*removed*/, int added)
{
    if (position == 0 && added > 0)
        FNotesStartTyped = true;
}

void TEditTodoDialog::PickFileInto(QLineEdit& edit)
{
    PutNameInto(edit, EditTodoPlatform::ChooseFile(this, edit.text(), QStringLiteral("All files (*)")));
}

void TEditTodoDialog::PutNameInto(QLineEdit& edit, const QString& name)
{
    if (name.isEmpty())
        return;
    // The edit would cut a longer name to a path that leads nowhere.
    if (name.size() > edit.maxLength()) {
        EditTodoPlatform::ShowMessage(
            this, QApplication::applicationDisplayName(),
            QStringLiteral("The name \"%1\" is longer than %2 characters and cannot be stored.")
                .arg(name)
                .arg(edit.maxLength()));
        return;
    }
    edit.setText(name);
}

void TEditTodoDialog::CmdSelReminderPathClick()
{
    PickFileInto(*txtReminderPath);
}

void TEditTodoDialog::CmdPlayClick()
{
    ShellOpen(txtReminderPath->text());
}

void TEditTodoDialog::CmdTestReminderClick()
{
    const TReminderType type = TTodo::ReminderTypeFromFlags(
        chkReminderBeep->isChecked(), chkReminderSound->isChecked(), chkReminderSpeech->isChecked());
    const QString text = txtHeader->text();
    const QString soundFile = txtReminderPath->text();
    EditTodoPlatform::WithAlertOutput(
        [&](IAlertOutput& output) { PlayAlert(type, text, soundFile, output); });
}

void TEditTodoDialog::CmdSelAssociationClick()
{
    PickFileInto(*txtAssociation);
}

void TEditTodoDialog::CmdSelectFolderClick()
{
    QString folder = EditTodoPlatform::ChooseFolder(this);
    // A folder link ends in a separator, so it reads as a folder and not a file.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    PutNameInto(*txtAssociation, folder);
}

void TEditTodoDialog::CmdRunClick()
{
    ShellOpen(txtAssociation->text());
}

void TEditTodoDialog::CmdHelpClick()
{
    ShowHelpContext(PageHelpContexts[PageControl->currentIndex()]);
}
