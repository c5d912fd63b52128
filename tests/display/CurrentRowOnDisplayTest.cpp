// The row the user clicks is the row that is highlighted, the row whose
// notes show and the row every command acts on, whatever happened before
// the click and whatever columns are hidden.

#include "data/TodoText.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/EditorTitleCatcher.h"
#include "tests/support/QStringPrinter.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>

#include "mainwindow/TaskTabBar.h"

#include <optional>

namespace {

class CurrentRowOnDisplayTest : public StartedMainFormTest {
protected:
    // Double-clicks the title cell. The row must be shown, or the case fails and names the title.
    void DoubleClickRow(const QString& title)
    {
        const QModelIndex cell = Cell(title, TodoColumn::Title);
        ASSERT_TRUE(cell.isValid()) << title.toStdString();
        DoubleClickAt(Tree().visualRect(cell).center());
    }
    // Press, release, the double click and its release, as the desktop sends them.
    void DoubleClickAt(QPoint at)
    {
        QWidget* const viewport = Tree().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }
    void ClickTab(int index)
    {
        // Clicks the centre of the tab at that index in the bar named TabControl.
        QTabBar& tabs = *Form->findChild<QTabBar*>(QStringLiteral("TabControl"));
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
    }

    // The titles of the highlighted rows.
    QStringList HighlightedTitles() const
    {
        // selectedIndexes gives one index per selected cell, so each title is added once. Indexes
        // that have no task are skipped.
        QStringList titles;
        for (const QModelIndex& index : Tree().selectionModel()->selectedIndexes())
            if (const TTodo* const todo = Model().TodoOfIndex(index); todo && !titles.contains(todo->Title))
                titles << todo->Title;
        return titles;
    }
    QString CurrentTitle() const
    {
        // Empty when the current index has no task.
        const TTodo* const todo = Model().TodoOfIndex(Tree().currentIndex());
        return todo ? todo->Title : QString();
    }
};

// The enabled states of five actions, compared as a whole and printed by the operator<< below when
// they differ.
struct TActionStates {
    bool Edit, Delete, Archive, Release, Restore;
    bool operator==(const TActionStates&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TActionStates& s)
{
    return out << "edit " << s.Edit << " delete " << s.Delete << " archive " << s.Archive << " release "
               << s.Release << " restore " << s.Restore;
}

} // namespace

TEST_F(CurrentRowOnDisplayTest, TheClickedRowIsHighlightedShownAndActedOnWhateverCameBefore)
{
    struct TCase {
        const char* Name;
        std::function<void(TTdAppOptions&)> Settings;
        // What the user did before the click.
        std::function<void()> Before;
        const char* Clicked;
        TActionStates States;
    };
    // A child row can be released but not archived. Only the archived row offers restore.
    const std::vector<TCase> cases = {
        {"another row right after the start", {}, {}, "Buy milk", {true, true, true, false, false}},
        {"a child row", {}, {}, "Collect figures", {true, true, false, true, false}},
        {"a row of the page just clicked",
         [](TTdAppOptions& o) {
             o.QuickFilterMode = GroupMode::Category;
             o.ExtraAllTab = true;
         },
         [this] { ClickTab(1); }, // Home
         "Buy milk",
         {true, true, true, false, false}},
        {"a row after the grouping rebuilt the rows", {},
         [this] {
             // Grouping by category and then by none rebuilds the rows before the click.
             Action("acByCategory")->trigger();
             Action("acByNone")->trigger();
         },
         "Write report", {true, true, false, false, false}},
        {"the single row of the archive",
         {},
         [this] {
             // The Yes answer lasts only as long as this lambda, so the delete question later in
             // the case gets the default answer.
             TScopedMessageBoxFunction yes([](const TMessageRequest&) { return QMessageBox::Yes; });
             ClickRow(QStringLiteral("Buy milk"));
             Form->acArchiveTaskExecute();
             Action("acViewArchived")->trigger();
             // The archive view holds only the task just archived.
             ASSERT_EQ(Model().rowCount(), 1);
         },
         "Buy milk",
         {true, true, false, false, true}},
        {"a row with the done column hidden", [](TTdAppOptions& o) { o.DisplayDone = false; }, {}, "Call plumber",
         {true, true, false, false, false}},
    };

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartShown(c.Settings);
        if (c.Before)
            c.Before();
        // Expanding all the rows gives child rows such as "Collect figures" a place that can be
        // clicked.
        Tree().expandAll();
        const QString clicked = QString::fromUtf8(c.Clicked);
        TTodo* const task = Task(clicked);
        ASSERT_NE(task, nullptr);

        ClickRow(clicked);

        EXPECT_EQ(HighlightedTitles(), QStringList{clicked});
        EXPECT_EQ(CurrentTitle(), clicked);
        // The pane shows the task's notes with the due date filled in by ExpandDueDate.
        EXPECT_EQ(Notes().toPlainText(), ExpandDueDate(*task, task->Notes));
        const TActionStates states{Action("acEditTodo")->isEnabled(), Action("acDeleteTodo")->isEnabled(),
                                   Action("acArchiveTask")->isEnabled(), Action("acReleaseFromParent")->isEnabled(),
                                   Action("acRestoreArchived")->isEnabled()};
        EXPECT_EQ(states, c.States);

        // Delete asks about the clicked task (the answer is not Yes, so it stays).
        Boxes.clear();
        // The Delete key goes to the tree, and exactly one question box must follow.
        QTest::keyClick(&Tree(), Qt::Key_Delete);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, QStringLiteral("Do you want to delete \"%1\"?").arg(clicked));

        // A double click opens the task editor on i
        EXPECT_EQ(TitleInEditorOpenedBy([&] { DoubleClickRow(clicked); }), std::optional<QString>(clicked));
        // The window is closed so the next case starts on a fresh one.
        Form.reset();
    }
}

TEST_F(CurrentRowOnDisplayTest, TheTreeReportsEachNewCurrentTaskOnceWithItsRowHighlighted)
{
    StartShown();
    Tree().expandAll();
    std::vector<std::pair<const TTodo*, bool>> reports; // the task, and whether its row was highlighted then
    // Each report records the task and whether its row was already in the selection when the
    // signal was sent.
    QObject::connect(&Tree(), &TTaskTreeView::FocusedTodoChanged, [&](TTodo* todo) {
        const QModelIndex row = Model().IndexOfTodo(todo);
        reports.emplace_back(todo, Tree().selectionModel()->rowIntersectsSelection(row.row(), row.parent()));
    });
    // Returns only the reports sent during the gesture.
    const auto reportsAfter = [&](const std::function<void()>& gesture) {
        reports.clear();
        gesture();
        return reports;
    };
    using TReports = std::vector<std::pair<const TTodo*, bool>>;
    const TTodo* const plumber = Task(QStringLiteral("Call plumber"));
    const TTodo* const figures = Task(QStringLiteral("Collect figures"));

    EXPECT_EQ(reportsAfter([&] { ClickRow(plumber->Title); }), (TReports{{plumber, true}}));
    // Clicking the row that is already current sends no report.
    EXPECT_EQ(reportsAfter([&] { ClickRow(plumber->Title); }), TReports{}) << "the same row again";
    EXPECT_EQ(reportsAfter([&] {
                  QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::ControlModifier,
                                    Tree().visualRect(Cell(figures->Title, TodoColumn::Title)).center());
              }),
              (TReports{{figures, true}}))
        << "Ctrl with the button keeps a row highlighted";
    // A second Ctrl-click on the same row sends no report, and the task stays the focused one.
    EXPECT_EQ(reportsAfter([&] {
                  QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::ControlModifier,
                                    Tree().visualRect(Cell(figures->Title, TodoColumn::Title)).center());
              }),
              TReports{});
    EXPECT_EQ(Form->FocusedTodo(), figures);
}

TEST_F(CurrentRowOnDisplayTest, RowsReachedByKeysAreHighlightedWithTheDoneColumnHidden)
{
    StartShown([](TTdAppOptions& o) { o.DisplayDone = false; });
    Tree().expandAll();
    // The row two below the current one is found before the keys are pressed.
    const QModelIndex target = Tree().indexBelow(Tree().indexBelow(Tree().currentIndex()));
    const TTodo* const expected = Model().TodoOfIndex(target);
    ASSERT_NE(expected, nullptr);

    QTest::keyClick(&Tree(), Qt::Key_Down);
    QTest::keyClick(&Tree(), Qt::Key_Down);

    EXPECT_EQ(CurrentTitle(), expected->Title);
    EXPECT_EQ(HighlightedTitles(), QStringList{expected->Title});
    EXPECT_EQ(Form->FocusedTodo(), expected);
    EXPECT_EQ(Notes().toPlainText(), ExpandDueDate(*expected, expected->Notes));
}

TEST_F(CurrentRowOnDisplayTest, ASwitchOfPagesByKeyLeavesNoRowCurrentAsOneByMouse)
{
    StartShown([](TTdAppOptions& o) {
        o.QuickFilterMode = GroupMode::Category;
        o.ExtraAllTab = true;
    });
    ASSERT_TRUE(Tree().hasFocus());
    const QString notesBefore = Notes().toPlainText();

    // Ctrl+Right switches to page 1. What that leaves current, highlighted and in the pane is
    // compared with a switch made by mouse.
    QTest::keyClick(&Tree(), Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(Form->Tabs()->currentIndex(), 1);
    const QString keyCurrent = CurrentTitle();
    const QStringList keyHighlighted = HighlightedTitles();
    const QString keyNotes = Notes().toPlainText();

    // Going by mouse to page 2 and back to page 1 must give the same state as the switch by key.
    ClickTab(2);
    ClickTab(1);
    EXPECT_EQ(keyCurrent, CurrentTitle());
    EXPECT_EQ(keyHighlighted, HighlightedTitles());
    EXPECT_EQ(keyNotes, Notes().toPlainText());
    // The page switch leaves the notes pane alone either way.
    EXPECT_EQ(keyNotes, notesBefore);
    // After the switch no row is current, whether it was made by key or by mouse.
    EXPECT_EQ(CurrentTitle(), QString());
}

TEST_F(CurrentRowOnDisplayTest, ADoubleClickBelowTheRowsOfTheArchiveSaysThatNothingCanBeAdded)
{
    StartShown();
    Action("acViewArchived")->trigger();
    Boxes.clear();
    // The double click lands 5 pixels above the bottom of the viewport, below the rows of the
    // archive.
    DoubleClickAt(QPoint(Tree().viewport()->width() / 2, Tree().viewport()->height() - 5));
    // Gives the message box time to be asked before Boxes is counted.
    QTest::qWait(50);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, QStringLiteral("You cannot add new items when viewing archived items"));
}

TEST_F(CurrentRowOnDisplayTest, KeysATitleEditorLeavesKeepItsRowCurrentWhileItIsOpen)
{
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        StartShown([](TTdAppOptions& o) { o.DisplayDone = true; });
        const QString edited = QStringLiteral("Buy milk");
        // The ID is taken before the edit so that the renamed task can still be read from storage.
        const std::int32_t editedID = Task(edited)->ID;
        Form->FocusTodoByID(Task(edited));
        // F2 opens the title editor. The cast gives null if the editor is not a line edit, and the
        // assertion stops the case then.
        QTest::keyClick(&Tree(), Qt::Key_F2);
        auto* const editor = qobject_cast<QLineEdit*>(Tree().InPlaceEditor());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral(" and"));

        // Each navigation key goes to the editor, which must stay open on the same row while the
        // typing goes on.
        QTest::keyClick(editor, key);
        QTest::keyClicks(editor, QStringLiteral(" bread"));

        EXPECT_EQ(Tree().InPlaceEditor(), editor);
        EXPECT_EQ(CurrentTitle(), edited);
        EXPECT_EQ(HighlightedTitles(), QStringList{edited});
        EXPECT_EQ(Notes().toPlainText(), ExpandDueDate(*Task(edited), Task(edited)->Notes));
        QTest::keyClick(editor, Qt::Key_Return);
        // The model hands the title on once the editor's event is over.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Stored(editedID)->Title == QStringLiteral("Buy milk and bread"); }))
            << Stored(editedID)->Title.toStdString();
        Form.reset();
    }
}
