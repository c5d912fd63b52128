// The notes pane below the tree: what the user types there goes into the
// task it shows when it is stored - when the pane loses the input focus,
// before any command or rebuild, or when the program ends; and the question
// before quitting.

#include "mainwindow/MainForm.h"

#include "data/TodoHandler.h"
#include "data/TodoText.h"
#include "library/core/TextHelpers.h"
#include "library/ui/MessageBoxes.h"
#include "mainwindow/ChangeAndWrite.h"
#include "mainwindow/PointerHold.h"
#include "mainwindow/TaskTreeModel.h"
#include "mainwindow/TaskTreeView.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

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
    // The cut joins the paste or typing it shortens: one undo takes both back.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(static_cast<int>(start), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    if (pane.toPlainText().size() > maxLength)
        pane.setPlainText(CutToLength(pane.toPlainText(), maxLength));
    QApplication::beep();
}

// The text as the notes pane gives it back: line ends of every kind become
// "\n", and the pane has its own form of some other characters too.
QString InPaneForm(const QString& text)
{
    QTextDocument document;
    document.setPlainText(text);
    return document.toPlainText();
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
    // The task keeps what is stored, which other writes of it (a reminder
    // answered, the timer pass on a template) write back; its row shows
    // what is typed.
    FNotesTyped = true;
    FTreeModel->ShowTypedNotes(FNotesTodo, meNotes->toPlainText());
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
    FNotesActive = false;
    // Passing through the pane changes nothing, so it sets no change time
    // and moves no row.
    if (!StoreNotesBeingTyped())
        return;
    UpdateActionsAndStatusBar();
    SortWhenFree();
}

void TTodoMainForm::SortWhenFree()
{
    FPointerHold->RunWhenFree([this] {
        Guarded([this] {
            VTree->ApplySort(false);
            VTree->AutoFitColumns();
        });
    });
}

bool TTodoMainForm::StoreNotesBeingTyped()
{
    if (!FNotesTyped || !FTodoApp)
        return false;
    // A task deleted in the meantime is no longer in the list and has
    // nothing left to store.
    TTodo* const todo = StillListed(FNotesTodo);
    const QString text = meNotes->toPlainText();
    // Unchanged means equal to what the task holds now, whoever wrote it
    // last: typing taken back stores nothing.
    const bool changed = todo && text != InPaneForm(ExpandDueDate(*todo, todo->Notes));
    if (changed) {
        TTodoHandler& todos = *FTodoApp->FTodos;
        // Should the write fail, the task keeps what is stored and the pane what was typed.
        ChangeAndWrite(*todo, [&] { todo->Notes = text; }, [&] { todos.DbUpdate(*todo); });
    }
    FNotesTyped = false;
    FTreeModel->ShowTypedNotes(nullptr, {});
    return changed;
}

void TTodoMainForm::FinishUserInput()
{
    if (VTree) {
        VTree->CommitInPlaceEdit();
        // What the user did on the rows and the model reports only once its
        // event is over - a title committed now or by a focus change just
        // before, a done box ticked - is carried out now, before anything
        // reads or removes the tasks. Storing the title may re-sort the rows;
        // the notes pane still shows its task throughout.
        FTreeModel->DeliverReports();
    }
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
