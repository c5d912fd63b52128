// Finding a task by a piece of its title or notes: the modeless find box,
// Find and Search Again.

#include "mainwindow/MainForm.h"

#include "data/Todo.h"
#include "mainwindow/FindDialog.h"
#include "mainwindow/TaskTreeView.h"

#include <QAction>

#include <algorithm>

void TTodoMainForm::acSearchFindTreeExecute()
{
    FFindNode.reset();
    if (!FindDialog) {
        FindDialog = new TFindDialog(this);
        connect(FindDialog, &TFindDialog::Find, this, [this] { RunCommand([this] { FindDialogFind(); }); });
    }
    FindDialog->Execute();
}

void TTodoMainForm::FindDialogFind()
{
    const QString text = FindDialog ? FindDialog->FindText() : QString();
    if (text.isEmpty())
        return;
    FindNext(text);
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::acSearchFindNextTreeExecute()
{
    FindDialogFind();
}

bool TTodoMainForm::FindNext(const QString& Text)
{
    const std::vector<TTodo*> todos = FTreeModel->TodosInTreeOrder();
    // The first search starts at the top; a later one after the focused row,
    // or after the last match when no row has the focus. A match whose row
    // went with a rebuild leaves nothing to go on from: the top again.
    std::size_t start = 0;
    if (FFindNode) {
        QModelIndex from = VTree->currentIndex();
        if (!from.isValid())
            from = *FFindNode;
        if (const TTodo* const last = FTreeModel->TodoOfIndex(from)) {
            const auto at = std::find(todos.begin(), todos.end(), last);
            if (at != todos.end())
                start = static_cast<std::size_t>(at - todos.begin()) + 1;
        }
    }

    const QString wanted = Text.toUpper();
    bool found = false;
    for (std::size_t i = start; i < todos.size() && !found; ++i) {
        TTodo* const todo = todos[i];
        const QModelIndex index = FTreeModel->IndexOfTodo(todo);
        // A row the filter hides cannot be shown as the match; the search
        // would find it again each time.
        if (!VTree->IsShown(index))
            continue;
        if (todo->Title.toUpper().contains(wanted) || todo->Notes.toUpper().contains(wanted)) {
            FFindNode = QPersistentModelIndex(index);
            VTree->SelectTodo(todo);
            VTree->AutoFitColumns();
            found = true;
        }
    }
    VTree->setFocus(Qt::OtherFocusReason);
    return found;
}

void TTodoMainForm::UpdateFindActions()
{
    const bool hasRows = FTreeModel && FTreeModel->rowCount() > 0;
    acSearchFindTree->setEnabled(hasRows);
    acSearchFindNextTree->setEnabled(hasRows && FindDialog && !FindDialog->FindText().isEmpty());
}
