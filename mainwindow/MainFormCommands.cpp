// The commands that create and change single tasks: add a task or a
// recurring template, edit, tick done, delete and undo, release from the
// parent, rename in place and drag under another task.
//
// A task in memory changes only together with its row: when a write fails,
// the task gets its values back before the error is reported.

#include "mainwindow/MainForm.h"

#include "data/TodoText.h"
#include "dialogs/EditTodoDialog.h"
#include "library/core/Clock.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/WaitCursor.h"
#include "mainwindow/ChangeAndWrite.h"
#include "mainwindow/DeferredRebuild.h"
#include "mainwindow/TaskTreeModel.h"
#include "mainwindow/PointerHold.h"
#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TaskTreeView.h"
#include "mainwindow/UpdatesHeld.h"

#include <QAction>
#include <QDropEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString MessageCaption = u"Message"_s;

// Now plus days, with the minute set to 0 and, when given, the hour; the
// seconds of now stay (the tables keep minutes only).
TDateTime PresetTime(int days, std::optional<int> hour)
{
    const QDateTime at = (Clock::Now() + days).toDateTime();
    const QTime time = at.time();
    return TDateTime::fromDateTime(at.date(), QTime(hour.value_or(time.hour()), 0, time.second()));
}

// Whether ancestor stands above task in the tree of the list; a damaged
// chain of parents cannot make this loop.
bool IsAncestorOf(const TTodoList& list, const TTodo& ancestor, const TTodo& task)
{
    const TTodo* current = &task;
    for (int steps = 0; current->ParentID != 0 && steps < list.Count(); ++steps) {
        current = list.FindByID(current->ParentID);
        if (!current)
            return false;
        if (current == &ancestor)
            return true;
    }
    return false;
}

} // namespace

// --- helpers of the commands ---------------------------------------------------

bool TTodoMainForm::ArchiveViewOn() const
{
    // The handler in use, not the action's check mark: the mark has already
    // turned when the command that switches the view finishes the typing.
    return dynamic_cast<const TArchiveHandler*>(FTodoApp->FTodos.get()) != nullptr;
}

bool TTodoMainForm::ConfirmCommand(const QString& text)
{
    return ShowMessageBox({this, MessageCaption, text, QMessageBox::Warning,
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel}) == QMessageBox::Yes;
}

bool TTodoMainForm::ConfirmAboutTask(const QString& question, const QString& title)
{
    return ConfirmCommand(question + u'"' + title + u"\"?"_s);
}

TTodo* TTodoMainForm::FocusedTodo() const
{
    // The one current task: the action states, the notes pane and every
    // command follow it.
    return VTree->FirstSelectedTodo();
}

void TTodoMainForm::FocusTodoByID(const TTodo* Todo)
{
    if (Todo)
        VTree->SelectTodo(Todo);
}

void TTodoMainForm::SelectTodoOrNeighbour(const TTodo* todo, const TTodo* neighbour, GVTree::TFocus focus)
{
    VTree->SelectTodo(todo, focus);
    if (FocusedTodo() != todo)
        VTree->SelectTodo(neighbour, focus);
}

TTodo* TTodoMainForm::NeighbourOf(const TTodo& todo, bool outsideSubtree) const
{
    const std::vector<TTodo*> order = FTreeModel->TodosInTreeOrder();
    const auto found = std::find(order.begin(), order.end(), &todo);
    if (found == order.end())
        return nullptr;
    const QModelIndex own = FTreeModel->IndexOfTodo(&todo);
    const auto inSubtree = [&](const TTodo* other) {
        for (QModelIndex index = FTreeModel->IndexOfTodo(other).parent(); index.isValid(); index = index.parent())
            if (index == own)
                return true;
        return false;
    };
    const auto shown = [this](const TTodo* other) { return VTree->IsShown(FTreeModel->IndexOfTodo(other)); };

    // A subtree follows its root in tree order, so the rows after it come next.
    auto next = found + 1;
    if (outsideSubtree)
        next = std::find_if_not(next, order.end(), inSubtree);
    if (const auto after = std::find_if(next, order.end(), shown); after != order.end())
        return *after;
    const auto before = std::find_if(std::make_reverse_iterator(found), order.rend(), shown);
    return before != order.rend() ? *before : nullptr;
}

TTodo* TTodoMainForm::StillListed(TTodo* todo) const
{
    // Compares the address only: a task that left the list is not read.
    return todo && FTodoApp->FTodos && FTodoApp->FTodos->List().Contains(todo) ? todo : nullptr;
}

void TTodoMainForm::ShowNotesOf(TTodo* todo)
{
    // Notes being typed for the same task stay in the pane until they are stored.
    if (todo && todo == FNotesTodo && FNotesTyped)
        return;
    {
        const QScopedValueRollback updating(FNotesUpdating, true);
        meNotes->setPlainText(todo ? ExpandDueDate(*todo, todo->Notes) : QString());
    }
    FNotesTodo = todo;
    FNotesTyped = false;
    FTreeModel->ShowTypedNotes(nullptr, {});
    // A pane without a task keeps the focus it had when the rows were
    // rebuilt under it; what was typed there would show and go nowhere.
    meNotes->setReadOnly(!todo);
}

void TTodoMainForm::RebuildAfterTasksLeft()
{
    // The rows still point at the tasks that left; they go before anything
    // else can paint or read them.
    if (!StillListed(FNotesTodo))
        ShowNotesOf(nullptr);
    RefreshRootNodes();
    BuildTabs();
}

void TTodoMainForm::RefreshTreeKeepingCurrent()
{
    // The rebuild may run long after the pass asked for it, when the user
    // has chosen a row since: the keys that follow are meant for that row,
    // wherever the user has put the focus.
    TTodo* const current = FocusedTodo();
    BuildTabsKeepingPage();
    if (current)
        VTree->SelectTodo(current, GVTree::TFocus::Keep);
    else
        SelectLastRow(GVTree::TFocus::Keep);
}

// --- add and edit ---------------------------------------------------------------

void TTodoMainForm::acAddTodoExecute(bool AsTemplate)
{
    if (ArchiveViewOn()) {
        ShowMessageBox({this, MessageCaption, u"You cannot add new items when viewing archived items"_s,
                        QMessageBox::Warning, QMessageBox::Ok});
        return;
    }
    // Asked before the editor opens: at the identifier limit the user learns
    // it before typing a task that could not be stored.
    FTodoApp->FTodos->NextTaskID();

    const TTdAppOptions& options = Options();
    auto task = std::make_unique<TTodo>();
    if (AsTemplate)
        task->SetIsTemplate(true);
    task->CatID = options.DefaultCategoryIndex;
    task->ResID = options.DefaultResourceIndex;
    task->SetStatus(options.DefaultStatus);
    task->PriorityID = options.DefaultPriority;
    task->TypID = options.DefaultType;
    task->RedFlag = options.DefaultRedFlag;
    task->GreenFlag = options.DefaultGreenFlag;
    task->BlueFlag = options.DefaultBlueFlag;
    // A task added on a page joins that page's group; the "All" page and the
    // due-date pages give nothing.
    if (const std::int32_t group = CurrentTabGroupID(); group != AllGroupID) {
        switch (options.QuickFilterMode) {
        case GroupMode::Status: task->SetStatus(group); break;
        case GroupMode::Priority: task->PriorityID = group; break;
        case GroupMode::Category: task->CatID = group; break;
        case GroupMode::Resource: task->ResID = group; break;
        case GroupMode::Type: task->TypID = group; break;
        default: break;
        }
    }
    task->Due = PresetTime(options.DefaultDueDateDelta, std::clamp(options.DefaultDueHour, 0, 23));
    task->SetReminderActivated(options.DefaultReminderActivated);
    task->Reminder = PresetTime(options.DefaultReminderDateDelta, std::nullopt);
    task->ReminderType = options.DefaultReminderType;
    task->ReminderSoundPath = options.DefaultReminderSoundPath;

    bool accepted = false;
    {
        // No reminder window and no template instance while the editor is open.
        const QScopedValueRollback busy(FTodoApp->FBusy, true);
        accepted = ExecuteEditTodoDialog(*task, *FTodoApp, true, true);
    }
    if (accepted) {
        TTodoHandler& todos = *FTodoApp->FTodos;
        // Stored before it joins the list: a task that cannot be stored
        // never shows as if it were.
        todos.DbInsert(*task, QLatin1String(TodoTable::Live), true);
        TTodo& added = *todos.AddTodo(std::move(task));
        ++FAddedCount;
        FTodoApp->AddAssociationIcon(added);
        // The user sees what was added: the new task becomes the current row, in view.
        BuildTabs();
        FocusTodoByID(&added);
    }
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::acEditTodoExecute()
{
    if (TTodo* const task = FocusedTodo()) {
        TTodo before;
        before.Assign(*task);
        bool accepted = false;
        {
            const QScopedValueRollback busy(FTodoApp->FBusy, true);
            accepted = ExecuteEditTodoDialog(*task, *FTodoApp, !ArchiveViewOn(), false);
        }
        if (accepted) {
            TTodoHandler& todos = *FTodoApp->FTodos;
            try {
                todos.UpdateAndPropagate(*task, task->StatusID != before.StatusID);
            } catch (...) {
                task->Assign(before);
                throw;
            }
            FTodoApp->AddAssociationIcon(*task);

            // The task has left its page when its grouping field changed, and
            // may no longer pass a filter in force.
            const TTdAppOptions& options = Options();
            const int kind = LookupKindOfMode(options.QuickFilterMode);
            const bool moved =
                options.FilterOn || (kind >= 0 && LookupFieldOfKind(*task, kind) != LookupFieldOfKind(before, kind));
            // The pane holds the new notes before the rows change under it.
            ShowNotesOf(task);
            const TUpdatesHeld held(*VTree);
            TTodo* const neighbour = NeighbourOf(*task);
            if (moved) {
                BuildTabs();
                SelectTodoOrNeighbour(task, neighbour, GVTree::TFocus::Take);
            } else {
                VTree->SelectTodo(task);
            }
            VTree->AutoFitColumns();
        }
    }
    UpdateActionsAndStatusBar();
}

// --- done box and rename ----------------------------------------------------------

void TTodoMainForm::VTreeChecked(TTodo& todo, bool checked)
{
    const TWaitCursor waitCursor;
    TTodoHandler& todos = *FTodoApp->FTodos;
    todos.ChangeStatus(todo, checked ? TodoStatus::OK : TodoStatus::Open);
    // The clicked row becomes current where it stands.
    VTree->SelectTodo(&todo);
    VTree->viewport()->update();
    UpdateActionsAndStatusBar();
    // The rows move once the click is over: the second click of a double
    // click lands on the task the first one ticked. Notes or a title the
    // user has started to type meanwhile are finished first.
    FPointerHold->RunWhenFree([this, task = &todo] {
        // The window may have let its tasks go by now.
        if (!FDeferredCheckedRows)
            return;
        FCheckedTodos.push_back(task);
        FDeferredCheckedRows->Request();
    });
}

void TTodoMainForm::ShowCheckedRows()
{
    for (TTodo* const task : std::exchange(FCheckedTodos, {}))
        if (StillListed(task))
            ShowCheckedRow(*task);
}

void TTodoMainForm::ShowCheckedRow(TTodo& todo)
{
    // The keys may have moved on to another row since the click: that row
    // stays current. The focus stays wherever the user has put it since.
    TTodo* const current = FocusedTodo() ? FocusedTodo() : &todo;
    const TTdAppOptions& options = Options();
    if (options.FilterOn && options.FilterHidesCompleted()) {
        // The row, and rows above or below it, may have to vanish; the
        // pages count what the filter still lets through.
        TTodo* const neighbour = NeighbourOf(*current);
        BuildTabsKeepingPage();
        SelectTodoOrNeighbour(current, neighbour, GVTree::TFocus::Keep);
        VTreeFocusChanged(FocusedTodo());
    } else {
        VTree->ReinitNodeAndParents(FTreeModel->IndexOfTodo(&todo));
        VTree->SelectTodo(current, GVTree::TFocus::Keep);
    }
    VTree->ApplySort(false);
    VTree->AutoFitColumns();
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::VTreeNewText(TTodo& todo, const QString& NewText)
{
    if (ArchiveViewOn())
        return;
    TTodoHandler& todos = *FTodoApp->FTodos;
    ChangeAndWrite(todo, [&] { todo.Title = StripTemplateMark(NewText); }, [&] { todos.DbUpdate(todo); });
    UpdateActionsAndStatusBar();
    SortWhenFree();
}

// --- delete, undo and release ---------------------------------------------------------

void TTodoMainForm::acDeleteTodoExecute()
{
    // The Delete key pressed in a title being edited or in the notes pane
    // never comes here: those editors take it as their own.
    TTodo* const task = FocusedTodo();
    if (!task)
        return;
    if (Options().ConfirmDelete && !ConfirmAboutTask(u"Do you want to delete "_s, task->Title))
        return;

    const TWaitCursor waitCursor;
    ShowNotesOf(nullptr);
    TTodo* const neighbour = NeighbourOf(*task);
    // One step removes the row, makes the children top-level tasks and keeps
    // a copy for undo; the task is freed.
    FTodoApp->FTodos->DeleteTask(*task);
    ++FDeletedCount;
    RebuildAfterTasksLeft();
    FocusTodoByID(neighbour);
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::acEditUndoDeleteExecute()
{
    TTodoHandler& todos = *FTodoApp->FTodos;
    if (todos.UndoCount() == 0)
        return;
    if (Options().ConfirmUndoDelete &&
        !ConfirmAboutTask(u"Do you want to restore "_s, todos.LastDeletedTitle()))
        return;

    const TTodo* const restored = todos.PopUndo();
    if (restored)
        FTodoApp->AddAssociationIcon(*restored);
    BuildTabs();
    // The user sees what came back, where it stood before it was deleted;
    // a task the rows do not show leaves the last row current.
    VTree->SelectTodo(restored);
    if (!restored || FocusedTodo() != restored)
        SelectLastRow();
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::acReleaseFromParentExecute()
{
    if (ArchiveViewOn())
        return;
    const TWaitCursor waitCursor;
    TTodo* const task = FocusedTodo();
    if (!task || task->ParentID == 0)
        return;
    TTodo* const neighbour = NeighbourOf(*task);
    FTodoApp->FTodos->ReleaseFromParent(*task);
    RefreshRootNodes();
    VTree->ApplySort(false);
    FocusTodoByID(neighbour);
    UpdateActionsAndStatusBar();
}

// --- dragging a task under another --------------------------------------------------

bool TTodoMainForm::VTreeDragOver(const TTodo& dragged, const TTodo* target) const
{
    if (ArchiveViewOn())
        return false;
    // The empty space below the rows takes a task out of its parent.
    if (!target)
        return dragged.ParentID != 0;
    return target != &dragged && !IsAncestorOf(FTodoApp->FTodos->List(), dragged, *target) &&
           target->GetIsTemplate() == dragged.GetIsTemplate();
}

void TTodoMainForm::VTreeDragDrop(TTodo& dragged, TTodo* target)
{
    if (!VTreeDragOver(dragged, target))
        return;
    TTodoHandler& todos = *FTodoApp->FTodos;
    if (target)
        todos.SetParent(dragged, *target);
    else
        todos.ReleaseFromParent(dragged);
    RefreshRootNodes();
    VTree->ApplySort(true);
    // Selecting the task opens its new parent's branch.
    FocusTodoByID(&dragged);
    VTree->AutoFitColumns();
    UpdateActionsAndStatusBar();
}

bool TTodoMainForm::VTreeDragEvent(QDropEvent& event)
{
    // Only a row of this tree, dragged from here, can be dropped on it.
    TTodo* const dragged = FTodoApp && event.source() == VTree ? FDragNode : nullptr;
    TTodo* const target = FTreeModel->TodoOfIndex(VTree->indexAt(event.position().toPoint()));
    if (!dragged || !VTreeDragOver(*dragged, target)) {
        // Entering is allowed, so that the rows under the pointer are asked as it moves.
        if (dragged && event.type() == QEvent::DragEnter)
            event.acceptProposedAction();
        else
            event.ignore();
        return true;
    }
    event.setDropAction(Qt::MoveAction);
    event.accept();
    if (event.type() == QEvent::Drop) {
        // The tree is rebuilt once the drag has ended and the view is done with the event.
        QTimer::singleShot(0, this, [this, dragged, target] {
            RunCommand([this, dragged, target] {
                TTodo* const stillDragged = StillListed(dragged);
                TTodo* const stillTarget = StillListed(target);
                if (stillDragged && (stillTarget || !target))
                    VTreeDragDrop(*stillDragged, stillTarget);
            });
        });
    }
    return true;
}
