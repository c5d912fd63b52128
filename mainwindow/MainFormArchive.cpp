// Moving finished tasks into the archive and back, switching between the
// live and the archived tasks, showing or hiding recurring templates, and
// creating a template.

#include "mainwindow/MainForm.h"

#include "library/ui/WaitCursor.h"
#include "mainwindow/TaskTreeModel.h"
#include "mainwindow/TaskTreeView.h"
#include "mainwindow/UpdatesHeld.h"

#include <QAction>

#include <exception>

using namespace Qt::StringLiterals;

void TTodoMainForm::acArchiveTaskExecute()
{
    if (ArchiveViewOn())
        return;
    TTodo* const task = FocusedTodo();
    if (!task)
        return;
    // Asked every time: archiving one task cannot be confirmed away.
    if (!ConfirmAboutTask(u"Do you want to archive "_s, task->Title))
        return;

    const TWaitCursor waitCursor;
    // The task leaves with its subtree; a row outside it takes the focus, so
    // the keys go on working on the rows.
    TTodo* const neighbour = NeighbourOf(*task, true);
    const int moved = FTodoApp->FTodos->ArchiveTask(*task);
    FArchivedCount += moved;
    {
        const TUpdatesHeld held(*VTree);
        RebuildAfterTasksLeft();
        FocusTodoByID(moved > 0 ? neighbour : task);
    }
    VTree->AutoFitColumns();
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::acArchiveTasksExecute()
{
    if (ArchiveViewOn())
        return;
    if (Options().ConfirmArchive && !ConfirmCommand(u"Do you want to archive done Tasks (OK and Cancelled)?"_s))
        return;

    const TWaitCursor waitCursor;
    TTodo* const selected = FocusedTodo();
    FArchivedCount += FTodoApp->ArchiveDoneTasks();
    {
        const TUpdatesHeld held(*VTree);
        RebuildAfterTasksLeft();
        // The selected task keeps the focus when it was not archived.
        FocusTodoByID(StillListed(selected));
    }
    VTree->AutoFitColumns();
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::acRestoreArchivedExecute()
{
    if (!ArchiveViewOn())
        return;
    TTodo* const task = FocusedTodo();
    if (!task)
        return;
    if (Options().ConfirmRestore && !ConfirmCommand(u"Do you want to restore this archived Task?"_s))
        return;

    const TWaitCursor waitCursor;
    // The task leaves with its subtree, so the focus goes to a row outside it.
    TTodo* const neighbour = NeighbourOf(*task, true);
    FTodoApp->FTodos->RestoreTask(*task);
    RebuildAfterTasksLeft();
    FocusTodoByID(neighbour);
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::acViewArchivedExecute()
{
    // The action has already changed its check mark.
    const bool archived = acViewArchived->isChecked();
    const TWaitCursor waitCursor;
    // Every task shown so far is freed by the switch.
    ShowNotesOf(nullptr);
    std::exception_ptr failure;
    try {
        FTodoApp->SwitchArchiveView(archived);
    } catch (...) {
        failure = std::current_exception();
    }
    // The handler in use decides what is shown, also after a failed switch,
    // and the rows of the freed tasks go in any case.
    const bool archiveShown = ArchiveViewOn();
    acViewArchived->setChecked(archiveShown);
    FTreeModel->SetTitleEditable(!archiveShown);
    if (Options().QuickFilterMode != GroupMode::None) {
        RebuildAfterTasksLeft();
    } else {
        RefreshRootNodes();
        VTree->ApplySort(false);
        VTree->AutoFitColumns();
        VTreeFocusChanged(FocusedTodo());
    }
    UpdateActionsAndStatusBar();
    if (failure)
        std::rethrow_exception(failure);
}

void TTodoMainForm::acViewTemplatesExecute()
{
    const bool shown = acViewTemplates->isChecked();
    const TWaitCursor waitCursor;
    // Written into the held options; the settings file gets it at exit.
    Options().ViewTemplates = shown;
    {
        const TUpdatesHeld held(*VTree);
        TTodo* const selected = FocusedTodo();
        if (Options().QuickFilterMode != GroupMode::None)
            BuildTabs();
        else
            RefreshRootNodes();
        FocusTodoByID(selected);
        VTree->ApplySort(false);
        VTree->AutoFitColumns();
    }
    VTreeFocusChanged(FocusedTodo());
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::acCreateTemplateExecute()
{
    acAddTodoExecute(true);
}
