#pragma once

// What the tests of the main window on a display share: typing as a user
// types, clicks and menus as X sends them, a template that the next timer
// pass makes an instance of, and the database read back on its own connection.

#include "data/TodoText.h"
#include "mainwindow/TaskTabBar.h"
#include "tests/mainwindow/StartedMainForm.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

#include <functional>

enum class TTyping { Notes, Title };

inline const char* NameOf(TTyping typing)
{
    return typing == TTyping::Notes ? "notes being typed" : "title being edited";
}

class MainFormOnDisplayTest : public StartedMainFormTest {
protected:
    static inline const QString TemplateTitle = QStringLiteral("Water the plants");
    static inline const QString TemplateNotes = QStringLiteral("Every pot");

    // A daily template due today at 09:00, shown on its due day: the first
    // timer pass makes one instance of it.
    static void InsertDueTemplate()
    {
        TNexusDbHandler db(DocumentsFolder);
        TTodoHandler todos(db);
        todos.LoadAll();
        TTodo* const templ = todos.NewTodo();
        templ->Title = TemplateTitle;
        templ->Notes = TemplateNotes;
        templ->SetIsTemplate(true);
        templ->TemplateDueMode = 0;
        templ->TemplateDueFactor = 1;
        templ->TemplateShowFactor = 0;
        templ->TemplateFirstDate = Day(0, 9);
        templ->TemplateLastDate = Day(60);
        templ->Created = templ->Changed = Clock::Now() - 10.0;
        templ->SortIndex = todos.List().Count();
        todos.DbInsert(*templ, QLatin1String(TodoTable::Live), true);
    }

    // The template's instance in the window's list, or null.
    TTodo* Instance() const
    {
        for (const auto& todo : Form->TodoApp()->FTodos->List().Tasks())
            if (todo->Title == TemplateTitle && !todo->GetIsTemplate())
                return todo.get();
        return nullptr;
    }
    bool InstanceShown() const { return Instance() && Model().IndexOfTodo(Instance()).isValid(); }

    // Starts typing for the task: notes at the end of its pane, or a new
    // title in its in-place editor (F2).
    void StartTyping(const QString& title, TTyping typing, const QString& typed)
    {
        // Selected as by the keys: a click on the title of a selected row
        // would open the title editor a moment later.
        Form->FocusTodoByID(Task(title));
        Tree().setFocus();
        ASSERT_EQ(Form->FocusedTodo(), Task(title));
        if (typing == TTyping::Notes) {
            QTest::mouseClick(Notes().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            ASSERT_TRUE(Notes().hasFocus());
            QTest::keyClick(&Notes(), Qt::Key_End, Qt::ControlModifier);
        } else {
            QTest::keyClick(&Tree(), Qt::Key_F2);
            ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClicks(QApplication::focusWidget(), typed);
    }

    // The notes pane shows the notes of the current row's task - or, while it
    // keeps the focus on the task whose notes were typed, the typing not
    // stored yet - or, without a current row, nothing and takes no typing.
    void ExpectNotesOnTheCurrentRow(const QString& typedFor = {}, const QString& typed = {}) const
    {
        if (const TTodo* const current = Form->FocusedTodo()) {
            const bool typing = Notes().hasFocus() && current->Title == typedFor;
            EXPECT_EQ(Notes().toPlainText(), typing ? typed : ExpandDueDate(*current, current->Notes))
                << current->Title.toStdString();
            EXPECT_FALSE(Notes().isReadOnly());
        } else {
            EXPECT_EQ(Notes().toPlainText(), QString());
            EXPECT_TRUE(Notes().isReadOnly());
        }
    }

    // The pop-up menu open now, once it has come.
    static QMenu* OpenPopup()
    {
        QMenu* menu = nullptr;
        WaitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; });
        return menu;
    }
    // A right click on the task's cell, as X sends it: the press selects the
    // row and asks for the context menu, whose grab takes the release. Gives the menu.
    QMenu* OpenContextMenu(const QString& title, int column = TodoColumn::Title)
    {
        const QPoint at = Tree().visualRect(Cell(title, column)).center();
        // A right click: the menu comes once the button is up again.
        QTest::mouseClick(Tree().viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, Tree().viewport()->mapToGlobal(at));
        QApplication::sendEvent(Tree().viewport(), &request);
        return OpenPopup();
    }
    // Chooses the action's item of an open menu with the mouse.
    static void ClickMenuItem(QMenu& menu, QAction* action)
    {
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
    }

    int TabOf(std::int32_t group) const { return Form->Tabs()->IndexOfGroup(group); }
    QPoint CellCenter(const QString& title, int column) const
    {
        const QModelIndex cell = Cell(title, column);
        Tree().scrollTo(cell);
        return Tree().visualRect(cell).center();
    }
    // The middle of a tab page in the rows' coordinates.
    QPoint TabCenter(std::int32_t group) const
    {
        const QPoint global = Form->Tabs()->mapToGlobal(Form->Tabs()->tabRect(TabOf(group)).center());
        return Tree().viewport()->mapFromGlobal(global);
    }
    // A filter that lets only unfinished tasks through.
    static void HideFinished(TTdAppOptions& o)
    {
        o.FilterOn = true;
        o.FilterStatus = {TodoStatus::Created, TodoStatus::Open, 4};
    }

    // The title of the top-level row at the position.
    QString TopLevelTitle(int row) const
    {
        const TTodo* const todo = Model().TodoOfIndex(Model().index(row, TodoColumn::Title));
        return todo ? todo->Title : QString();
    }
    QPoint TitleCenter(const QString& title) const
    {
        return Tree().visualRect(Cell(title, TodoColumn::Title)).center();
    }
    QPoint DoneBoxCenter(const QString& title) const
    {
        QStyleOptionViewItem option;
        option.initFrom(&Tree());
        option.rect = Tree().visualRect(Cell(title, TodoColumn::Done));
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        return Tree().style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &Tree()).center();
    }
    // A click as the desktop sends it: the button comes up a moment after it went down.
    void ClickAt(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(Tree().viewport(), Qt::LeftButton, modifiers, at);
        QTest::qWait(20);
        QTest::mouseRelease(Tree().viewport(), Qt::LeftButton, modifiers, at);
        QTest::qWait(20);
    }
    // Press, release, the double click and its release, with the moments between them;
    // `between` runs after the first click, as a timer may.
    void DoubleClickAt(QPoint at, const std::function<void()>& between = {})
    {
        ClickAt(at);
        if (between)
            between();
        QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(20);
        QTest::mouseRelease(Tree().viewport(), Qt::LeftButton, {}, at);
    }
    // Drags from a point of the rows to another point of the window (given
    // in the rows' coordinates; it may lie over the tab pages), as a hand
    // does: the button goes down, the event loop turns, then the pointer
    // moves. A drag runs its own event loop, which the later moves and the
    // release reach from a timer; the drop target answers each move through
    // the X server before a release can drop.
    void DragOnRows(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
    {
        QTest::mousePress(Tree().viewport(), Qt::LeftButton, modifiers, from);
        DragPressedOnRows(from, to, modifiers);
    }
    enum class TDragEnd { Drop, Escape };
    // The same from a button already down at `from`, the second of a double
    // click for one. Escape ends the drag where the drop would be, and the
    // button comes up a moment later.
    void DragPressedOnRows(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, TDragEnd end = TDragEnd::Drop)
    {
        QWidget* const viewport = Tree().viewport();
        const auto move = [viewport, modifiers](QPoint at) {
            QMouseEvent event(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                              modifiers);
            QApplication::sendEvent(viewport, &event);
        };
        const auto release = [=] { QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, to); };
        QTest::qWait(50);
        QTimer::singleShot(100, viewport, [=] { move(to - QPoint(0, 2)); });
        QTimer::singleShot(300, viewport, [=] { move(to); });
        if (end == TDragEnd::Escape) {
            QTimer::singleShot(600, viewport, [viewport] { QTest::keyClick(viewport, Qt::Key_Escape); });
            QTimer::singleShot(700, viewport, release);
        } else {
            QTimer::singleShot(600, viewport, release);
        }
        move(from + QPoint(0, QApplication::startDragDistance() + 2));
        QTest::qWait(800);
    }
    // Lets the rows settle once no second click can come.
    static void WaitPastDoubleClick() { QTest::qWait(QApplication::doubleClickInterval() + 200); }
};

// The database read on its own connection, after the window has gone.
class TasksOnDisk {
public:
    TasksOnDisk() : m_db(DocumentsFolder), m_live(m_db), m_archived(m_db)
    {
        m_live.LoadAll();
        m_archived.LoadAll();
    }
    const TTodo* ByID(std::int32_t id, const char* table = TodoTable::Live) const
    {
        return (QLatin1String(table) == QLatin1String(TodoTable::Archive) ? m_archived : m_live).List().FindByID(id);
    }
    int InstancesOf(const QString& title) const
    {
        int count = 0;
        for (const auto& todo : m_live.List().Tasks())
            if (todo->Title == title && !todo->GetIsTemplate())
                ++count;
        return count;
    }

private:
    TNexusDbHandler m_db;
    TTodoHandler m_live;
    TArchiveHandler m_archived;
};
