// The notes pane below the tree: what the user types there goes into the
// task it shows and is stored when the pane loses the input focus or the
// program ends; and the question before quitting.

#include "mainwindow/MainForm.h"

#include "data/TodoHandler.h"
#include "library/core/TextHelpers.h"
#include "library/ui/MessageBoxes.h"
#include "mainwindow/PointerHold.h"
#include "mainwindow/TaskTreeView.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Notes longer than their column cannot be stored whole.
void KeepWithinLength(QPlainTextEdit& pane, qsizetype maxLength)
{
    const QString text = pane.toPlainText();
    const qsizetype excess = text.size() - maxLength;
    if (excess <= 0)
        return;
    // What was just typed or pasted stands before the cursor: that goes.
    QTextCursor cursor = pane.textCursor();
    qsizetype start = std::max<qsizetype>(0, cursor.position() - excess);
    if (start > 0 && text.at(start - 1).isHighSurrogate())
        --start;
    cursor.setPosition(static_cast<int>(start), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (pane.toPlainText().size() > maxLength)
        pane.setPlainText(CutToLength(pane.toPlainText(), maxLength));
    QApplication::beep();
}

} // namespace

void TTodoMainForm::meNotesChange()
{
    if (FNotesUpdating || !FNotesTodo)
        return;
    {
        const QScopedValueRollback updating(FNotesUpdating, true);
        KeepWithinLength(*meNotes, TodoTextLength::Notes);
    }
    // In memory only: the task is stored when the pane loses the focus.
    FNotesTodo->Notes = meNotes->toPlainText();
    if (Options().DisplayNotes)
        VTree->viewport()->update();
    UpdateActionsAndStatusBar();
}

void TTodoMainForm::meNotesEnter()
{
    // Notes cannot be typed without a task to take them.
    if (!FocusedTodo()) {
        VTree->setFocus(Qt::OtherFocusReason);
        return;
    }
    FNotesActive = true;
}

void TTodoMainForm::meNotesExit()
{
    // Only a pane entered for its task is stored when it is left.
    if (!FNotesActive)
        return;
    FNotesActive = false;
    TTodo* const todo = FocusedTodo();
    // The pane shows the notes of FNotesTodo; they never go into another task.
    if (!todo || todo != FNotesTodo)
        return;
    // Passing through the pane changes nothing, so it sets no change time
    // and moves no row.
    const QString text = meNotes->toPlainText();
    if (text == FNotesStored)
        return;
    todo->Notes = text;
    FTodoApp->FTodos->DbUpdate(*todo);
    FNotesStored = text;
    UpdateActionsAndStatusBar();
    // Left by a click, the pane must not move the rows under the pointer
    // before the click has landed.
    FPointerHold->RunWhenFree([this] {
        Guarded([this] {
            VTree->ApplySort(false);
            VTree->AutoFitColumns();
        });
    });
}

void TTodoMainForm::StoreNotesBeingTyped()
{
    // A task deleted in the meantime is no longer in the list and has
    // nothing left to store.
    if (!FNotesActive || !FNotesTodo || !FTodoApp || !FTodoApp->FTodos)
        return;
    TTodoHandler& todos = *FTodoApp->FTodos;
    if (!todos.List().Contains(FNotesTodo))
        return;
    const QString text = meNotes->toPlainText();
    if (text == FNotesStored)
        return;
    FNotesTodo->Notes = text;
    todos.DbUpdate(*FNotesTodo);
    FNotesStored = text;
}

void TTodoMainForm::FinishUserInput()
{
    // Committing the title writes the task and may re-sort the rows; the
    // notes pane still shows its task throughout.
    if (VTree)
        VTree->CommitInPlaceEdit();
    StoreNotesBeingTyped();
}

void TTodoMainForm::NotesFollowCurrentRow()
{
    TTodo* const current = FocusedTodo();
    // The pane already on the current task keeps its text and cursor.
    if (current && current == FNotesTodo)
        return;
    ShowNotesOf(current);
}

bool TTodoMainForm::ConfirmQuit()
{
    if (!FTodoApp || !FTodoApp->FOptions || !Options().ConfirmExit)
        return true;
    const QMessageBox::StandardButton answer =
        ShowMessageBox({this, u"Message"_s, u"Quit Vantrel?"_s, QMessageBox::Question,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel});
    return answer == QMessageBox::Yes;
}

bool TTodoMainForm::FormCloseQuery()
{
    if (!ConfirmQuit())
        return false;
    FinishUserInput();
    return true;
}

void TTodoMainForm::StoreNotesOfTaskLeft(const TTodo* next) noexcept
{
    if (FNotesTodo == next)
        return;
    try {
        StoreNotesBeingTyped();
    } catch (...) {
        ReportError(std::current_exception());
    }
    // The typing goes on for the next task only while the pane still has the
    // input focus (the rows were rebuilt under it). A row chosen from another
    // window, the find box for one, ends it: the pane was left, even though
    // it never heard so while its window was inactive.
    FNotesActive = FNotesActive && QApplication::focusWidget() == meNotes;
}
