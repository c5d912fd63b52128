// Work that selects a task without the user pointing at it - what a done
// box click holds back, the timer's rebuild, the editor's OK, undo, Find,
// a lookup list or the filter dialog closing - leaves
// the rows the user sees where they stand: the next click lands on the task
// he aimed at. Only a row the filter takes away leaves.

#include "tests/display/MainFormOnDisplay.h"
#include "tests/mainwindow/DialogCommandsFixture.h"
#include "tests/support/QStringPrinter.h"

#include "dialogs/FilterDialog.h"
#include "dialogs/LookupListDialog.h"
#include "mainwindow/FindDialog.h"
#include "mainwindow/TaskTabBar.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// The long list alone; or with a template whose instance sorts below the
// numbered tasks or, sorted the other way, above them.
enum class TList { Plain, TemplateBelow, TemplateAbove };

class RowsStandStillOnDisplayTest : public MainFormOnDisplayTest {
protected:
    static constexpr int NumberedTasks = 60;

    static QString Numbered(int number) { return QStringLiteral("Task %1").arg(number, 2, 10, QLatin1Char('0')); }

    // Sixty open tasks after the fixture's: many more rows than the window shows.
    static void InsertNumberedTasks()
    {
        TNexusDbHandler db(DocumentsFolder);
        TTodoHandler todos(db);
        todos.LoadAll();
        for (int number = 1; number <= NumberedTasks; ++number) {
            TTodo* const task = todos.NewTodo();
            task->Title = Numbered(number);
            task->StatusID = TodoStatus::Open;
            task->Created = task->Changed = Clock::Now() - 10.0;
            task->SortIndex = todos.List().Count();
            todos.DbInsert(*task, QLatin1String(TodoTable::Live), true);
        }
    }

    // The long list sorted by title, without pages, with or without the
    // filter (see TList).
    void StartLongList(bool hideFinished, TList list = TList::Plain)
    {
        const bool withTemplate = list != TList::Plain;
        StartShown(
            [hideFinished, list](TTdAppOptions& o) {
                o.QuickFilterMode = GroupMode::None;
                o.SortElement1 = TodoColumn::Title;
                o.SortAsc1 = list != TList::TemplateAbove;
                o.ViewTemplates = false;
                o.ConfirmDelete = false;
                o.ConfirmUndoDelete = false;
                if (hideFinished)
                    HideFinished(o);
            },
            false,
            [withTemplate] {
                InsertNumberedTasks();
                if (withTemplate)
                    InsertDueTemplate();
            });
    }

    // The title of the row at a point of the rows, or nothing.
    QString TitleAt(QPoint at) const
    {
        const TTodo* const todo = Model().TodoOfIndex(Tree().indexAt(at));
        return todo ? todo->Title : QString();
    }
    // The titles of the rows wholly in sight, from the top down.
    std::vector<QString> RowsInSight() const
    {
        std::vector<QString> titles;
        const int x = Tree().columnViewportPosition(TodoColumn::Title) + 2;
        for (int y = 0; y < Tree().viewport()->height();) {
            const QModelIndex row = Tree().indexAt(QPoint(x, y));
            const QRect rect = Tree().visualRect(row);
            if (!row.isValid() || rect.bottom() >= Tree().viewport()->height())
                break;
            titles.push_back(Model().TodoOfIndex(row)->Title);
            y = rect.bottom() + 1;
        }
        return titles;
    }
    QString FirstRowShown() const
    {
        const std::vector<QString> rows = RowsInSight();
        return rows.empty() ? QString() : rows.front();
    }
    int RowHeight() const { return Tree().visualRect(Cell(FirstRowShown(), TodoColumn::Title)).height(); }
    void ShowFirst(const QString& title)
    {
        Tree().scrollTo(Cell(title, TodoColumn::Title), QAbstractItemView::PositionAtTop);
        QTest::qWait(20);
        ASSERT_EQ(FirstRowShown(), title);
    }
    // Where the pointer stands: on the task the user clicked last.
    void ClickTitle(const QString& title)
    {
        Pointer = TitleCenter(title);
        ClickAt(Pointer);
        WaitPastDoubleClick();
    }

    std::map<std::int32_t, std::int32_t> StoredStatuses() const
    {
        std::map<std::int32_t, std::int32_t> statuses;
        const std::unique_ptr<TTodoHandler> stored = StoredTasks();
        for (const auto& todo : stored->List().Tasks())
            statuses[todo->ID] = todo->StatusID;
        return statuses;
    }

    // Opens a dialog of the window by its command and leaves it with the button named.
    template <typename TDialog>
    void LeaveDialog(const char* action, const char* button)
    {
        const TModalAnswer<TDialog> answer([button](TDialog& dialog) { Click(dialog, button); });
        Form->findChild<QAction*>(QLatin1String(action))->trigger();
        ASSERT_TRUE(answer.Answered());
    }

    QPoint Pointer;
};

// One road by which work selects a task. Prepare puts the list where the
// user has it and gives the task the road is about; with the filter on, a
// task that Leaves is taken off the rows by the road.
struct TRoad {
    const char* Name;
    TList List;
    std::function<QString()> Prepare;
    std::function<void(const QString&)> Run;
    bool Leaves;
};

} // namespace

TEST_F(RowsStandStillOnDisplayTest, WorkThatSelectsATaskInSightMovesNoRow)
{
    // The rows in sight from the eleventh on; the row at a part of the
    // view, given as a share of the rows in sight.
    const auto rowInSight = [this](double share) {
        return [this, share] {
            ShowFirst(TopLevelTitle(10));
            const std::vector<QString> rows = RowsInSight();
            return rows.at(static_cast<std::size_t>(share * static_cast<double>(rows.size())));
        };
    };
    const auto lowerRowClicked = [this, rowInSight] {
        const QString clicked = rowInSight(0.85)();
        ClickTitle(clicked);
        return clicked;
    };
    // The pointer on the done box of the row at a part of the view.
    const auto boxInSight = [this, rowInSight](double share) {
        return [this, row = rowInSight(share)] {
            const QString title = row();
            Pointer = DoneBoxCenter(title);
            return title;
        };
    };
    const auto tickBox = [this](const QString&) {
        ClickAt(Pointer);
        WaitPastDoubleClick();
    };
    // The pointer resting on a row in the upper part of the view.
    const auto upperRowPointedAt = [this, rowInSight] {
        const QString title = rowInSight(0.15)();
        Pointer = TitleCenter(title);
        return title;
    };
    const auto timerPass = [this](const QString&) {
        Form->TodoApp()->TimerTick();
        WaitUntil([this] { return InstanceShown(); });
        ASSERT_TRUE(InstanceShown());
    };
    const std::vector<TRoad> roads = {
        {"done box in the upper part", TList::Plain, boxInSight(0.15), tickBox, true},
        {"done box in the middle", TList::Plain, boxInSight(0.5), tickBox, true},
        {"done box in the lower part", TList::Plain, boxInSight(0.85), tickBox, true},
        {"timer's rebuild after a template made a task below the rows in sight", TList::TemplateBelow,
         lowerRowClicked, timerPass, false},
        {"timer's rebuild after a template made a task above the rows in sight", TList::TemplateAbove,
         lowerRowClicked, timerPass, false},
        {"the editor's OK", TList::Plain, lowerRowClicked,
         [this](const QString&) {
             const TModalAnswer<QDialog> answer([](QDialog& editor) { Click(editor, "CmdOK"); });
             QTest::keyClick(&Tree(), Qt::Key_F5);
             ASSERT_TRUE(answer.Answered());
         },
         false},
        {"undo of a delete", TList::Plain, lowerRowClicked,
         [this](const QString& deleted) {
             QTest::keyClick(&Tree(), Qt::Key_Delete);
             ASSERT_EQ(Task(deleted), nullptr);
             QTest::keyClick(&Tree(), Qt::Key_Z, Qt::ControlModifier);
             ASSERT_NE(Task(deleted), nullptr);
             EXPECT_EQ(Form->FocusedTodo(), Task(deleted));
         },
         false},
        {"Find", TList::Plain, upperRowPointedAt,
         [this](const QString& sought) {
             QTest::keyClick(&Tree(), Qt::Key_F, Qt::ControlModifier);
             auto* const box = Form->findChild<TFindDialog*>(QStringLiteral("FindDialog"));
             WaitUntil([box] { return box && QApplication::activeWindow() == box; });
             ASSERT_TRUE(box && QApplication::activeWindow() == box);
             QTest::keyClicks(QApplication::focusWidget(), sought);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
             EXPECT_EQ(Form->FocusedTodo(), Task(sought));
         },
         false},
        {"a lookup list closing", TList::Plain, lowerRowClicked,
         [this](const QString&) { LeaveDialog<TTdEditAuxDialog>("acEditCategory", "CmdClose"); },
         false},
        {"the filter dialog's OK", TList::Plain, lowerRowClicked,
         [this](const QString&) { LeaveDialog<TTdEditFilterDialog>("acEditTodoFilter", "CmdOK"); },
         false},
    };
    for (const bool hideFinished : {false, true}) {
        for (const TRoad& road : roads) {
            SCOPED_TRACE(std::string(road.Name) + (hideFinished ? ", finished tasks hidden" : ", no filter"));
            StartLongList(hideFinished, road.List);
            const QString task = road.Prepare();
            const QString first = FirstRowShown();
            const bool leaves = hideFinished && road.Leaves;
            const QString underPointer = TitleAt(Pointer + QPoint(0, leaves ? RowHeight() : 0));
            ASSERT_NE(first, task);
            ASSERT_FALSE(underPointer.isEmpty());

            road.Run(task);
            EXPECT_EQ(FirstRowShown(), first);
            EXPECT_EQ(TitleAt(Pointer), underPointer);
            Form.reset();
        }
    }
}

TEST_F(RowsStandStillOnDisplayTest, DoneBoxesClickedOneAfterAnotherTickExactlyTheTasksAimedAt)
{
    for (const bool hideFinished : {false, true}) {
        SCOPED_TRACE(hideFinished ? "finished tasks hidden" : "no filter");
        StartLongList(hideFinished);
        ShowFirst(TopLevelTitle(10));
        // Three neighbours below the middle, as the user sees them before the first click.
        const std::vector<QString> rows = RowsInSight();
        const std::vector<QString> aimed(rows.end() - 6, rows.end() - 3);
        std::vector<QPoint> drawn;
        for (const QString& title : aimed)
            drawn.push_back(DoneBoxCenter(title));
        const int rowHeight = RowHeight();
        const auto before = StoredStatuses();

        for (std::size_t each = 0; each < aimed.size(); ++each) {
            // With the filter the rows ticked before have left, and those below moved up.
            const int gone = hideFinished ? static_cast<int>(each) : 0;
            ClickAt(drawn[each] - QPoint(0, gone * rowHeight));
            WaitPastDoubleClick();
        }

        std::set<QString> ticked;
        const std::unique_ptr<TTodoHandler> stored = StoredTasks();
        for (const auto& todo : stored->List().Tasks()) {
            if (todo->StatusID != before.at(todo->ID)) {
                ticked.insert(todo->Title);
                EXPECT_EQ(todo->StatusID, TodoStatus::OK) << todo->Title;
            }
        }
        EXPECT_EQ(ticked, std::set<QString>(aimed.begin(), aimed.end()));
        Form.reset();
    }
}

TEST_F(RowsStandStillOnDisplayTest, PageCaptionsCountOnlyTheRowsLeftAfterATickedRowIsFilteredOut)
{
    StartShown([](TTdAppOptions& o) {
        o.QuickFilterMode = GroupMode::Category;
        o.ShowNumbersOnTabs = true;
        o.HideZeroTabs = false;
        HideFinished(o);
    });
    auto& pages = *Form->findChild<TTaskTabBar*>(QStringLiteral("TabControl"));
    pages.setCurrentIndex(pages.IndexOfGroup(FixtureID::Home));
    QTest::qWait(20);
    // "Buy milk" is finished and filtered out; "Call plumber" is the one row.
    const QString plumber = QStringLiteral("Call plumber");
    ASSERT_EQ(pages.tabText(pages.currentIndex()), QStringLiteral("Home (1)"));
    ASSERT_EQ(RowsInSight(), std::vector<QString>{plumber});

    ClickAt(DoneBoxCenter(plumber));
    WaitPastDoubleClick();
    WaitUntil([&] { return !Tree().IsShown(Cell(plumber, TodoColumn::Title)); });
    EXPECT_EQ(pages.tabText(pages.IndexOfGroup(FixtureID::Home)), QStringLiteral("Home (0)"));
    EXPECT_EQ(pages.tabText(pages.IndexOfGroup(FixtureID::Work)), QStringLiteral("Work (2)"));
    EXPECT_EQ(Stored(Task(plumber)->ID)->StatusID, TodoStatus::OK);
}
