// The main window's commands that open a dialog and hand its result on: sort,
// filter and its switch, the five lookup-list editors, the options (with the
// database move and the autostart entry), the print wizard, the export, and
// the help and web-site commands.
//
// A dialog never edits the held options: it gets a copy, and the whole copy
// comes back only when the dialog ends with OK.

#include "mainwindow/MainForm.h"

#include "data/DatabaseFiles.h"
#include "data/DatabaseOwnFiles.h"
#include "data/RunAtStartup.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/LookupListDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/PrintWizard.h"
#include "dialogs/ReportRows.h"
#include "dialogs/SortDialog.h"
#include "library/core/Folders.h"
#include "library/ui/HelpContext.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/ShellOpen.h"
#include "library/ui/WaitCursor.h"
#include "mainwindow/SaveFileChooser.h"
#include "mainwindow/TaskTreeModel.h"
#include "mainwindow/TaskTreeView.h"
#include "mainwindow/UpdatesHeld.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString MessageCaption = u"Message"_s;
// Where "Visit Dunmoor on the Internet" leads.
const QString MakerWebAddress = u"https://www.dunmoor.example/vantrel/"_s;


QString WithTrailingSeparator(const QString& folder)
{
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

// What a lookup-list editor works on in the options, and what the window
// does after the list changed.
struct TLookupCommand {
    TLookupKind Kind;
    std::int32_t TTdAppOptions::*DefaultID;
    TCardinalDynArray TTdAppOptions::*IncludedIDs;
    // Null where the kind has no exclusion list.
    TCardinalDynArray TTdAppOptions::*ExcludedIDs;
    // The tab pages are rebuilt when the list is grouped so; None: always.
    std::int32_t RebuildTabsInMode;
    // A changed type can move rows under a sort by type.
    bool Resort;
};

const TLookupCommand& LookupCommandOf(TLookupKind kind)
{
    static const TLookupCommand commands[] = {
        {TLookupKind::Category, &TTdAppOptions::DefaultCategoryIndex, &TTdAppOptions::FilterCategoryIncl,
         &TTdAppOptions::FilterCategoryExcl, GroupMode::None, false},
        {TLookupKind::Resource, &TTdAppOptions::DefaultResourceIndex, &TTdAppOptions::FilterResourceIncl,
         &TTdAppOptions::FilterResourceExcl, GroupMode::Resource, false},
        {TLookupKind::Type, &TTdAppOptions::DefaultType, &TTdAppOptions::FilterType, nullptr, GroupMode::Type, true},
        {TLookupKind::Priority, &TTdAppOptions::DefaultPriority, &TTdAppOptions::FilterPriority, nullptr,
         GroupMode::Priority, false},
        {TLookupKind::Status, &TTdAppOptions::DefaultStatus, &TTdAppOptions::FilterStatus, nullptr, GroupMode::Status,
         false},
    };
    for (const TLookupCommand& command : commands)
        if (command.Kind == kind)
            return command;
    throw std::logic_error("no lookup-list command for this kind");
}

} // namespace

// --- wiring and action states --------------------------------------------------------

void TTodoMainForm::ConnectDialogCommands()
{
    const auto on = [this](QAction* action, std::function<void()> handler) {
        ConnectCommand(action, std::move(handler));
        action->setEnabled(true);
    };
    on(acSortTodo, [this] { acSortTodoExecute(); });
    on(acEditTodoFilter, [this] { acEditTodoFilterExecute(); });
    on(acFilterOnOff, [this] { acFilterOnOffExecute(); });
    on(acEditCategory, [this] { EditLookupList(TLookupKind::Category); });
    on(acEditResource, [this] { EditLookupList(TLookupKind::Resource); });
    on(acEditType, [this] { EditLookupList(TLookupKind::Type); });
    on(acEditStatus, [this] { EditLookupList(TLookupKind::Status); });
    on(acEditPriorities, [this] { EditLookupList(TLookupKind::Priority); });
    on(acEditTodoOptions, [this] { acEditTodoOptionsExecute(); });
    on(acFilePrint, [this] { acFilePrintExecute(); });
    on(acFileExport, [this] { acFileExportExecute(); });
    on(acHelpContents, [this] { acHelpContentsExecute(); });
    on(acWebLink, [this] { acWebLinkExecute(); });
}

// --- sort and filter -----------------------------------------------------------------

void TTodoMainForm::acSortTodoExecute()
{
    if (!FTodoApp)
        return;
    TTdAppOptions options;
    FTodoApp->GetOptions(options);
    if (!ExecuteTdEditSortDialog(options))
        return;
    FTodoApp->SetOptions(options);
    VTree->ApplySort(true);
}

void TTodoMainForm::acEditTodoFilterExecute()
{
    if (!FTodoApp)
        return;
    TTdAppOptions options;
    FTodoApp->GetOptions(options);
    if (!ExecuteTdEditFilterDialog(options, *FTodoApp))
        return;
    FTodoApp->SetOptions(options);

    // A filter that is on shows the new one at once; one that became empty
    // switches off. A filter that is off stays off and the rows stay.
    if (FilterOnWithNothingToFilter()) {
        SwitchFilter();
    } else if (Options().FilterOn) {
        const TWaitCursor waitCursor;
        // The task the user has current stays current over the new pages.
        RebuildFilteredRows();
    }
    VTree->AutoFitColumns();
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::acFilterOnOffExecute()
{
    if (FTodoApp)
        SwitchFilter();
}

bool TTodoMainForm::FilterOnWithNothingToFilter() const
{
    const TTdAppOptions& held = Options();
    return held.FilterOn && !held.FilterDefined();
}

void TTodoMainForm::SwitchFilter()
{
    const TWaitCursor waitCursor;
    TTdAppOptions& options = Options();
    options.FilterOn = !options.FilterOn;
    SetFilterActionState(options.FilterOn);
    RebuildFilteredRows();
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::RebuildFilteredRows()
{
    const TTodo* const focused = FocusedTodo();
    const std::int32_t focusedID = focused ? focused->ID : 0;
    {
        const TUpdatesHeld repaintHeld(*VTree);
        // The tab counts follow the filter, so the pages are rebuilt with the rows.
        BuildTabs();
        // The rows are new: the task is found again by its identifier.
        if (focusedID != 0)
            FocusTodoByID(FTodoApp->FTodos->List().FindByID(focusedID));
        VTree->AutoFitColumns();
    }
    VTreeFocusChanged(VTree->FirstSelectedTodo());
}

// --- lookup lists ----------------------------------------------------------------------

void TTodoMainForm::EditLookupList(TLookupKind kind)
{
    if (!FTodoApp)
        return;
    const TLookupCommand& command = LookupCommandOf(kind);
    TTdAppOptions options;
    FTodoApp->GetOptions(options);
    std::int32_t defaultID = options.*command.DefaultID;
    TCardinalDynArray includedIDs = options.*command.IncludedIDs;
    TCardinalDynArray excludedIDs = command.ExcludedIDs ? options.*command.ExcludedIDs : TCardinalDynArray();
    const auto onError = [this](const std::exception& error) { ReportError(error); };
    if (!ExecuteTdEditAuxDialog(*FTodoApp, kind, defaultID, includedIDs, excludedIDs, onError, this))
        return;

    options.*command.DefaultID = defaultID;
    options.*command.IncludedIDs = includedIDs;
    if (command.ExcludedIDs)
        options.*command.ExcludedIDs = excludedIDs;
    FTodoApp->SetOptions(options);

    const std::int32_t mode = Options().QuickFilterMode;
    if (command.RebuildTabsInMode == GroupMode::None || command.RebuildTabsInMode == mode) {
        const TWaitCursor waitCursor;
        // The task the user has current stays current over the new pages.
        RebuildFilteredRows();
    }
    if (command.Kind != TLookupKind::Category) {
        // Names and pictures changed, and a deleted item moved its tasks to
        // "-- unknown --" and left the filter: every row is filtered and
        // painted again.
        ReinitAllNodes();
        if (command.Resort)
            VTree->ApplySort(true);
        VTree->AutoFitColumns();
    }
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::ReinitAllNodes()
{
    for (int row = 0; row < FTreeModel->rowCount(); ++row)
        VTree->ReinitNodeAndParents(FTreeModel->index(row, 0));
}

// --- options -----------------------------------------------------------------------

void TTodoMainForm::acEditTodoOptionsExecute()
{
    if (!FTodoApp)
        return;
    TTdAppOptions options;
    FTodoApp->GetOptions(options);
    const bool oldAutoStart = options.AutoStart;
    const bool oldExtraAllTab = options.ExtraAllTab;
    const TDatabasePlace oldPlace{options.SpecialDbLocation, WithTrailingSeparator(options.DatabaseFolder)};
    if (!ExecuteTdOptionDialog(options, *FTodoApp, FOptionsPageIndex))
        return;

    FTodoApp->SetOptions(options);
    TTdAppOptions& held = Options();

    // A refused move or autostart entry is reported once the window shows
    // the other new options; left unapplied they would disagree with what
    // the window shows (the tab pages of another grouping, for one).
    std::vector<std::exception_ptr> failures;
    try {
        ChangeDatabaseFolder(oldPlace);
    } catch (...) {
        failures.push_back(std::current_exception());
    }

    {
        const TWaitCursor waitCursor;
        // The same page stays selected when the extra "All" page comes or goes.
        if (held.ExtraAllTab != oldExtraAllTab && held.CurrentTabIndex != -1)
            held.CurrentTabIndex += held.ExtraAllTab ? 1 : -1;

        if (held.AutoStart != oldAutoStart) {
            try {
                SetRunAtStartup(held.AutoStart);
            } catch (...) {
                // The option keeps saying what the desktop will do.
                held.AutoStart = oldAutoStart;
                failures.push_back(std::current_exception());
            }
        }

        const TUpdatesHeld repaintHeld(*this);
        ApplyOptions();
        BuildTabs();
    }
    // Switching a field off or grouping by it empties its part of the
    // filter; a filter left with nothing to filter goes off as after the
    // filter dialog.
    if (FilterOnWithNothingToFilter())
        SwitchFilter();
    UpdateActionsAndStatusBar();
    for (const std::exception_ptr& failure : failures)
        ReportError(failure);
}

void TTodoMainForm::ChangeDatabaseFolder(const TDatabasePlace& old)
{
    TTdAppOptions& held = Options();
    const TDatabasePlace chosen = held.DatabasePlace();
    const QString& newFolder = chosen.DatabaseFolder;
    // Folder names are compared as the file system does: letter case counts.
    if (SameFolder(newFolder, old.DatabaseFolder))
        return;
    // Until the files have moved, the settings name the folder that holds
    // them, whatever ends the question: No, or the end of the session.
    held.SetDatabasePlace(old);
    const QString question = u"Do you want to change database folder to "_s + QDir::toNativeSeparators(newFolder) +
                             u"? Existing database files will be moved from "_s +
                             QDir::toNativeSeparators(old.DatabaseFolder) + u"."_s;
    const QMessageBox::StandardButton answer = ShowMessageBox(
        {this, MessageCaption, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    if (answer != QMessageBox::Yes)
        return;
    held.SetDatabasePlace(chosen);
    {
        const TWaitCursor waitCursor;
        // On failure the data layer puts the old place back into the options.
        FTodoApp->MoveDatabase(old);
    }
    ShowMessageBox({this, MessageCaption,
                    u"Database files have been successfully moved to "_s + QDir::toNativeSeparators(newFolder),
                    QMessageBox::Information, QMessageBox::Ok});
}

// --- print and export -----------------------------------------------------------------

void TTodoMainForm::acFilePrintExecute()
{
    if (!FTodoApp)
        return;
    TTdAppOptions options;
    FTodoApp->GetOptions(options);
    const TTodoHandler& todos = *FTodoApp->FTodos;
    const TTreeViewRowSource rows(
        *VTree, [this](const QModelIndex& index) { return FTreeModel->TodoOfIndex(index); },
        [&todos](const TTodo& todo) { return todos.NestingLevel(todo); },
        [this](const QModelIndex& index) { return VTree->IsBranchOpen(index); });
    if (ExecutePrintWizardDialog(options, *FTodoApp, rows))
        FTodoApp->SetOptions(options);
}

void TTodoMainForm::acFileExportExecute()
{
    if (!FTodoApp)
        return;
    const QString lastExport = Options().ExportPath;
    const QFileInfo last(lastExport);
    const QString fileName = ChooseSaveFile({
        .Parent = this,
        .Caption = u"Export Tasks"_s,
        .Directory = lastExport.isEmpty() ? DocumentsFolder : last.path(),
        .FileName = last.fileName(),
        .Filter = u"Text files (*.txt)"_s,
        .DefaultSuffix = u"txt"_s,
        .Refusal = [this](const QString& file) { return DatabaseOwnFileRefusal(file, Options()); },
    });
    if (fileName.isEmpty())
        return;
    const TWaitCursor waitCursor;
    // The export refuses the database's own files too, whatever chose the name.
    FTodoApp->ExportToCsv(fileName);
    // Only a file that was written is the last export the next one starts from.
    Options().ExportPath = fileName;
}

// --- help and web site ------------------------------------------------------------------

void TTodoMainForm::acHelpContentsExecute()
{
    ShowHelpContext(HelpContext);
}

void TTodoMainForm::acWebLinkExecute()
{
    ShellOpen(MakerWebAddress);
}
