/*
 * Builds and runs the filter editor: check-list groups for category, priority, status, type and
 * resource, four date ranges, and flag and notes modes. Each box starts at a fixed pixel place,
 * and LayoutGroups then packs the boxes according to which fields the options switch on. The
 * constructor reads the date spans of the current tasks, to show where a bound is unset. On first
 * show, LoadControls fills the controls from the options and records what each group and range
 * held, and UpdateStatus then enables the controls. GetOptions copies the options and overwrites
 * only what the user changed or the controls can express.
 */
#include "dialogs/FilterDialog.h"

#include "data/AuxHandler.h"
#include "data/TodoAppHandler.h"
#include "data/TodoHandler.h"
#include "dialogs/EditTodoWidgets.h"
#include "library/ui/DateTimeFieldWidth.h"
#include "library/ui/DialogKeys.h"
#include "library/ui/HelpContext.h"
#include "library/ui/ListBoxHelpers.h"
#include "library/ui/WaitCursor.h"
#include "library/ui/WidgetHelpers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>

namespace {

// Designed places of the boxes, in client pixels. The layout starts from
// these and closes the gaps that switched-off fields leave.
constexpr QSize LookupBoxSize(180, 194);
// One column's pitch is the gap between Categories and Priority, 186 px. LayoutGroups moves boxes
// by that step as columns drop out.
constexpr QPoint CategoriesPlace(16, 16);
constexpr QPoint PriorityPlace(202, 16);
constexpr QPoint StatusPlace(388, 16);
constexpr QPoint TypePlace(574, 16);
constexpr QPoint ResourcesPlace(16, 216);
// The width 226 is the least FitDates keeps. Whatever the box grows beyond it pushes the flag and
// notes groups right by the same amount.
constexpr QRect DateTimePlace(202, 216, 226, 194);
constexpr QSize ModeBoxSize(101, 93);
constexpr QPoint RedFlagPlace(441, 216);
constexpr QPoint NotesPlace(441, 315);
constexpr QPoint GreenFlagPlace(547, 216);
constexpr QPoint BlueFlagPlace(653, 216);

// Room kept right of the rightmost box, and around the buttons.
constexpr int RightMargin = 40;
// The dialog's height is this top plus a button height plus BottomMargin: buttons 23 high give
// 459.
constexpr int ButtonsTop = 422;
constexpr int ButtonGap = 8;
constexpr int BottomMargin = 14;
constexpr int ButtonMinimumWidth = 80;

// A stored range spans whole days: the first bound starts at midnight, and the last ends at the
// final millisecond of its day.
const QTime StartOfDay(0, 0);
const QTime EndOfDay(23, 59, 59, 999);

// Keeps each widget's y; LayoutGroups uses it to close the gap a hidden box leaves.
void MoveLeft(std::initializer_list<QWidget*> widgets, int distance)
{
    for (QWidget* const widget : widgets)
        widget->move(widget->x() - distance, widget->y());
}

// The identifiers of the ticked entries, in list order.
TCardinalDynArray TickedIDs(const QListWidget& list)
{
    // The item code is read as unsigned to match the stored identifier lists.
    TCardinalDynArray ids;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() == Qt::Checked)
            ids.push_back(GVcl::ListItemCode(list, row).toUInt());
    return ids;
}

// Ticks every entry whose item has one of the identifiers; identifiers of
// items that are gone tick nothing.
void TickIDs(QListWidget& list, const TCardinalDynArray& ids)
{
    for (int row = 0; row < list.count(); ++row)
        if (HoldsIdentifier(ids, GVcl::ListItemCode(list, row).toInt()))
            list.item(row)->setCheckState(Qt::Checked);
}

void ShowDate(QDateEdit& picker, TDateTime stored, TDateTime fallback)
{
    // An unset stored bound shows the fallback's date, so a range never set shows the span of the
    // tasks. The time of day is dropped.
    picker.setDate((stored.isSet() ? stored : fallback).date());
}

QPushButton* MakeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* const button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Each button is sized up front, at least 80 px wide, so LayoutGroups can place the buttons by
    // their widths before the dialog is shown.
    button->setMinimumWidth(ButtonMinimumWidth);
    button->resize(button->sizeHint());
    return button;
}

} // namespace

// A framed set of choices whose chosen position is a stored mode.
class TTdEditFilterDialog::TModeGroup : public QGroupBox {
public:
    // Each button's id is its position, so ItemIndex gives the stored mode number directly. The
    // group is exclusive, so at most one choice is checked.
    TModeGroup(const QString& caption, const QStringList& choices, QWidget* parent) : QGroupBox(caption, parent)
    {
        auto* const column = new QVBoxLayout(this);
        column->setContentsMargins(5, 2, 1, 4);
        column->setSpacing(0);
        for (int position = 0; position < choices.size(); ++position) {
            auto* const choice = new QRadioButton(choices[position], this);
            m_choices.addButton(choice, position);
            column->addWidget(choice);
        }
        column->addStretch();
    }

    // -1 when nothing is chosen.
    int ItemIndex() const { return m_choices.checkedId(); }

    // A position outside the choices leaves none chosen.
    void SetItemIndex(int position) { GVcl::CheckGroupButton(m_choices, position); }

    // The object names end in the id: a prefix of "rbRedFlagMode" gives "rbRedFlagMode0",
    // "rbRedFlagMode1" and "rbRedFlagMode2".
    void NameChoices(const QString& prefix)
    {
        for (QAbstractButton* const choice : m_choices.buttons())
            choice->setObjectName(prefix + QString::number(m_choices.id(choice)));
    }

private:
    QButtonGroup m_choices;
};

TTdEditFilterDialog::TTdEditFilterDialog(const TTdAppOptions& Options, TTodoAppHandler& AppHandler)
    : QDialog(nullptr), FAppHandler(AppHandler), FOptions(Options)
{
    FollowDesktopReturnKey(*this);
    setWindowTitle(QStringLiteral("Edit Filter"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The boxes keep their designed pixel sizes whatever the desktop's font,
    // so the dialog brings a compact font whose texts fit them.
    setFont(QFont(QStringLiteral("Liberation Sans"), 8));

    // The bounds of the tasks shown: the live list, or the archive while it is shown.
    const TTodoHandler& todos = *FAppHandler.FTodos;
    // Read once, here. ShowDate uses them for unset bounds, and CmdResetClick puts them back into
    // the pickers.
    FDefFirstCreated = todos.GetFirstCreatedDate();
    FDefLastCreated = todos.GetLastCreatedDate();
    FDefFirstDue = todos.GetFirstDueDate();
    FDefLastDue = todos.GetLastDueDate();
    FDefFirstCompleted = todos.GetFirstCompletedDate();
    FDefLastCompleted = todos.GetLastCompletedDate();
    FDefFirstReminder = todos.GetFirstReminderDate();
    FDefLastReminder = todos.GetLastReminderDate();

    // Choices fill All, Selected and NotSelected in that order. The groups given two choices get
    // no NotSelected button, so code reaches NotSelected only for Categories and Resources.
    Categories = MakeLookupGroup(QStringLiteral("gbCategories"), QStringLiteral("Category"),
                                 QStringLiteral("Categories"),
                                 {QStringLiteral("Any category"), QStringLiteral("Only selected categories"),
                                  QStringLiteral("Not selected categories")},
                                 QStringLiteral("lbCategories"));
    Categories.Box->move(CategoriesPlace);
    Priorities = MakeLookupGroup(QStringLiteral("gbPriority"), QStringLiteral("Priority"),
                                 QStringLiteral("Priorities"),
                                 {QStringLiteral("Any priority "), QStringLiteral("Only selected priorities")},
                                 QStringLiteral("lbPriorities"));
    Priorities.Box->move(PriorityPlace);
    Statuses = MakeLookupGroup(QStringLiteral("gbStatus"), QStringLiteral("Status"), QStringLiteral("Status"),
                               {QStringLiteral("Any status"), QStringLiteral("Only selected status")},
                               QStringLiteral("lbStatus"));
    Statuses.Box->move(StatusPlace);
    Types = MakeLookupGroup(QStringLiteral("gbType"), QStringLiteral("Type"), QStringLiteral("Types"),
                            {QStringLiteral("Any type"), QStringLiteral("Only selected types")},
                            QStringLiteral("lbTypes"));
    Types.Box->move(TypePlace);
    Resources = MakeLookupGroup(QStringLiteral("gbResources"), QStringLiteral("Resource"),
                                QStringLiteral("Resources"),
                                {QStringLiteral("Any resource"), QStringLiteral("Only selected resources"),
                                 QStringLiteral("Not selected resources")},
                                QStringLiteral("lbResources"));
    Resources.Box->move(ResourcesPlace);

    gbDateTime = new QGroupBox(QStringLiteral("Dates"), this);
    gbDateTime->setObjectName(QStringLiteral("gbDateTime"));
    gbDateTime->setGeometry(DateTimePlace);
    // The date rows must be made after this grid, because MakeDateRow takes it from the box's
    // layout.
    auto* const dates = new QGridLayout(gbDateTime);
    dates->setContentsMargins(4, 0, 4, 4);
    dates->setHorizontalSpacing(3);
    dates->setVerticalSpacing(0);
    CreatedDates = MakeDateRow(0, QStringLiteral("chkFilterCreatedDates"), QStringLiteral("txtFirstCreated"),
                               QStringLiteral("txtLastCreated"), QStringLiteral("created"));
    DueDates = MakeDateRow(1, QStringLiteral("chkFilterDueDates"), QStringLiteral("txtFirstDue"),
                           QStringLiteral("txtLastDue"), QStringLiteral("due"));
    CompletedDates = MakeDateRow(2, QStringLiteral("chkFilterCompletedDates"), QStringLiteral("txtFirstCompleted"),
                                 QStringLiteral("txtLastCompleted"), QStringLiteral("completed"));
    ReminderDates = MakeDateRow(3, QStringLiteral("chkFilterReminderDates"), QStringLiteral("txtFirstReminder"),
                                QStringLiteral("txtLastReminder"), QStringLiteral("reminder"));
    // Runs after all four rows exist, so the box's final width is known before the flag groups are
    // placed from it.
    FitDates();
    DueDates.FirstLabel->setObjectName(QStringLiteral("lblFirstDue"));
    DueDates.LastLabel->setObjectName(QStringLiteral("lblLastDue"));
    ReminderDates.FirstLabel->setObjectName(QStringLiteral("lblFirstReminder"));
    ReminderDates.LastLabel->setObjectName(QStringLiteral("lblLastReminder"));

    const QStringList flagChoices{QStringLiteral("All"), QStringLiteral("Flagged"), QStringLiteral("Not Flagged")};
    // The flag and notes groups stand right of the dates, however wide the
    // locale's dates made that box.
    const QPoint datesGrowth(gbDateTime->width() - DateTimePlace.width(), 0);
    rbRedFlagMode = MakeModeGroup(QStringLiteral("rbRedFlagMode"), QStringLiteral("Red Flag"), flagChoices);
    rbRedFlagMode->move(RedFlagPlace + datesGrowth);
    rbNotesMode = MakeModeGroup(
        QStringLiteral("rbNotesMode"), QStringLiteral("Notes"),
        {QStringLiteral("All"), QStringLiteral("With Notes"), QStringLiteral("Without Notes")});
    rbNotesMode->move(NotesPlace + datesGrowth);
    rbGreenFlagMode = MakeModeGroup(QStringLiteral("rbGreenFlagMode"), QStringLiteral("Green Flag"), flagChoices);
    rbGreenFlagMode->move(GreenFlagPlace + datesGrowth);
    rbBlueFlagMode = MakeModeGroup(QStringLiteral("rbBlueFlagMode"), QStringLiteral("Blue Flag"), flagChoices);
    rbBlueFlagMode->move(BlueFlagPlace + datesGrowth);

    CmdOK = MakeButton(QStringLiteral("OK"), QStringLiteral("CmdOK"), this);
    CmdCancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("CmdCancel"), this);
    CmdReset = MakeButton(QStringLiteral("&Clear"), QStringLiteral("CmdReset"), this);
    CmdHelp = MakeButton(QStringLiteral("&Help"), QStringLiteral("CmdHelp"), this);
    CmdOK->setDefault(true);
    // OK only closes the dialog; the caller then reads GetOptions.
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdReset, &QPushButton::clicked, this, &TTdEditFilterDialog::CmdResetClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TTdEditFilterDialog::CmdHelpClick);
    // F1, or the platform's help key, opens the same help as the button.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TTdEditFilterDialog::CmdHelpClick);

    // Placed now rather than when shown, so the dialog is centred at its final size.
    LayoutGroups();
}

TTdEditFilterDialog::TLookupGroup TTdEditFilterDialog::MakeLookupGroup(const QString& boxName, const QString& caption,
                                                                      const QString& choiceSuffix,
                                                                      const QStringList& choices,
                                                                      const QString& listName)
{
    TLookupGroup group;
    group.Box = new QGroupBox(caption, this);
    group.Box->setObjectName(boxName);
    group.Box->resize(LookupBoxSize);
    auto* const column = new QVBoxLayout(group.Box);
    column->setContentsMargins(6, 2, 6, 6);
    column->setSpacing(0);

    QRadioButton** const buttons[] = {&group.All, &group.Selected, &group.NotSelected};
    const QString prefixes[] = {QStringLiteral("rbAll"), QStringLiteral("rbSel"), QStringLiteral("rbNotSel")};
    // A choice's position picks both the member it fills and its name prefix: position 1 with the
    // suffix "Categories" is stored in Selected and named "rbSelCategories". Each toggle reaches
    // ChangeDone.
    for (int position = 0; position < choices.size(); ++position) {
        auto* const choice = new QRadioButton(choices[position], group.Box);
        choice->setObjectName(prefixes[position] + choiceSuffix);
        connect(choice, &QRadioButton::toggled, this, &TTdEditFilterDialog::ChangeDone);
        column->addWidget(choice);
        *buttons[position] = choice;
    }
    group.List = new QListWidget(group.Box);
    group.List->setObjectName(listName);
    column->addSpacing(2);
    // The list gets stretch 1, so it takes the height the radio buttons leave in the fixed box.
    column->addWidget(group.List, 1);
    return group;
}

TTdEditFilterDialog::TDateRow TTdEditFilterDialog::MakeDateRow(int row, const QString& useName,
                                                               const QString& firstName, const QString& lastName,
                                                               const QString& what)
{
    auto& grid = static_cast<QGridLayout&>(*gbDateTime->layout());
    const auto makePicker = [&](const QString& name) {
        auto* const picker = new TDatePicker(gbDateTime);
        picker->setObjectName(name);
        return picker;
    };
    TDateRow dates;
    dates.FirstLabel = new QLabel(QStringLiteral("First %1:").arg(what), gbDateTime);
    dates.LastLabel = new QLabel(QStringLiteral("Last %1:").arg(what), gbDateTime);
    dates.Use = new QCheckBox(QStringLiteral("Use"), gbDateTime);
    dates.Use->setObjectName(useName);
    connect(dates.Use, &QCheckBox::toggled, this, &TTdEditFilterDialog::ChangeDone);
    dates.First = makePicker(firstName);
    dates.Last = makePicker(lastName);
    dates.FirstLabel->setBuddy(dates.First);
    dates.LastLabel->setBuddy(dates.Last);

    // Row r takes two grid rows. Its labels sit in grid row 2r over the picker columns, and its
    // Use box and pickers sit in 2r+1. DueDates, row 1, uses grid rows 2 and 3.
    grid.addWidget(dates.FirstLabel, 2 * row, 1, Qt::AlignBottom);
    grid.addWidget(dates.LastLabel, 2 * row, 2, Qt::AlignBottom);
    grid.addWidget(dates.Use, 2 * row + 1, 0);
    grid.addWidget(dates.First, 2 * row + 1, 1);
    grid.addWidget(dates.Last, 2 * row + 1, 2);
    return dates;
}

// Each picker is as wide as the locale's longest date; the box widens when
// the pickers need more than its designed width.
void TTdEditFilterDialog::FitDates()
{
    for (const TDateRow* row : {&CreatedDates, &DueDates, &CompletedDates, &ReminderDates}) {
        DateTimeFieldWidth::Fit(*row->First);
        DateTimeFieldWidth::Fit(*row->Last);
    }
    // Only the width follows the layout; the height keeps the designed 194.
    gbDateTime->resize(std::max(DateTimePlace.width(), gbDateTime->layout()->minimumSize().width()),
                       gbDateTime->height());
}

TTdEditFilterDialog::TModeGroup* TTdEditFilterDialog::MakeModeGroup(const QString& name, const QString& caption,
                                                                    const QStringList& choices)
{
    auto* const group = new TModeGroup(caption, choices, this);
    group->setObjectName(name);
    group->NameChoices(name);
    // The designed size is a floor: a choice's caption is never cut.
    group->resize(ModeBoxSize.expandedTo(group->sizeHint()));
    return group;
}

void TTdEditFilterDialog::LayoutGroups()
{
    QGroupBox* const gbCategories = Categories.Box;
    QGroupBox* const gbPriority = Priorities.Box;
    QGroupBox* const gbStatus = Statuses.Box;
    QGroupBox* const gbType = Types.Box;
    QGroupBox* const gbResources = Resources.Box;

    // Each top-row box switched off moves the boxes right of it one step left, and a hidden
    // Resources box does the same to the lower row.
    const int step = gbPriority->x() - gbCategories->x();
    // The status box always stays; the first top-row place left free by the
    // others is where the resource box can move up to.
    const int shown = 1 + int(FOptions.UseCategory) + int(FOptions.UsePriority) + int(FOptions.UseType);
    QPoint freePlace;
    // Read before anything moves. Categories and Type off gives shown 2, the place Priority had,
    // (202, 16). After the moves Priority stands at 16 and Status at 202, so the free place is the
    // next one along, and with 1 shown the place is 202, which Status has left.
    if (shown < 4)
        freePlace = std::array{gbPriority, gbStatus, gbType}[shown - 1]->pos();

    if (!FOptions.UseCategory) {
        gbCategories->hide();
        MoveLeft({gbPriority, gbStatus, gbType}, step);
    }
    if (!FOptions.UsePriority) {
        gbPriority->hide();
        MoveLeft({gbStatus, gbType}, step);
    }
    if (!FOptions.UseType)
        gbType->hide();
    if (!FOptions.UseResource) {
        gbResources->hide();
        MoveLeft({gbDateTime, rbRedFlagMode, rbGreenFlagMode, rbBlueFlagMode, rbNotesMode}, step);
    }
    if (!FOptions.UseFlagged) {
        rbRedFlagMode->hide();
        // The notes group shares the red flag's column, so it moves up into the red flag's place.
        rbNotesMode->move(rbNotesMode->x(), rbRedFlagMode->y());
    }
    if (!FOptions.UseGreenFlag)
        rbGreenFlagMode->hide();
    if (!FOptions.UseBlueFlag)
        rbBlueFlagMode->hide();
    if (!FOptions.UseNotes)
        rbNotesMode->hide();

    // With a top place free, Resources moves up into it. The date box takes the column Resources
    // left, and the flag groups follow it by the same distance.
    if (FOptions.UseResource && shown < 4) {
        const int step2 = gbDateTime->x() - gbResources->x();
        gbDateTime->move(gbResources->x(), gbDateTime->y());
        MoveLeft({rbRedFlagMode, rbGreenFlagMode, rbBlueFlagMode, rbNotesMode}, step2);
        gbResources->move(freePlace);
        MoveLeft({gbDateTime, rbRedFlagMode, rbGreenFlagMode, rbBlueFlagMode, rbNotesMode}, 1);
    }

    // Hidden boxes count too, so the width changes only as whole columns go.
    // The flag and notes groups count only where they would stick out: with
    // few columns left they can reach past the boxes.
    int right = 0;
    // With all fields on, Type ends at 574 + 180 = 754. Cancel's right edge is then 754, and the
    // dialog is 794 wide.
    for (const QWidget* box : {gbCategories, gbPriority, gbStatus, gbType, gbResources, gbDateTime})
        right = std::max(right, box->geometry().right() + 1);
    for (const QWidget* group : {rbRedFlagMode, rbGreenFlagMode, rbBlueFlagMode, rbNotesMode})
        if (group->isVisibleTo(this))
            right = std::max(right, group->geometry().right() + 1);

    const int buttonHeight = CmdOK->height();
    CmdReset->move(CategoriesPlace.x(), ButtonsTop);
    CmdHelp->move(CmdReset->geometry().right() + 1 + ButtonGap, ButtonsTop);
    CmdCancel->move(right - CmdCancel->width(), ButtonsTop);
    // OK and Cancel stand at the right end, 8 px apart; Clear and Help stand at the left edge of
    // the first column.
    CmdOK->move(CmdCancel->x() - ButtonGap - CmdOK->width(), ButtonsTop);
    setFixedSize(right + RightMargin, ButtonsTop + buttonHeight + BottomMargin);
}

void TTdEditFilterDialog::showEvent(QShowEvent* event)
{
    // The controls are filled only on the first show, so showing the dialog again keeps what the
    // user changed.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TTdEditFilterDialog::FormShow()
{
    // Filling the controls toggles buttons and check boxes. With the flag set, ChangeDone ignores
    // those toggles, and one UpdateStatus follows.
    FUpdating = true;
    LoadControls();
    FUpdating = false;
    UpdateStatus();
}

void TTdEditFilterDialog::FillCheckList(TLookupGroup& group, TLookupKind kind)
{
    TAuxEntryList entries;
    // Items are added unticked, each carrying its entry's ID as the item code that TickIDs and
    // TickedIDs read.
    FAppHandler.LookupHandler(kind).FillStrings(entries);
    for (const TAuxEntry& entry : entries)
        GVcl::CheckListAddItem(*group.List, entry.Name, entry.Item->ID, false);
}

void TTdEditFilterDialog::LoadControls()
{
    const auto loadRestriction = [this](TLookupGroup& group, TLookupKind kind, const TCardinalDynArray& ids) {
        FillCheckList(group, kind);
        (ids.empty() ? group.All : group.Selected)->setChecked(true);
        TickIDs(*group.List, ids);
    };
    loadRestriction(Statuses, TLookupKind::Status, FOptions.FilterStatus);
    loadRestriction(Priorities, TLookupKind::Priority, FOptions.FilterPriority);
    loadRestriction(Types, TLookupKind::Type, FOptions.FilterType);

    // With both lists set the filter applies the include list alone, so the
    // dialog shows that one.
    const auto loadInOrOut = [this](TLookupGroup& group, TLookupKind kind, const TCardinalDynArray& included,
                                    const TCardinalDynArray& excluded) {
        FillCheckList(group, kind);
        if (!included.empty()) {
            group.Selected->setChecked(true);
            TickIDs(*group.List, included);
        } else if (!excluded.empty()) {
            group.NotSelected->setChecked(true);
            TickIDs(*group.List, excluded);
        } else {
            group.All->setChecked(true);
        }
        // Saved for LeftAsLoaded. With include {2} and exclude {7}, the group loads as Selected
        // with 2 ticked, and the stored exclude {7} survives unless the user changes the group.
        group.LoadedChoice = group.Selected->isChecked() ? group.Selected
                             : group.NotSelected->isChecked() ? group.NotSelected
                                                              : group.All;
        group.LoadedTicks = TickedIDs(*group.List);
    };
    loadInOrOut(Categories, TLookupKind::Category, FOptions.FilterCategoryIncl, FOptions.FilterCategoryExcl);
    loadInOrOut(Resources, TLookupKind::Resource, FOptions.FilterResourceIncl, FOptions.FilterResourceExcl);

    CreatedDates.Use->setChecked(FOptions.FilterCreatedDates);
    DueDates.Use->setChecked(FOptions.FilterDueDates);
    CompletedDates.Use->setChecked(FOptions.FilterCompletedDates);
    ReminderDates.Use->setChecked(FOptions.FilterReminderDates);

    ShowDate(*CreatedDates.First, FOptions.FilterCreatedFirst, FDefFirstCreated);
    ShowDate(*CreatedDates.Last, FOptions.FilterCreatedLast, FDefLastCreated);
    ShowDate(*DueDates.First, FOptions.FilterDueFirst, FDefFirstDue);
    ShowDate(*DueDates.Last, FOptions.FilterDueLast, FDefLastDue);
    ShowDate(*CompletedDates.First, FOptions.FilterCompletedFirst, FDefFirstCompleted);
    ShowDate(*CompletedDates.Last, FOptions.FilterCompletedLast, FDefLastCompleted);
    ShowDate(*ReminderDates.First, FOptions.FilterReminderFirst, FDefFirstReminder);
    ShowDate(*ReminderDates.Last, FOptions.FilterReminderLast, FDefLastReminder);
    // Recorded after ShowDate, so a fallback span shown for an unset bound also counts as loaded.
    for (TDateRow* const row : {&CreatedDates, &DueDates, &CompletedDates, &ReminderDates}) {
        row->LoadedUse = row->Use->isChecked();
        row->LoadedFirst = row->First->date();
        row->LoadedLast = row->Last->date();
    }

    // A stored mode outside the choices leaves none chosen, and GetOptions then keeps the stored
    // value.
    rbRedFlagMode->SetItemIndex(FOptions.FilterFlagMode);
    rbGreenFlagMode->SetItemIndex(FOptions.FilterGreenFlagMode);
    rbBlueFlagMode->SetItemIndex(FOptions.FilterBlueFlagMode);
    rbNotesMode->SetItemIndex(FOptions.FilterNotesMode);
}

TTdAppOptions TTdEditFilterDialog::GetOptions() const
{
    TTdAppOptions options = FOptions;

    // Ticking every entry lets as much through as ticking none: both store no restriction.
    const auto restriction = [](const TLookupGroup& group) -> TCardinalDynArray {
        // In a list of four items, two ticked gives their IDs, while four ticked or none ticked
        // gives an empty list.
        if (group.All->isChecked())
            return {};
        const int ticked = GVcl::CheckListCheckedCount(*group.List);
        if (ticked == 0 || ticked == group.List->count())
            return {};
        return TickedIDs(*group.List);
    };
    options.FilterStatus = restriction(Statuses);
    options.FilterPriority = restriction(Priorities);
    options.FilterType = restriction(Types);

    const auto inOrOut = [&](const TLookupGroup& group, TCardinalDynArray& included, TCardinalDynArray& excluded) {
        // Untouched, the group keeps an exclude list that its include list
        // overrides, as the settings file has it.
        if (LeftAsLoaded(group))
            return;
        // A group changed to "Any" gives empty lists on both sides. Under NotSelected the ticked
        // IDs move into the exclude list and the include list is cleared.
        TCardinalDynArray ids = restriction(group);
        const bool including = group.Selected->isChecked();
        included = including ? ids : TCardinalDynArray();
        excluded = including ? TCardinalDynArray() : std::move(ids);
    };
    inOrOut(Categories, options.FilterCategoryIncl, options.FilterCategoryExcl);
    inOrOut(Resources, options.FilterResourceIncl, options.FilterResourceExcl);

    options.FilterCreatedDates = CreatedDates.Use->isChecked();
    options.FilterDueDates = DueDates.Use->isChecked();
    options.FilterCompletedDates = CompletedDates.Use->isChecked();
    options.FilterReminderDates = ReminderDates.Use->isChecked();

    StoreRange(CreatedDates, options.FilterCreatedFirst, options.FilterCreatedLast);
    StoreRange(DueDates, options.FilterDueFirst, options.FilterDueLast);
    StoreRange(CompletedDates, options.FilterCompletedFirst, options.FilterCompletedLast);
    StoreRange(ReminderDates, options.FilterReminderFirst, options.FilterReminderLast);

    // A mode the dialog could not show (none chosen) stays as it was.
    const auto mode = [](const TModeGroup& group, std::int32_t stored) {
        return group.ItemIndex() < 0 ? stored : group.ItemIndex();
    };
    options.FilterFlagMode = mode(*rbRedFlagMode, FOptions.FilterFlagMode);
    options.FilterGreenFlagMode = mode(*rbGreenFlagMode, FOptions.FilterGreenFlagMode);
    options.FilterBlueFlagMode = mode(*rbBlueFlagMode, FOptions.FilterBlueFlagMode);
    options.FilterNotesMode = mode(*rbNotesMode, FOptions.FilterNotesMode);
    return options;
}

bool TTdEditFilterDialog::LeftAsLoaded(const TDateRow& row)
{
    // Dates are compared by day, together with the Use box.
    return row.Use->isChecked() == row.LoadedUse && row.First->date() == row.LoadedFirst &&
           row.Last->date() == row.LoadedLast;
}

// An unset bound shows the span of the tasks, which is no choice of the
// user's: a range left as loaded keeps its bounds. An edited range takes
// whole days, both ends included, and never starts after it ends: the
// earlier of the two dates is its start.
void TTdEditFilterDialog::StoreRange(const TDateRow& row, TDateTime& first, TDateTime& last)
{
    // Any change to the row counts, the Use box alone included; the bounds are then taken from the
    // shown dates, fallback spans too.
    if (LeftAsLoaded(row))
        return;
    const QDate shownFirst = row.First->date();
    const QDate shownLast = row.Last->date();
    // Day 10 shown first and day 3 shown last store day 3 at 00:00 as the first bound and day 10
    // at 23:59:59.999 as the last.
    first = TDateTime::fromDateTime(std::min(shownFirst, shownLast), StartOfDay);
    last = TDateTime::fromDateTime(std::max(shownFirst, shownLast), EndOfDay);
}

bool TTdEditFilterDialog::LeftAsLoaded(const TLookupGroup& group)
{
    // LoadedChoice is set only by LoadControls' include-or-exclude loading, so a group without it
    // never counts as left as loaded. Ticks are compared in list order.
    return group.LoadedChoice && group.LoadedChoice->isChecked() && TickedIDs(*group.List) == group.LoadedTicks;
}

void TTdEditFilterDialog::ChangeDone()
{
    // Toggles raised while the dialog fills or resets itself are skipped; the code that set
    // FUpdating calls UpdateStatus itself.
    if (!FUpdating)
        UpdateStatus();
}

void TTdEditFilterDialog::UpdateStatus()
{
    // Set while this method changes controls, so any ChangeDone its own changes raise is ignored.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    const TTdAppOptions& o = FOptions;

    Statuses.List->setEnabled(Statuses.Selected->isChecked());
    Types.List->setEnabled(Types.Selected->isChecked());
    // A list can be ticked only when its group restricts, and an optional field's list only while
    // that field is in use.
    Priorities.List->setEnabled(o.UsePriority && Priorities.Selected->isChecked());
    Categories.List->setEnabled(o.UseCategory &&
                                (Categories.Selected->isChecked() || Categories.NotSelected->isChecked()));
    Resources.List->setEnabled(o.UseResource &&
                               (Resources.Selected->isChecked() || Resources.NotSelected->isChecked()));

    // "Any" clears the ticks of a shown list; a hidden one keeps what it loaded.
    const auto clearUnderAny = [](const TLookupGroup& group, bool inUse) {
        if (inUse && group.All->isChecked())
            GVcl::CheckListUncheckAll(*group.List);
    };
    clearUnderAny(Statuses, true);
    clearUnderAny(Types, true);
    clearUnderAny(Priorities, o.UsePriority);
    clearUnderAny(Categories, o.UseCategory);
    clearUnderAny(Resources, o.UseResource);

    // The pickers follow both the field being in use and the Use box. Created and completed dates
    // are always in use, and only the due and reminder labels dim with their option.
    const auto enableRange = [](const TDateRow& row, bool inUse, bool labelsFollow) {
        const bool pickers = inUse && row.Use->isChecked();
        row.First->setEnabled(pickers);
        row.Last->setEnabled(pickers);
        row.Use->setEnabled(inUse);
        if (labelsFollow) {
            row.FirstLabel->setEnabled(inUse);
            row.LastLabel->setEnabled(inUse);
        }
    };
    enableRange(CreatedDates, true, false);
    enableRange(CompletedDates, true, false);
    enableRange(DueDates, o.UseDTDue, true);
    enableRange(ReminderDates, o.UseDTReminder, true);
}

void TTdEditFilterDialog::CmdResetClick()
{
    {
        // The flag covers every change below, and the scope ends before UpdateStatus, so the
        // controls are enabled once, after all of them are reset.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        const TTdAppOptions& o = FOptions;

        // Only what is shown is cleared; hidden groups keep their values.
        const auto clearGroup = [](const TLookupGroup& group, bool inUse) {
            if (!inUse)
                return;
            group.All->setChecked(true);
            GVcl::CheckListUncheckAll(*group.List);
        };
        clearGroup(Statuses, true);
        clearGroup(Priorities, o.UsePriority);
        clearGroup(Types, o.UseType);
        clearGroup(Categories, o.UseCategory);
        clearGroup(Resources, o.UseResource);

        const auto clearRange = [](const TDateRow& row, bool inUse, TDateTime first, TDateTime last) {
            if (!inUse)
                return;
            // A range goes back to the span of the tasks with its Use box clear. GetOptions treats
            // it as unchanged if it now matches what was loaded.
            row.Use->setChecked(false);
            row.First->setDate(first.date());
            row.Last->setDate(last.date());
        };
        clearRange(CreatedDates, true, FDefFirstCreated, FDefLastCreated);
        clearRange(DueDates, o.UseDTDue, FDefFirstDue, FDefLastDue);
        clearRange(CompletedDates, true, FDefFirstCompleted, FDefLastCompleted);
        clearRange(ReminderDates, o.UseDTReminder, FDefFirstReminder, FDefLastReminder);

        const auto clearMode = [](TModeGroup& group, bool inUse) {
            if (inUse)
                group.SetItemIndex(TdFilterMode::Any);
        };
        clearMode(*rbRedFlagMode, o.UseFlagged);
        clearMode(*rbGreenFlagMode, o.UseGreenFlag);
        clearMode(*rbBlueFlagMode, o.UseBlueFlag);
        clearMode(*rbNotesMode, o.UseNotes);
    }
    UpdateStatus();
}

void TTdEditFilterDialog::CmdHelpClick()
{
    ShowHelpContext(HelpContext);
}

bool ExecuteTdEditFilterDialog(TTdAppOptions& Options, TTodoAppHandler& AppHandler)
{
    std::unique_ptr<TTdEditFilterDialog> dialog;
    {
        // The wait cursor covers only construction, where the task spans are read and the boxes
        // laid out, not the dialog's own event loop.
        const TWaitCursor waiting;  // only while the dialog is built
        dialog = std::make_unique<TTdEditFilterDialog>(Options, AppHandler);
    }
    // The options are overwritten only on OK, and the result tells the caller whether they were.
    if (dialog->exec() != QDialog::Accepted)
        return false;
    Options = dialog->GetOptions();
    return true;
}
