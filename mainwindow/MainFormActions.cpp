// The actions of the task, archive and view commands: their connections,
// their enabled, visible and checked states, the keys that switch pages and
// the about box.

#include "mainwindow/MainForm.h"

#include "library/ui/AboutBox.h"
#include "mainwindow/KeyPreview.h"
#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TaskTreeModel.h"
#include "mainwindow/TaskTreeView.h"

#include <QAction>
#include <QKeyEvent>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

void TTodoMainForm::ConnectTaskCommands()
{
    const auto on = [this](QAction* action, std::function<void()> handler) { ConnectCommand(action, std::move(handler)); };
    on(acAddTodo, [this] { acAddTodoExecute(); });
    on(acEditTodo, [this] { acEditTodoExecute(); });
    on(acDeleteTodo, [this] { acDeleteTodoExecute(); });
    on(acEditUndoDelete, [this] { acEditUndoDeleteExecute(); });
    on(acReleaseFromParent, [this] { acReleaseFromParentExecute(); });
    on(acArchiveTask, [this] { acArchiveTaskExecute(); });
    on(acArchiveTasks, [this] { acArchiveTasksExecute(); });
    on(acRestoreArchived, [this] { acRestoreArchivedExecute(); });
    on(acViewArchived, [this] { acViewArchivedExecute(); });
    on(acViewTemplates, [this] { acViewTemplatesExecute(); });
    on(acCreateTemplate, [this] { acCreateTemplateExecute(); });
    on(acHelpAbout, [this] { acHelpAboutExecute(); });
    // These never depend on the state of the list.
    for (QAction* const action : {acViewArchived, acViewTemplates, acHelpAbout})
        action->setEnabled(true);

    FKeyPreview = new TKeyPreview(*this, [this](const QKeyEvent& key) {
        Guarded([this, &key] { FormKeyDown(key.key(), key.modifiers()); });
    });
}

void TTodoMainForm::ConnectTreeCommands()
{
    // The model reports a click or an edit once the event at hand is over;
    // a task that has left the list meanwhile is not followed.
    connect(FTreeModel, &TTaskTreeModel::CheckClicked, this, [this](TTodo* todo, bool checked) {
        RunCommand([this, todo, checked] {
            if (TTodo* const task = StillListed(todo))
                VTreeChecked(*task, checked);
        });
    });
    connect(FTreeModel, &TTaskTreeModel::TitleEdited, this, [this](TTodo* todo, const QString& text) {
        Guarded([this, todo, &text] {
            if (TTodo* const task = StillListed(todo))
                VTreeNewText(*task, text);
        });
    });
    // Tasks dragged with Ctrl can be dropped on other rows.
    VTree->setAcceptDrops(true);
    VTree->viewport()->setAcceptDrops(true);
}

void TTodoMainForm::UpdateActionStates()
{
    const TTdAppOptions& options = Options();
    const TTodoHandler& todos = *FTodoApp->FTodos;
    const bool archived = ArchiveViewOn();
    const TTodo* const selected = FocusedTodo();

    acAddTodo->setEnabled(!archived);
    acDeleteTodo->setEnabled(selected);
    acEditUndoDelete->setEnabled(todos.UndoCount() > 0);
    acEditTodo->setEnabled(selected);
    acReleaseFromParent->setEnabled(selected && selected->ParentID != 0 && !archived);
    acEditPriorities->setVisible(options.UsePriority);
    acEditCategory->setVisible(options.UseCategory);
    acEditCategory->setEnabled(!archived);
    acEditType->setVisible(options.UseType);
    acEditType->setEnabled(!archived);
    acEditResource->setVisible(options.UseResource);
    acEditResource->setEnabled(!archived);
    acEditPriorities->setEnabled(!archived);
    acEditStatus->setEnabled(!archived);
    acArchiveTasks->setEnabled(!archived && (todos.AnyOK() || todos.AnyCancelled()));
    acArchiveTask->setEnabled(!archived && selected && selected->IsCompleted() && selected->ParentID == 0);
    acCreateTemplate->setEnabled(!archived);
    acFilterOnOff->setEnabled(FTodoApp->FOptions->FilterDefined());
    acRestoreArchived->setEnabled(archived && selected);

    // In the due-date groupings no grouping action is checked.
    const std::int32_t mode = options.QuickFilterMode;
    acByNone->setChecked(mode == GroupMode::None);
    acByCategory->setChecked(mode == GroupMode::Category);
    acByCategory->setVisible(options.UseCategory);
    acByResource->setChecked(mode == GroupMode::Resource);
    acByResource->setVisible(options.UseResource);
    acByType->setChecked(mode == GroupMode::Type);
    acByType->setVisible(options.UseType);
    acByStatus->setChecked(mode == GroupMode::Status);
    acByPriority->setChecked(mode == GroupMode::Priority);
    acByPriority->setVisible(options.UsePriority);
}

void TTodoMainForm::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    const int pages = TabControl->count();
    // Ctrl+Left and Ctrl+Right in a title being edited or in the notes pane
    // move the cursor by word only.
    if (!(Shift & Qt::ControlModifier) || pages <= 1 || TitleBeingEdited() || meNotes->hasFocus())
        return;
    const int current = TabControl->currentIndex();
    // Changing the page runs TabControlChange through the tab bar's signal.
    if (Key == Qt::Key_Left)
        TabControl->setCurrentIndex(current < 1 ? pages - 1 : current - 1);
    else if (Key == Qt::Key_Right)
        TabControl->setCurrentIndex(current >= pages - 1 ? 0 : current + 1);
}

void TTodoMainForm::acHelpAboutExecute()
{
    ShowAboutBox(u"Vantrel"_s, u"Vantrel"_s, windowIcon(), false);
}
