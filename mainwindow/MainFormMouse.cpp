// The task tree's keys and double clicks and the notes pane's focus: Enter
// and a double click open the task editor, a double click on a flag cell
// toggles the flag, on the link cell opens the link, below the rows adds a
// task, and on the done box leaves the box's tick alone.

#include "mainwindow/MainForm.h"

#include "data/TodoHandler.h"
#include "library/ui/ShellOpen.h"
#include "library/ui/WaitCursor.h"
#include "mainwindow/ChangeAndWrite.h"
#include "mainwindow/PointerHold.h"
#include "mainwindow/TaskTreeView.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <optional>
#include <utility>

namespace {

bool IsFlagColumn(int column)
{
    return column == TodoColumn::RedFlag || column == TodoColumn::GreenFlag || column == TodoColumn::BlueFlag;
}

bool TTodo::*FlagOfColumn(int column)
{
    switch (column) {
    case TodoColumn::GreenFlag: return &TTodo::GreenFlag;
    case TodoColumn::BlueFlag: return &TTodo::BlueFlag;
    default: return &TTodo::RedFlag;
    }
}

// Where the style draws the done box of the cell, as the tree's delegate
// finds it for a click.
bool IsOnDoneBox(const QAbstractItemView& view, const QModelIndex& cell, QPoint at)
{
    if (cell.column() != TodoColumn::Done)
        return false;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(cell);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view).contains(at);
}

// Focus that goes to another window or a pop-up menu and comes back does
// not enter or leave the pane: the pane keeps the focus within the window.
bool IsWindowOrPopupSwitch(const QEvent& event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

void TTodoMainForm::ConnectFindNotesAndMouse()
{
    VTree->installEventFilter(this);
    meNotes->installEventFilter(this);
    // The window opens with the focus in the tree, and Tab goes on to the notes.
    setTabOrder(VTree, meNotes);
    VTree->setFocus(Qt::OtherFocusReason);
    // A double click opens the task editor; it does not also open or close the branch.
    VTree->setExpandsOnDoubleClick(false);
    connect(meNotes, &QPlainTextEdit::textChanged, this, [this] { Guarded([this] { meNotesChange(); }); });
    ConnectCommand(acSearchFindTree, [this] { acSearchFindTreeExecute(); });
    ConnectCommand(acSearchFindNextTree, [this] { acSearchFindNextTreeExecute(); });
}

bool TTodoMainForm::TreeAndNotesEvent(QObject* watched, QEvent* event)
{
    if (!VTree || !meNotes)
        return false;
    if (watched == meNotes) {
        if (event->type() == QEvent::FocusIn) {
            Guarded([this] { meNotesEnter(); });
        } else if (event->type() == QEvent::FocusOut && !IsWindowOrPopupSwitch(*event)) {
            // The focus goes on a mouse press before the pressed widget sees it.
            if (static_cast<const QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                FPointerHold->Press();
            Guarded([this] { meNotesExit(); });
        }
        return false;
    }
    // Keys of the title editor come this way too when the editor leaves them.
    if (watched == VTree && event->type() == QEvent::KeyPress && VTree->hasFocus()) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { acEditTodo->trigger(); });
            return true;
        }
        return false;
    }
    if (watched != VTree->viewport())
        return false;

    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    const auto* const mouse = static_cast<const QMouseEvent*>(event);
    const bool left = mouse->button() == Qt::LeftButton;
    if (type != QEvent::MouseButtonRelease) {
        // The task is fixed now, before anything the press stores can move the rows.
        const QPoint at = mouse->position().toPoint();
        const QModelIndex cell = VTree->indexAt(at);
        TTodo* const todo = FTreeModel->TodoOfIndex(cell);
        // The pointer hold watches the whole application, so it has named
        // this press before the tree sees it.
        FPressed = {todo, cell.column(), at, todo && left && (mouse->modifiers() & Qt::ControlModifier),
                    FPointerHold->CurrentPress()};
        // A double click on a done box is the box's: its first click ticked
        // it, and the second neither undoes that nor opens the editor.
        if (type == QEvent::MouseButtonDblClick && left && !IsOnDoneBox(*VTree, cell, at))
            FDoubleClicked = FPressed;
        return false;
    }
    if (!left)
        return false;
    // Only the release that ends the double click's own press carries it
    // out: a drag's loop or a window may have taken that release, and the
    // next one ends another press.
    const std::optional<TPressTarget> target = std::exchange(FDoubleClicked, std::nullopt);
    if (!target || target->Press != FPointerHold->CurrentPress())
        return false;
    // The view finishes with the release first: the command may open a
    // modal window or rebuild the rows. A task gone by then is not clicked.
    QTimer::singleShot(0, this, [this, target = *target] {
        if (target.Todo && !StillListed(target.Todo))
            return;
        RunCommand([this, &target] { NodeDoubleClicked(target.Todo, target.Column); });
    });
    return false;
}

void TTodoMainForm::NodeDoubleClicked(TTodo* todo, int column)
{
    if (!todo) {
        // Below the rows: a new task, never a template; in the archive view
        // the add command says why it cannot add one.
        acAddTodoExecute();
        return;
    }
    if (IsFlagColumn(column)) {
        if (!acViewArchived->isChecked())
            ToggleFlag(*todo, column);
    } else if (column == TodoColumn::Link) {
        if (!todo->Association.isEmpty())
            ShellOpen(todo->Association);
    } else {
        // The editor opens on the task double-clicked, which its press made current.
        VTree->SelectTodo(todo, GVTree::TFocus::Keep);
        if (FocusedTodo() == todo)
            acEditTodo->trigger();
    }
}

void TTodoMainForm::ToggleFlag(TTodo& todo, int column)
{
    const TWaitCursor waitCursor;
    bool TTodo::*const flag = FlagOfColumn(column);
    ChangeAndWrite(todo, [&] { todo.*flag = !(todo.*flag); }, [&] { FTodoApp->FTodos->DbUpdate(todo); });
    if (Options().FilterOn) {
        // The row may no longer pass the filter; when it still does it keeps the focus.
        RefreshRootNodes();
        VTree->SelectTodo(&todo, GVTree::TFocus::Keep);
        VTreeFocusChanged(VTree->FirstSelectedTodo());
    } else {
        VTree->viewport()->update();
    }
    VTree->ApplySort(false);
    VTree->AutoFitColumns();
    UpdateActionsAndStatusBar();
}
