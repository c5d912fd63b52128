/*
 * Tests of the task tree model, built on TaskTreeFixture: each test adds tasks through
 * TaskBuilder, builds the rows with RefreshRootNodes, and reads single cells by task title and
 * column through data(role). Options are often changed after the rebuild and read back at once,
 * with no new rebuild in between. Free tests cover the TaskTreeCells text helpers and the
 * TaskTreeRowLook priority looks. The last test runs QAbstractItemModelTester over rebuilds and
 * sorts.
 */
#include "mainwindow/TaskTreeCells.h"
#include "mainwindow/TaskTreeModel.h"
#include "mainwindow/TaskTreeRowLook.h"
#include "tests/mainwindow/TaskTreeFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QIcon>
#include <QTextDocument>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

class TaskTreeModelTest : public testing::Test, protected TaskTreeFixture {
protected:
    // Task returns the first task with a matching title, so titles within one test must be unique
    // for Cell to hit the intended row.
    QModelIndex Cell(const QString& title, int column) const { return Model.IndexOfTodo(Task(title), column); }
    QVariant Data(const QString& title, int column, int role) const { return Cell(title, column).data(role); }
};

// Plan (with its child Orphan) and the template Weekly, with a look into
// every kind of column.
void AddSampleTree(TaskTreeFixture& f)
{
    // The second argument becomes the item's image index: the Category case below expects image 40
    // for Plan.
    const int work = f.Lookup(TLookupKind::Category).Add(QStringLiteral("Work"), 40).ID;
    // The clock is pinned at 5/14 10:30. Created 5/12 22:30 gives 1.5 days gone. Due 6/1 22:00
    // gives 18 days 11.5 hours left, shown as 18.5.
    f.Add(TaskBuilder()
              .id(7)
              .title(QStringLiteral("Plan %DueDate%"))
              .due(At(2024, 6, 1, 22, 0))
              .created(At(2024, 5, 12, 22, 30))
              .category(work)
              .priority(5)
              .status(TodoStatus::Open)
              .percent(40)
              .notes(QStringLiteral("line one\r\nline two"))
              .with([](TTodo& t) { t.RedFlag = true; })
              .child(TaskBuilder()
                         .title(QStringLiteral("Orphan"))
                         .category(99)
                         .status(TodoStatus::OK)
                         .with([](TTodo& t) {
                             // Reminder type 2 with a date gives the Reminder column image 11 and
                             // the date as its text. Association x.pdf matches the fixture's
                             // LinkImage, which picks the appended icon.
                             t.SetReminderActivated(true);
                             t.ReminderType = 2;
                             t.Reminder = At(2024, 5, 20, 9, 0);
                             t.Association = QStringLiteral("x.pdf");
                         })));
    // A template shows "[TEMPLATE]" before its title, "TEMPLATE" as its due date and image 54 in
    // the Recurring column.
    f.Add(TaskBuilder().title(QStringLiteral("Weekly")).asTemplate());
}

} // namespace

TEST_F(TaskTreeModelTest, CellsShowTextsImagesAndHintsOfEveryKindOfColumn)
{
    // These switches make the ID, reminder, link, recurring and day-count columns show content;
    // the case table depends on all of them.
    Options.DisplayID = true;
    Options.DisplayImageDTReminder = true;
    Options.DisplayImageAssociation = true;
    Options.DisplayRecurring = true;
    Options.DisplayDaysGone = true;
    Options.DisplayDaysLeft = true;
    // A link icon appended to the tree images, as the application object does.
    const int pdf = Images.VTreeImages.AddIcon(Images.VTreeImages.Icon(TreeImage::Dash));
    ASSERT_EQ(pdf, TreeImage::Count);
    LinkImage = [pdf](const TTodo& todo) { return todo.Association.endsWith(QLatin1String(".pdf")) ? pdf : -1; };
    AddSampleTree(*this);
    // Rows exist only once RefreshRootNodes has run, so it comes after the tasks are added.
    Model.RefreshRootNodes(-1);

    struct Case {
        const char* title;
        int column;
        const char* text;
        int image;
        const char* hint;
    };
    // Notes with CRLF give a hint with a single newline, while the Notes column replaces each of
    // \r and \n with a space, giving two blanks. Category 99 has no lookup item, so Orphan's
    // Category cell is empty with image -1.
    const Case cases[] = {
        {"Plan %DueDate%", TodoColumn::Done, "", -1, "Click to change status to OK"},
        {"Plan %DueDate%", TodoColumn::ID, "7", -1, ""},
        {"Plan %DueDate%", TodoColumn::Title, "Plan 6/1/24", -1, "line one\nline two"},
        {"Plan %DueDate%", TodoColumn::Category, "Work", 40, ""},
        {"Plan %DueDate%", TodoColumn::Priority, "Urgent", 4, ""},
        {"Plan %DueDate%", TodoColumn::Created, "5/12/24", -1, "Created 5/12/24 10:30 PM"},
        {"Plan %DueDate%", TodoColumn::Due, "6/1/24", -1, "Due 6/1/24 10:00 PM"},
        {"Plan %DueDate%", TodoColumn::Status, "Open", 29, ""},
        {"Plan %DueDate%", TodoColumn::Percent, "40%", -1, ""},
        {"Plan %DueDate%", TodoColumn::Completed, "-", -1, ""},
        {"Plan %DueDate%", TodoColumn::Link, "", 0, ""},
        {"Plan %DueDate%", TodoColumn::Notes, "line one  line two", -1, ""},
        {"Plan %DueDate%", TodoColumn::Reminder, "", 0, ""},
        {"Plan %DueDate%", TodoColumn::RedFlag, "", 5, "Double-click to clear flag"},
        {"Plan %DueDate%", TodoColumn::GreenFlag, "", -1, "Double-click to set flag"},
        {"Plan %DueDate%", TodoColumn::DaysGone, "1.5", -1, ""},
        {"Plan %DueDate%", TodoColumn::DaysLeft, "18.5", -1, ""},
        {"Plan %DueDate%", TodoColumn::Recurring, "", 0, ""},
        {"Orphan", TodoColumn::Done, "", -1, "Click to change status to Working"},
        {"Orphan", TodoColumn::Category, "", -1, ""},
        {"Orphan", TodoColumn::Link, "", TreeImage::Count, "x.pdf"},
        {"Orphan", TodoColumn::Reminder, "5/20/24 9:00 AM", 11, "Reminder at 5/20/24 9:00 AM"},
        {"Orphan", TodoColumn::Due, "-", -1, ""},
        {"Weekly", TodoColumn::Title, "[TEMPLATE] Weekly", -1, ""},
        {"Weekly", TodoColumn::Due, "TEMPLATE", -1, ""},
        {"Weekly", TodoColumn::Recurring, "", 54, ""},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the task and column in any failure inside this loop.
        SCOPED_TRACE(std::string(c.title) + " column " + std::to_string(c.column));
        const QString title = QString::fromUtf8(c.title);
        ASSERT_TRUE(Cell(title, c.column).isValid());
        EXPECT_EQ(Data(title, c.column, Qt::DisplayRole).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(Data(title, c.column, TaskTreeRole::ImageIndex).toInt(), c.image);
        // Image -1 means no decoration; any index of 0 or more must give an icon.
        EXPECT_EQ(Data(title, c.column, Qt::DecorationRole).isValid(), c.image >= 0);
        EXPECT_EQ(Data(title, c.column, TaskTreeRole::PlainHint).toString(), QString::fromUtf8(c.hint));
    }
    // Only the Done column carries a check state, checked for status OK and unchecked otherwise.
    EXPECT_EQ(Data(QStringLiteral("Orphan"), TodoColumn::Done, Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(Data(QStringLiteral("Weekly"), TodoColumn::Done, Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(Data(QStringLiteral("Weekly"), TodoColumn::Title, Qt::CheckStateRole).isValid());
    // Editing starts from the stored title, with the placeholder not expanded.
    EXPECT_EQ(Data(QStringLiteral("Plan %DueDate%"), TodoColumn::Title, Qt::EditRole).toString(),
              QStringLiteral("Plan %DueDate%"));
    EXPECT_EQ(Data(QStringLiteral("Plan %DueDate%"), TodoColumn::ID, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(TaskTreeModelTest, DisplayOptionsMoveLookupNamesBetweenTextAndHint)
{
    // With category text off, the name moves into the hint and the image stays. With the priority
    // image off, the index drops to -1. The due-time option puts the time into the Due text, so no
    // hint is needed.
    Options.DisplayTextCategory = false;
    Options.DisplayImagePriority = false;
    Options.DisplayDTDueTime = true;
    AddSampleTree(*this);
    Model.RefreshRootNodes(-1);

    const QString plan = QStringLiteral("Plan %DueDate%");
    EXPECT_EQ(Data(plan, TodoColumn::Category, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(Data(plan, TodoColumn::Category, TaskTreeRole::PlainHint).toString(), QStringLiteral("Work"));
    EXPECT_EQ(Data(plan, TodoColumn::Category, TaskTreeRole::ImageIndex).toInt(), 40);
    EXPECT_EQ(Data(plan, TodoColumn::Priority, TaskTreeRole::ImageIndex).toInt(), -1);
    EXPECT_EQ(Data(plan, TodoColumn::Due, Qt::DisplayRole).toString(), QStringLiteral("6/1/24 10:00 PM"));
    EXPECT_EQ(Data(plan, TodoColumn::Due, TaskTreeRole::PlainHint).toString(), QString());
}

TEST_F(TaskTreeModelTest, LookupIdentifiersWithoutAnItemShowNothingAndNeverFail)
{
    // Every lookup identifier points at 99, which no item has.
    Add(TaskBuilder().title(QStringLiteral("Ghost")).category(99).priority(99).status(99).with([](TTodo& t) {
        t.ResID = 99;
        t.TypID = 99;
    }));
    Model.RefreshRootNodes(-1);

    for (const int column : {TodoColumn::Category, TodoColumn::Priority, TodoColumn::Status, TodoColumn::Resource,
                             TodoColumn::Type}) {
        EXPECT_EQ(Data(QStringLiteral("Ghost"), column, Qt::DisplayRole).toString(), QString()) << column;
        EXPECT_EQ(Data(QStringLiteral("Ghost"), column, TaskTreeRole::ImageIndex).toInt(), -1) << column;
    }
    // Every role of every column answers; the row paints like a task without priority.
    for (int column = 0; column < TodoColumnCount; ++column)
        for (int role = 0; role <= TaskTreeRole::PlainHint; ++role)
            Data(QStringLiteral("Ghost"), column, role);
    // Row height is the font size plus 10; an unknown priority uses NoneFont. The Done late row
    // below gives 14 + 10 = 24 the same way.
    EXPECT_EQ(Data(QStringLiteral("Ghost"), TodoColumn::Title, TaskTreeRole::RowHeight).toInt(),
              Options.NoneFont.Size + 10);
}

TEST_F(TaskTreeModelTest, HintsAreEscapedSoMarkupShowsAsTyped)
{
    Add(TaskBuilder()
            .title(QStringLiteral("<b>Bold</b> & co"))
            .notes(QStringLiteral("<i>not italic</i> & a note that is long enough to wrap at the blank"))
            .with([](TTodo& t) { t.Association = QStringLiteral("<img src=x>"); }));
    Model.RefreshRootNodes(-1);
    const QString title = QStringLiteral("<b>Bold</b> & co");

    // The plain hint keeps markup as typed and breaks only after a blank, leaving the blank at the
    // end of the first line.
    EXPECT_EQ(Data(title, TodoColumn::Title, TaskTreeRole::PlainHint).toString(),
              QStringLiteral("<i>not italic</i> & a note that is long \nenough to wrap at the blank"));
    // The tooltip is rich text, so every <, > and & from the notes must arrive as entities.
    const QString tip = Data(title, TodoColumn::Title, Qt::ToolTipRole).toString();
    EXPECT_TRUE(Qt::mightBeRichText(tip)) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QLatin1String("&lt;i&gt;not italic&lt;/i&gt; &amp; a note"))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QLatin1String("<i>"))) << tip.toStdString();
    EXPECT_TRUE(Data(title, TodoColumn::Link, Qt::ToolTipRole).toString().contains(QLatin1String("&lt;img src=x&gt;")));
    // The ID column has no tooltip at all.
    EXPECT_FALSE(Data(title, TodoColumn::ID, Qt::ToolTipRole).isValid());

    // The option is read per request, so the tooltip vanishes with no rebuild.
    Options.ShowNotesAsHint = false;
    EXPECT_FALSE(Data(title, TodoColumn::Title, Qt::ToolTipRole).isValid());
}

TEST(TaskTreeCells, WrapTextBreaksLongLinesAfterABreakCharacter)
{
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    };
    // Breaks fall after a blank, hyphen or tab once a line reaches the width. For "one two three"
    // at width 8, "one two " fills 8, so "three" starts a new line. A word longer than the width
    // stays whole, a run of blanks stays with the word before it, and CRLF becomes LF.
    const Case cases[] = {
        {"short", 10, "short"},
        {"one two three", 8, "one two \nthree"},
        {"well-known fact", 8, "well-\nknown \nfact"},
        {"tab\there now", 5, "tab\t\nhere \nnow"},
        {"unbreakablewordhere then", 5, "unbreakablewordhere \nthen"},
        {"first   second", 8, "first   \nsecond"},
        {"keep\r\nlines", 20, "keep\nlines"},
        {"trailing blank ", 9, "trailing \nblank "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaskTreeCells::WrapText(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.wrapped))
            << c.text;
}

TEST(TaskTreeCells, HeaderCaptionsShortenPictureOnlyColumns)
{
    TTdAppOptions options;
    // Shortening applies only to columns that show just a picture. With its text off, Priority
    // becomes "P", while Category, still showing text, keeps its full name.
    options.ShortColumnNames = true;
    options.DisplayTextPriority = false;
    EXPECT_EQ(TaskTreeCells::HeaderCaption(TodoColumn::Priority, options), QStringLiteral("P"));
    EXPECT_EQ(TaskTreeCells::HeaderCaption(TodoColumn::Category, options), QStringLiteral("Category"));
    EXPECT_EQ(TaskTreeCells::HeaderCaption(TodoColumn::Recurring, options), QStringLiteral("Re"));
    options.ShortColumnNames = false;
    EXPECT_EQ(TaskTreeCells::HeaderCaption(TodoColumn::Priority, options), QStringLiteral("Priority"));
    EXPECT_EQ(TaskTreeCells::HeaderHint(TodoColumn::DaysLeft), QStringLiteral("Days left before Task is due"));
}

TEST_F(TaskTreeModelTest, RowsFollowTheViewAndTheChildrenOfTheGrouping)
{
    AddSampleTree(*this);
    Add(TaskBuilder()
            .title(QStringLiteral("Low"))
            .priority(2)
            .child(TaskBuilder().title(QStringLiteral("Low child")).priority(2)));

    // The return value is the number of root rows: Plan, Weekly and Low, with Orphan and Low child
    // below their parents.
    EXPECT_EQ(Model.RefreshRootNodes(-1), 3);
    EXPECT_THAT(RowTitles(), ElementsAre("Plan %DueDate%", "Weekly", "Low"));
    EXPECT_THAT(ChildTitles(QStringLiteral("Plan %DueDate%")), ElementsAre("Orphan"));
    // IndexOfTodo with a column gives that cell of the row, still parented to Plan's row.
    const QModelIndex orphan = Model.IndexOfTodo(Task(QStringLiteral("Orphan")), TodoColumn::Status);
    EXPECT_EQ(orphan.column(), TodoColumn::Status);
    EXPECT_EQ(orphan.parent(), Model.IndexOfTodo(Task(QStringLiteral("Plan %DueDate%"))));
    EXPECT_EQ(Model.TodoOfIndex(orphan), Task(QStringLiteral("Orphan")));
    EXPECT_EQ(orphan.data(TaskTreeRole::Todo).value<TTodo*>(), Task(QStringLiteral("Orphan")));
    EXPECT_EQ(Model.columnCount(orphan), TodoColumnCount);

    // By priority, page "None" (1): the child of another group stands as a
    // row of its own; page "Low" (2) keeps its child under it.
    Options.QuickFilterMode = GroupMode::Priority;
    // Orphan and Weekly have no priority set and fall on page 1. Plan, at priority 5, is absent,
    // so Orphan rises to the root.
    EXPECT_EQ(Model.RefreshRootNodes(1), 2);
    EXPECT_THAT(RowTitles(), ElementsAre("Orphan", "Weekly"));
    EXPECT_FALSE(Model.IndexOfTodo(Task(QStringLiteral("Plan %DueDate%"))).isValid());
    Model.RefreshRootNodes(2);
    EXPECT_THAT(RowTitles(), ElementsAre("Low"));
    EXPECT_THAT(ChildTitles(QStringLiteral("Low")), ElementsAre("Low child"));

    // Without a handler the tree is empty.
    TTaskTreeContext none = Context();
    // A null handler must give an empty tree rather than a failure.
    none.Todos = [] { return static_cast<TTodoHandler*>(nullptr); };
    TTaskTreeModel empty(none);
    EXPECT_EQ(empty.RefreshRootNodes(-1), 0);
}

TEST_F(TaskTreeModelTest, ALoopOfParentsInDamagedDataShowsEachTaskOnce)
{
    TTodo* const a = Add(TaskBuilder().title(QStringLiteral("A")).child(TaskBuilder().title(QStringLiteral("B"))));
    TTodo* const b = Task(QStringLiteral("B"));
    // Appending A under B closes a parent loop A → B → A.
    b->Children.Append(a);
    Model.RefreshRootNodes(-1);
    // Tree order still lists A and B once each, so the walk stops at a task it has already met.
    EXPECT_EQ(Model.TodosInTreeOrder(), (std::vector<TTodo*>{a, b}));
}

TEST_F(TaskTreeModelTest, RowsTakeTheFontColourAndHeightOfTheirState)
{
    // This size feeds the completed row's height: 14 + 10 = 24.
    Options.CompletedFont.Size = 14;
    Add(TaskBuilder().title(QStringLiteral("Done late")).status(TodoStatus::OK).due(At(2024, 5, 1)).priority(5));
    Add(TaskBuilder().title(QStringLiteral("Cancelled")).status(TodoStatus::Cancelled));
    Add(TaskBuilder().title(QStringLiteral("Late")).due(At(2024, 5, 1)).priority(5));
    Add(TaskBuilder().title(QStringLiteral("Urgent")).priority(5));
    Model.RefreshRootNodes(-1);

    const auto background = [&](const char* title) {
        return Data(QString::fromUtf8(title), TodoColumn::Title, Qt::BackgroundRole).value<QBrush>().color();
    };
    const auto font = [&](const char* title) {
        return Data(QString::fromUtf8(title), TodoColumn::Notes, Qt::FontRole).value<QFont>();
    };
    EXPECT_EQ(background("Done late"), QColor(0x80, 0xFF, 0x80));
    EXPECT_TRUE(font("Done late").strikeOut());
    EXPECT_EQ(Data(QStringLiteral("Done late"), TodoColumn::Title, TaskTreeRole::RowHeight).toInt(), 24);
    EXPECT_TRUE(font("Cancelled").strikeOut());
    EXPECT_EQ(Data(QStringLiteral("Late"), TodoColumn::Title, Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
    EXPECT_EQ(background("Late"), QColor(Qt::white));
    EXPECT_TRUE(font("Urgent").bold());
    EXPECT_EQ(background("Urgent"), QColor(Qt::yellow));

    Options.UseDTDue = false;
    EXPECT_EQ(background("Late"), QColor(Qt::yellow));
}

TEST_F(TaskTreeModelTest, PrioritiesOfTheUserPaintLikeTheBuiltInOneAboveThem)
{
    // Urgent, High, Medium and Low stand at sort indexes 5, 4, 3 and 2; a
    // user's item placed between two takes the look of the one before it.
    TAuxHandler& priorities = Lookup(TLookupKind::Priority);
    // Both items are added and then moved with Exchange. The two asserts pin the final order Soon,
    // Urgent (ID 5), Critical, which the loop relies on.
    const int afterUrgent = priorities.Add(QStringLiteral("Critical"), 4).ID;
    const int belowUrgent = priorities.Add(QStringLiteral("Soon"), 3).ID;
    priorities.Exchange(priorities.IndexOfID(belowUrgent), priorities.IndexOfID(afterUrgent));
    priorities.Exchange(priorities.IndexOfID(belowUrgent), priorities.IndexOfID(5));
    ASSERT_EQ(priorities.IndexOfID(belowUrgent) + 1, priorities.IndexOfID(5));
    ASSERT_EQ(priorities.IndexOfID(5) + 1, priorities.IndexOfID(afterUrgent));

    for (const auto& [id, look] : {std::pair{afterUrgent, TRowLook::Urgent}, std::pair{belowUrgent, TRowLook::High},
                                   std::pair{99, TRowLook::Low}}) {
        TTodo todo;
        todo.PriorityID = id;
        EXPECT_EQ(TaskTreeRowLook::FontLook(todo, Options, &priorities), look) << id;
        if (id != 99) {
            EXPECT_EQ(TaskTreeRowLook::BackLook(todo, Options, &priorities), look) << id;
        }
    }
    // An identifier that no item has sorts at 0 and paints like no priority.
    TTodo unknown;
    unknown.PriorityID = 99;
    EXPECT_EQ(TaskTreeRowLook::BackLook(unknown, Options, &priorities), TRowLook::None);
}

TEST_F(TaskTreeModelTest, PassesTheItemModelTesterThroughRebuildsAndSorts)
{
    Add(TaskBuilder()
            .title(QStringLiteral("c"))
            .child(TaskBuilder().title(QStringLiteral("c2")).child(TaskBuilder().title(QStringLiteral("c2b"))))
            .child(TaskBuilder().title(QStringLiteral("c1")).child(TaskBuilder().title(QStringLiteral("c1a")))));
    Add(TaskBuilder().title(QStringLiteral("a")).child(TaskBuilder().title(QStringLiteral("a1"))));
    Add(TaskBuilder().title(QStringLiteral("b")));

    QStringList warnings;
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture. The
    // list is reached through a static pointer set just before.
    static QStringList* sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            // Debug and info output is ignored. The tester, in Warning mode, reports each failure
            // as a warning, and those are collected.
            if (type != QtDebugMsg && type != QtInfoMsg)
                sink->append(message);
        });
    {
        // The tester lives in this block so it is destroyed, and stops checking, before the
        // previous handler is restored.
        QAbstractItemModelTester tester(&Model, QAbstractItemModelTester::FailureReportingMode::Warning);
        Model.RefreshRootNodes(-1);
        Model.ApplySort(false);
        Model.HeaderClick(TodoColumn::Title);
        Model.HeaderClick(TodoColumn::Created);
        // Setting the first sort element to -1 checks the model stays consistent when the sort is
        // cleared.
        Options.SortElement1 = -1;
        Model.ApplySort(true);
        Options.QuickFilterMode = GroupMode::Status;
        Model.RefreshRootNodes(1);
    }
    // Restoring the previous handler keeps later tests from writing into a list that no longer
    // exists.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}
