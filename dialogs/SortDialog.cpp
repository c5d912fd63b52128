/*
 * Edits the application options' three sort levels. The constructor builds a label, a column list
 * and an Ascending box per level, plus the buttons. The lists are filled on first show from the
 * columns whose fields are in use. GetOptions writes the choices into a copy of the options the
 * dialog was given. UpdateStatus keeps the levels cascading, clearing and disabling the levels
 * below one without a column. FUpdating stops that cascade from running on every signal while code
 * sets the lists, so it runs once after each batch. ExecuteTdEditSortDialog shows the dialog
 * modally and takes the options over only when accepted.
 */
#include "dialogs/SortDialog.h"

#include "library/ui/DialogKeys.h"
#include "library/ui/HelpContext.h"
#include "library/ui/ListBoxHelpers.h"
#include "library/ui/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QVBoxLayout>

#include <memory>

namespace {

// HasColumn and UpdateStatus rely on the None entry sitting at index 0 in every list.
constexpr int NoneIndex = 0; // "-- None -- " heads every list
constexpr int VisibleListRows = 22;
constexpr int ListMinimumWidth = 170;

// Whether the column belongs to a task field that is in use; columns of
// switched-off fields cannot be sorted on.
bool ColumnOffered(const TTdAppOptions& options, int column)
{
    switch (column) {
    case TodoColumn::Category: return options.UseCategory;
    case TodoColumn::Priority: return options.UsePriority;
    case TodoColumn::Due:
    case TodoColumn::DaysLeft: return options.UseDTDue;
    case TodoColumn::Percent: return options.UsePercent;
    case TodoColumn::Link: return options.UseAssociation;
    case TodoColumn::Notes: return options.UseNotes;
    case TodoColumn::Reminder: return options.UseDTReminder;
    case TodoColumn::Resource: return options.UseResource;
    case TodoColumn::RedFlag: return options.UseFlagged;
    case TodoColumn::GreenFlag: return options.UseGreenFlag;
    case TodoColumn::BlueFlag: return options.UseBlueFlag;
    case TodoColumn::Type: return options.UseType;
    // Columns without a switch of their own are always offered.
    default: return true;
    }
}

// "-- None -- " (value -1) followed by the columns that can be sorted on.
TNamedValueList SortColumnItems(const TTdAppOptions& options)
{
    TNamedValueList items;
    FillColumnNames(items, true);
    // The None entry has a negative value and always stays. Any other entry is dropped when its
    // field is switched off.
    items.removeIf([&](const TNamedValue& item) { return item.Value >= 0 && !ColumnOffered(options, item.Value); });
    return items;
}

std::int8_t& SortElement(TTdAppOptions& options, int level)
{
    // Level must be 0, 1 or 2, for the first, second and third sort field.
    std::int8_t* const fields[] = {&options.SortElement1, &options.SortElement2, &options.SortElement3};
    return *fields[level];
}

bool& SortAsc(TTdAppOptions& options, int level)
{
    bool* const fields[] = {&options.SortAsc1, &options.SortAsc2, &options.SortAsc3};
    return *fields[level];
}

bool HasColumn(const QComboBox& list)
{
    // No selection at all (index -1) also counts as no column.
    return list.currentIndex() > NoneIndex;
}

QPushButton* MakeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* const button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TTdEditSortDialog::TTdEditSortDialog(const TTdAppOptions& Options) : QDialog(nullptr), FOptions(Options)
{
    FollowDesktopReturnKey(*this);
    setWindowTitle(QStringLiteral("Sort options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* const levels = new QGridLayout;
    levels->setHorizontalSpacing(8);
    levels->setVerticalSpacing(10);
    for (int level = 0; level < LevelCount; ++level) {
        const QString number = QString::number(level + 1);
        lblSortColumn[level] = new QLabel(QStringLiteral("Sort on this column as #%1: ").arg(number), this);
        // Levels are numbered from 1 in labels and object names, so the first level's list is
        // cmbSortElement1.
        lblSortColumn[level]->setObjectName(QStringLiteral("lblSortColumn") + number);

        cmbSortElement[level] = new QComboBox(this);
        cmbSortElement[level]->setObjectName(QStringLiteral("cmbSortElement") + number);
        cmbSortElement[level]->setMaxVisibleItems(VisibleListRows);
        cmbSortElement[level]->setMinimumWidth(ListMinimumWidth);
        lblSortColumn[level]->setBuddy(cmbSortElement[level]);
        // Every list change runs the cascade in UpdateStatus, unless FUpdating is set.
        connect(cmbSortElement[level], &QComboBox::currentIndexChanged, this, &TTdEditSortDialog::ChangeDone);

        chkSortAsc[level] = new QCheckBox(QStringLiteral("Ascending"), this);
        chkSortAsc[level]->setObjectName(QStringLiteral("chkSortAsc") + number);

        levels->addWidget(lblSortColumn[level], level, 0);
        levels->addWidget(cmbSortElement[level], level, 1);
        levels->addWidget(chkSortAsc[level], level, 2);
    }

    CmdOK = MakeButton(QStringLiteral("OK"), QStringLiteral("CmdOK"), this);
    CmdCancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("CmdCancel"), this);
    CmdReset = MakeButton(QStringLiteral("&Reset"), QStringLiteral("CmdReset"), this);
    CmdHelp = MakeButton(QStringLiteral("&Help"), QStringLiteral("CmdHelp"), this);
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdReset, &QPushButton::clicked, this, &TTdEditSortDialog::CmdResetClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TTdEditSortDialog::CmdHelpClick);
    // The platform's help key opens the same help as the Help button.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TTdEditSortDialog::CmdHelpClick);

    auto* const buttons = new QHBoxLayout;
    buttons->addWidget(CmdReset);
    buttons->addWidget(CmdHelp);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);

    auto* const form = new QVBoxLayout(this);
    // A fixed size constraint sizes the dialog to its layout and stops the user resizing it.
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->setContentsMargins(14, 14, 14, 12);
    form->setSpacing(16);
    form->addLayout(levels);
    form->addLayout(buttons);
}

void TTdEditSortDialog::showEvent(QShowEvent* event)
{
    // FShown makes the lists fill on the first show only, so showing the dialog again does not add
    // the columns twice.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TTdEditSortDialog::FormShow()
{
    const TNamedValueList items = SortColumnItems(FOptions);
    {
        // The index-changed signals from filling and selecting return early while FUpdating is
        // set. The rollback clears it at the end of the block, before the single UpdateStatus.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        for (int level = 0; level < LevelCount; ++level) {
            QComboBox& list = *cmbSortElement[level];
            for (const TNamedValue& item : items)
                list.addItem(item.Name, item.Value);
            // A column that was taken out, or no column id at all, leaves the
            // level without a selection.
            list.setCurrentIndex(list.findData(int(SortElement(FOptions, level)), GVcl::ItemCodeRole));
            // The tick is restored as stored, even for a level left without a column.
            chkSortAsc[level]->setChecked(SortAsc(FOptions, level));
        }
    }
    UpdateStatus();
}

TTdAppOptions TTdEditSortDialog::GetOptions() const
{
    // Starting from a copy passes every option other than the sort fields through unchanged.
    TTdAppOptions options = FOptions;
    for (int level = 0; level < LevelCount; ++level) {
        const QComboBox& list = *cmbSortElement[level];
        // A level without a column is stored as -1. A level showing a column stores that column's
        // id, read from the item data.
        SortElement(options, level) =
            HasColumn(list) ? std::int8_t(list.currentData(GVcl::ItemCodeRole).toInt()) : std::int8_t(-1);
        // The tick counts even on a level without a column.
        SortAsc(options, level) = chkSortAsc[level]->isChecked();
    }
    return options;
}

void TTdEditSortDialog::ChangeDone()
{
    UpdateStatus();
}

void TTdEditSortDialog::UpdateStatus()
{
    // Set while the lists are being filled or reset, and during this method's own changes.
    if (FUpdating)
        return;
    // The index changes this method makes fire currentIndexChanged again; with the guard set,
    // those calls return at once instead of recursing.
    const QScopedValueRollback<bool> updating(FUpdating, true);

    QComboBox& list1 = *cmbSortElement[0];
    QComboBox& list2 = *cmbSortElement[1];
    QComboBox& list3 = *cmbSortElement[2];
    // A level without a column ends the cascade: the levels below it go too.
    if (list1.currentIndex() == NoneIndex) {
        list2.setCurrentIndex(NoneIndex);
        list3.setCurrentIndex(NoneIndex);
    } else if (list2.currentIndex() == NoneIndex) {
        list3.setCurrentIndex(NoneIndex);
    }

    // If the first list is at None, the second was just set to None, so the second and third lists
    // are both disabled.
    list2.setEnabled(HasColumn(list1));
    list3.setEnabled(HasColumn(list2));
    for (int level = 0; level < LevelCount; ++level)
        chkSortAsc[level]->setEnabled(HasColumn(*cmbSortElement[level]));
}

void TTdEditSortDialog::CmdResetClick()
{
    // Positions, not column ids: with fields switched off they fall on
    // whatever columns stand there.
    constexpr int resetPositions[LevelCount] = {2, 5, 3};
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        // Reset also ticks Ascending on every level.
        for (int level = 0; level < LevelCount; ++level) {
            cmbSortElement[level]->setCurrentIndex(resetPositions[level]);
            chkSortAsc[level]->setChecked(true);
        }
    }
    // The cascade runs once, after all three lists are set, so it sees the final positions.
    UpdateStatus();
}

void TTdEditSortDialog::CmdHelpClick()
{
    ShowHelpContext(HelpContext);
}

bool ExecuteTdEditSortDialog(TTdAppOptions& Options)
{
    std::unique_ptr<TTdEditSortDialog> dialog;
    {
        const TWaitCursor waiting;  // only while the dialog is built
        dialog = std::make_unique<TTdEditSortDialog>(Options);
    }
    // Cancelling leaves the caller's options untouched and returns false.
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // Only now do the caller's options take the dialog's values, sort fields included.
    Options = dialog->GetOptions();
    return true;
}
