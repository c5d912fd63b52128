#include "dialogs/EditTodoDialog.h"

#include "data/AppOptions.h"
#include "data/TodoAppHandler.h"
#include "data/TodoHandler.h"
#include "data/TodoText.h"
#include "dialogs/EditTodoWidgets.h"
#include "dialogs/LookupCombo.h"
#include "library/ui/CommonModule.h"
#include "library/ui/WidgetHelpers.h"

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
#include <QToolButton>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Room kept below the lowest control of a page.
constexpr int PageBottomMargin = 8;

QIcon TreeImageIcon(int index)
{
    const TCommonModule* const module = TCommonModule::Instance();
    return module ? module->VTreeImages.Icon(index) : QIcon();
}

void SetLabelText(QLabel& label, const QString& text)
{
    label.setText(text);
    label.adjustSize();
}

void MoveBy(std::initializer_list<QWidget*> controls, int dx, int dy)
{
    for (QWidget* control : controls)
        control->move(control->x() + dx, control->y() + dy);
}

void SetVisible(std::initializer_list<QWidget*> controls, bool visible)
{
    for (QWidget* control : controls)
        control->setVisible(visible);
}

void Disable(std::initializer_list<QWidget*> controls)
{
    for (QWidget* control : controls)
        control->setEnabled(false);
}

QString InformationCaption(const TTodo& todo)
{
    if (todo.ID == 0)
        return QStringLiteral(" Information ");
    return QStringLiteral(" Information #") + QString::number(todo.ID) + QLatin1Char(' ');
}

QString RecurringText(const TTodo& todo)
{
    if (todo.GetIsTemplate()) {
        if (!todo.TemplateLastDueDateCreated.isSet())
            return QString();
        return QStringLiteral("Last item created for due date ") + DateToText(todo.TemplateLastDueDateCreated);
    }
    if (todo.GetFromTemplate())
        return QStringLiteral("Created for due date ") + DateToText(todo.TemplateLastDueDateCreated);
    return QStringLiteral("-");
}

QString ReminderGivenText(const TTodo& todo)
{
    if (!todo.GetReminderGiven())
        return QString();
    if (todo.GetReminderAccepted())
        return QStringLiteral("Reminder has been given and accepted at ") + DateTimeToText(todo.Reminder);
    return QStringLiteral("Reminder has been given at ") + DateTimeToText(todo.Reminder)
           + QStringLiteral(" but has not yet been accepted");
}

// A lookup list filled in list order, the task's item chosen ("-- unknown --"
// when its identifier is not in the list).
void FillLookup(QComboBox& combo, const TAuxHandler& handler, std::int32_t id)
{
    FillComboEx(handler, combo, handler.IndexOfID(id), TreeImageIcon);
}

} // namespace

void TEditTodoDialog::FormShow()
{
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        CloseFieldGaps();
        LoadGeneralPage();
        LoadReminderPage();
        ApplyFieldVisibility();
        ArrangeFlags();
        LoadRecurringPage();

        PageControl->setCurrentIndex(GeneralPage);
        GVcl::SafeSetFocus(txtHeader);
        CmdTestReminder->setEnabled(FEditable);
        CmdRun->setEnabled(FEditable);

        if (!FEditable)
            ShowReadOnly();
        else if (FIsNew)
            setWindowTitle(FTodo.GetIsTemplate() ? QStringLiteral("New Template") : QStringLiteral("New Task"));

        ShowTemplateReminderLine();
        ShowPages();
        ShedEmptyRows();
    }
    UpdateStatus();
}

// Without due dates the dialog sheds the rows that the switched-off fields
// leave empty on the General page, but never so much that another page
// shown loses a control at its bottom; with due dates the recurrence page
// needs the full height.
void TEditTodoDialog::ShedEmptyRows()
{
    const TTdAppOptions& options = Options();
    if (options.UseDTDue)
        return;
    int shrink = 0;
    if (!options.UseNotes)
        shrink += 60;
    if (!options.UsePercent)
        shrink += 60;
    if (!options.UseFlagged && !options.UseGreenFlag && !options.UseBlueFlag)
        shrink += 40;
    // The pages share one area; only the one in front has been given its size yet.
    const int pageHeight = PageControl->currentWidget()->height();
    for (int page = 0; page < PageControl->count(); ++page) {
        if (!PageControl->isTabVisible(page))
            continue;
        int bottom = 0;
        for (const QWidget* control : PageControl->widget(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isHidden())
                bottom = std::max(bottom, control->geometry().bottom() + 1);
        shrink = std::min(shrink, pageHeight - bottom - PageBottomMargin);
    }
    if (shrink > 0)
        setFixedHeight(height() - shrink);
}

// Switched-off fields leave no holes: the rows below the notes move up, the
// lookup columns close to the left, and the flags take the due row.
void TEditTodoDialog::CloseFieldGaps()
{
    const TTdAppOptions& options = Options();
    if (!options.UseNotes) {
        const int up = lblCategory->y() - lblNotes->y();
        MoveBy({lblStatus, lblPriority, lblType, lblCategory, lblResource, cmbStatus, cmbPriority, cmbType,
                cmbCategory, cmbResource, chkUseDueDate, lblDateDue, lblTimeDue, lblPercent, txtDueDate, txtDueTime,
                cmbPercent, chkRedFlag, chkGreenFlag, chkBlueFlag, imgRedFlag, imgGreenFlag, imgBlueFlag},
               0, -up);
    }
    if (!options.UseDTDue && !options.UsePercent) {
        for (QWidget* flag : std::initializer_list<QWidget*>{chkRedFlag, chkGreenFlag, chkBlueFlag, imgRedFlag,
                                                              imgGreenFlag, imgBlueFlag})
            flag->move(flag->x(), lblDateDue->y());
    }

    const int column = lblPriority->x() - lblStatus->x();
    if (!options.UseCategory)
        MoveBy({lblResource, cmbResource}, -column, 0);
    if (!options.UseType)
        MoveBy({lblCategory, cmbCategory, lblResource, cmbResource}, -column, 0);
    if (!options.UsePriority)
        MoveBy({lblType, cmbType, lblCategory, cmbCategory, lblResource, cmbResource}, -column, 0);
    if (!options.UseDTDue) {
        lblPercent->move(cmbStatus->x(), lblPercent->y());
        cmbPercent->move(cmbStatus->x(), cmbPercent->y());
    }
}

void TEditTodoDialog::LoadGeneralPage()
{
    pnlInfo->setTitle(InformationCaption(FTodo));
    SetLabelText(*lblTheCreated, DateTimeToText(FTodo.Created));
    SetLabelText(*lblTheRecurring, RecurringText(FTodo));

    txtHeader->setText(FTodo.Title);
    meNotes->SetText(FTodo.Notes);
    meNotes->SetMaxLength(TodoTextLength::Notes);
    FLoadedNotes = meNotes->toPlainText();
    FNotesStartTyped = false;

    FillLookup(*cmbCategory, *FAppHandler.Categories, FTodo.CatID);
    FillLookup(*cmbResource, *FAppHandler.Resources, FTodo.ResID);
    FillLookup(*cmbType, *FAppHandler.Types, FTodo.TypID);
    FillLookup(*cmbPriority, *FAppHandler.Priorities, FTodo.PriorityID);
    FillLookup(*cmbStatus, *FAppHandler.Status, FTodo.StatusID);

    // A percentage off the 5 % steps leaves the list without a choice.
    cmbPercent->setCurrentIndex(cmbPercent->findText(QString::number(FTodo.Percent)));

    chkRedFlag->setChecked(FTodo.RedFlag);
    chkGreenFlag->setChecked(FTodo.GreenFlag);
    chkBlueFlag->setChecked(FTodo.BlueFlag);

    FCompleted = FTodo.Completed;
    SetLabelText(*lblTheChanged, DateTimeToText(FTodo.Changed));
    UpdateCompletedLabel();

    chkUseDueDate->setChecked(HasDueDate());
    ShowDue();
}

void TEditTodoDialog::LoadReminderPage()
{
    SetLabelText(*lblReminderGiven, ReminderGivenText(FTodo));
    chkUseReminder->setChecked(FTodo.GetReminderActivated());
    FReminderWanted = chkUseReminder->isChecked();
    txtReminderDate->SetValue(FTodo.Reminder);
    txtReminderTime->setTime(FTodo.Reminder.time());
    chkReminderBeep->setChecked(TTodo::ReminderHasBeep(FTodo.ReminderType));
    chkReminderSound->setChecked(TTodo::ReminderHasSound(FTodo.ReminderType));
    chkReminderSpeech->setChecked(TTodo::ReminderHasSpeech(FTodo.ReminderType));
    txtReminderPath->setText(FTodo.ReminderSoundPath);
    txtAssociation->setText(FTodo.Association);
}

void TEditTodoDialog::ApplyFieldVisibility()
{
    const TTdAppOptions& options = Options();
    SetVisible({lblNotes, meNotes}, options.UseNotes);
    SetVisible({lblType, cmbType}, options.UseType);
    SetVisible({lblCategory, cmbCategory}, options.UseCategory);
    SetVisible({lblPriority, cmbPriority}, options.UsePriority);
    SetVisible({lblResource, cmbResource}, options.UseResource);
    SetVisible({chkUseDueDate, lblDateDue, txtDueDate}, options.UseDTDue);
    SetVisible({lblTimeDue, txtDueTime}, options.UseDTDue && options.UseDTDueTime);
    SetVisible({lblPercent, cmbPercent}, options.UsePercent);
    chkRedFlag->setVisible(options.UseFlagged);
    chkGreenFlag->setVisible(options.UseGreenFlag);
    chkBlueFlag->setVisible(options.UseBlueFlag);
}

// The flags in use take the flag columns from the left, red, green, blue,
// each with its picture beside it.
void TEditTodoDialog::ArrangeFlags()
{
    struct TFlag {
        QCheckBox* box;
        QLabel* image;
        int picture;
    };
    const TFlag flags[] = {{chkRedFlag, imgRedFlag, TreeImage::RedFlag},
                           {chkGreenFlag, imgGreenFlag, TreeImage::GreenFlag},
                           {chkBlueFlag, imgBlueFlag, TreeImage::BlueFlag}};
    int columns[3];
    int imageDistances[3];
    for (int i = 0; i < 3; ++i) {
        columns[i] = flags[i].box->x();
        imageDistances[i] = flags[i].image->x() - flags[i].box->x();
    }

    const TTdAppOptions& options = Options();
    const bool inUse[3] = {options.UseFlagged, options.UseGreenFlag, options.UseBlueFlag};
    int column = 0;
    for (int i = 0; i < 3; ++i) {
        const TFlag& flag = flags[i];
        if (!inUse[i]) {
            flag.image->clear();
            continue;
        }
        flag.image->setPixmap(TreeImageIcon(flag.picture).pixmap(16, 16));
        flag.box->move(columns[column], flag.box->y());
        flag.image->move(columns[column] + imageDistances[i], flag.image->y());
        ++column;
    }
}

// Loaded only while due dates are in use. Otherwise OK reads none of the
// page, so it stays in its designed state and takes no edits that would be lost.
void TEditTodoDialog::LoadRecurringPage()
{
    if (!Options().UseDTDue) {
        Disable({gbSettings, rgDeadline});
        return;
    }
    SetRecurKind(FTodo.TemplateDueMode);
    txtRecurFirstDate->SetValue(FTodo.TemplateFirstDate);
    txtRecurLastDate->SetValue(FTodo.TemplateLastDate);
    txtShowFreq->setValue(FTodo.TemplateShowFactor);
    chkOnlyOne->setChecked(FTodo.GetSingleInstance());

    QSpinBox* const factors[3] = {txtDayFreq, txtWeekFreq, txtMonthFreq};
    for (QSpinBox* factor : factors)
        factor->setValue(1);
    if (FTodo.TemplateDueMode >= 0 && FTodo.TemplateDueMode < 3)
        factors[FTodo.TemplateDueMode]->setValue(FTodo.TemplateDueFactor);

    if (FTodo.TemplateDueMode == 1) {
        for (int day = 0; day < 7; ++day)
            chkWeekdays[day]->setChecked((FTodo.TemplateDueFlags & (1 << day)) != 0);
    } else if (FTodo.TemplateDueMode == 2) {
        for (int day = 0; day < 31; ++day)
            chkDays[day]->setChecked((FTodo.TemplateDueFlags & (1 << day)) != 0);
    }
}

void TEditTodoDialog::ShowReadOnly()
{
    setWindowTitle(QStringLiteral("View Task"));
    CmdOK->setText(QStringLiteral("&Close"));
    CmdCancel->hide();
    CmdHelp->move(CmdCancel->x(), CmdHelp->y());

    Disable({lblHeader, txtHeader, lblNotes, lblStatus, cmbStatus, lblPriority, cmbPriority, lblType, cmbType,
             lblCategory, cmbCategory, lblResource, cmbResource, chkUseDueDate, lblDateDue, txtDueDate, lblTimeDue,
             txtDueTime, lblPercent, cmbPercent, chkRedFlag, chkGreenFlag, chkBlueFlag});
    // Long notes can still be scrolled and copied.
    meNotes->setReadOnly(true);

    const TTdAppOptions& options = Options();
    if (options.UseDTReminder || FTodo.GetIsTemplate())
        Disable({chkUseReminder, gbReminderType, chkReminderBeep, chkReminderSound, chkReminderSpeech,
                 lblReminderDate, txtReminderDate, lblReminderTime, txtReminderTime, lblReminderPath,
                 txtReminderPath, CmdPlay, CmdSelReminderPath, txtTemplateReminder});
    if (options.UseAssociation)
        Disable({lblAssociation, txtAssociation, CmdSelAssociation, CmdSelectFolder});
    if (options.UseDTDue) {
        Disable({rgDeadline, rbEveryXDays, rbEveryXWeeks, rbEveryXMonths, lblRecurFirstDate, txtRecurFirstDate,
                 lblRecurLastDate, txtRecurLastDate, txtShowFreq, lblShowFreq1, lblShowFreq2, chkOnlyOne});
        EnableDayControls(false);
        EnableWeekControls(false);
        EnableMonthControls(false);
    }
}

// A template's reminder is a number of days before each instance's due
// date, shown on one line in place of the reminder date and time.
void TEditTodoDialog::ShowTemplateReminderLine()
{
    if (!FTodo.GetIsTemplate() || !Options().UseDTReminder) {
        txtTemplateReminder->hide();
        return;
    }
    SetVisible({lblReminderDate, lblReminderTime, txtReminderDate, txtReminderTime}, false);
    lblTemplate1->move(24, lblTemplate1->y());
    txtTemplateReminder->move(104, txtTemplateReminder->y());
    lblTemplate2->move(160, lblTemplate2->y());
    txtTemplateReminder->setMaximum(std::clamp(FTodo.TemplateShowFactor, 0, txtShowFreq->maximum()));
    txtTemplateReminder->setValue(FTodo.TemplateReminderFactor);
    SetVisible({lblTemplate1, txtTemplateReminder, lblTemplate2}, true);
    // Saved only with the rest of the rule, which needs due dates; like the
    // recurrence page it then takes no edits that would be lost.
    if (!Options().UseDTDue)
        Disable({lblTemplate1, txtTemplateReminder, lblTemplate2});
}

void TEditTodoDialog::ShowPages()
{
    const TTdAppOptions& options = Options();
    const std::pair<TPage, bool> pages[] = {{LinkPage, options.UseAssociation},
                                            {RecurringPage, FTodo.GetIsTemplate()},
                                            {ReminderPage, options.UseDTReminder}};
    // The page keys (Ctrl+Tab, Ctrl+Shift+Tab, the arrows on the tabs) step
    // over disabled pages but not over hidden ones: a page that does not
    // apply is both.
    for (const auto& [page, shown] : pages) {
        PageControl->setTabVisible(page, shown);
        PageControl->setTabEnabled(page, shown);
    }
}
