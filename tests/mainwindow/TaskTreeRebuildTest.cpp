#include "data/TodoText.h"
#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/TaskTreeFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QHeaderView>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

class TaskTreeRebuildTest : public testing::Test, protected TaskTreeFixture {
protected:
    // Every title of the tree, a parent before its children.
    QStringList TreeTitles() const
    {
        QStringList titles;
        for (const TTodo* const todo : Model.TodosInTreeOrder())
            titles << todo->Title;
        return titles;
    }

    void AddTree()
    {
        Add(TaskBuilder()
                .title(QStringLiteral("b"))
                .created(At(2024, 1, 3))
                .child(TaskBuilder().title(QStringLiteral("b2")).created(At(2024, 1, 1)))
                .child(TaskBuilder().title(QStringLiteral("b1")).created(At(2024, 1, 2))));
        Add(TaskBuilder().title(QStringLiteral("c")).created(At(2024, 1, 1)));
        Add(TaskBuilder().title(QStringLiteral("a")).created(At(2024, 1, 2)));
    }
};

} // namespace

TEST_F(TaskTreeRebuildTest, ASortedRebuildGivesTheRowsOfARebuildAndASortInOneReset)
{
    AddTree();
    Model.RefreshRootNodes(-1);
    Model.ApplySort(false);
    const QStringList sorted = TreeTitles();
    ASSERT_EQ(sorted, QStringList({"a", "b", "b1", "b2", "c"}));

    TTaskTreeView view(Model);
    Options.HeaderClickSortSaved = false;
    view.HeaderClick(TodoColumn::Created);
    ASSERT_EQ(Model.HeaderSortColumn(), TodoColumn::Created);
    QSignalSpy resets(&Model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&Model, &QAbstractItemModel::layoutChanged);
    QSignalSpy headerSort(&Model, &TTaskTreeModel::HeaderSortChanged);

    // The stored levels end the header sort, as ApplySort does.
    EXPECT_EQ(view.RefreshSortedRootNodes(-1), 3);
    EXPECT_EQ(TreeTitles(), sorted);
    EXPECT_EQ(Model.HeaderSortColumn(), -1);
    EXPECT_EQ(view.header()->sortIndicatorSection(), -1);
    EXPECT_EQ(headerSort.count(), 1);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(layouts.count(), 0);

    // Without levels the rows keep the view order.
    Options.SortElement1 = -1;
    Model.RefreshSortedRootNodes(-1);
    EXPECT_EQ(TreeTitles(), QStringList({"b", "b2", "b1", "c", "a"}));
}

TEST_F(TaskTreeRebuildTest, TitlesSortAsTheyReadAtEachRebuild)
{
    AddTree();
    Model.RefreshSortedRootNodes(-1);
    ASSERT_THAT(RowTitles(), ElementsAre("a", "b", "c"));

    Task(QStringLiteral("a"))->Title = QStringLiteral("d");
    Model.RefreshSortedRootNodes(-1);
    EXPECT_THAT(RowTitles(), ElementsAre("b", "c", "d"));

    // A title that shows its due date sorts by the date it shows now.
    const QString middle = DateToText(At(2024, 5, 5));
    Task(QStringLiteral("b"))->Title = middle;
    TTodo* const dated = Task(QStringLiteral("c"));
    dated->Title = QStringLiteral("%DUEDATE%");
    dated->Due = At(2024, 1, 5);
    Model.RefreshSortedRootNodes(-1);
    EXPECT_THAT(RowTitles(), ElementsAre("%DUEDATE%", middle, "d"));
    dated->Due = At(2024, 9, 5);
    Model.RefreshSortedRootNodes(-1);
    EXPECT_THAT(RowTitles(), ElementsAre(middle, "%DUEDATE%", "d"));
}

TEST_F(TaskTreeRebuildTest, RowsAreFoundAndSortedAfterMostTasksLeftTheTable)
{
    // Tasks that leave the table keep their kept title keys until they
    // outnumber the others; then the keys start afresh, and every task
    // left, and every task added after, must still find its row and sort.
    for (const char* title : {"k", "j", "i", "h", "g", "f", "e", "d"})
        Add(TaskBuilder().title(QString::fromLatin1(title)).created(At(2024, 1, 1)));
    AddTree();
    Model.RefreshSortedRootNodes(-1);
    ASSERT_THAT(RowTitles(), ElementsAre("a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"));

    for (const char* title : {"k", "j", "i", "h", "g", "f", "e", "d"})
        Todos.List().Remove(Task(QString::fromLatin1(title)));
    Add(TaskBuilder().title(QStringLiteral("B")).created(At(2024, 1, 4)));
    Model.RefreshSortedRootNodes(-1);
    EXPECT_THAT(RowTitles(), ElementsAre("a", "b", "B", "c"));
    for (const QString& title : {QStringLiteral("a"), QStringLiteral("b1"), QStringLiteral("B"), QStringLiteral("c")}) {
        const QModelIndex row = Model.IndexOfTodo(Task(title));
        ASSERT_TRUE(row.isValid()) << title.toStdString();
        EXPECT_EQ(Model.TodoOfIndex(row), Task(title)) << title.toStdString();
    }
    EXPECT_THAT(RowTitles(Model.IndexOfTodo(Task(QStringLiteral("b")))), ElementsAre("b1", "b2"));
}

TEST_F(TaskTreeRebuildTest, TitlesAddedOrChangedSinceTheLastSortTakeTheirPlaceAmongTheirEquals)
{
    // Titles met or changed since the last sort are placed among the others
    // one by one; a title equal to another but for case ties with it, and
    // the creation time decides.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
        const QLocale previous;
        QLocale::setDefault(locale);
        while (!Todos.List().Tasks().empty())
            Todos.List().Remove(Todos.List().Tasks().front().get());
        AddTree();
        TTaskTreeModel model(Context());
        const auto sortedTitles = [&] {
            model.RefreshSortedRootNodes(-1);
            QStringList titles;
            for (int row = 0; row < model.rowCount(); ++row)
                titles << model.TodoOfIndex(model.index(row, 0))->Title;
            return titles;
        };
        const std::string name = locale.name().toStdString();
        ASSERT_THAT(sortedTitles(), ElementsAre("a", "b", "c")) << name;

        Add(TaskBuilder().title(QStringLiteral("A")).created(At(2024, 1, 1)));
        EXPECT_THAT(sortedTitles(), ElementsAre("A", "a", "b", "c")) << name;
        Task(QStringLiteral("c"))->Title = QStringLiteral("B");
        EXPECT_THAT(sortedTitles(), ElementsAre("A", "a", "B", "b")) << name;
        Task(QStringLiteral("a"))->Title = QStringLiteral("z");
        EXPECT_THAT(sortedTitles(), ElementsAre("A", "B", "b", "z")) << name;
        Task(QStringLiteral("A"))->Title = QStringLiteral("b");
        EXPECT_THAT(sortedTitles(), ElementsAre("B", "b", "b", "z")) << name;
        // A title whose equal neighbour changed is compared with its new one.
        Add(TaskBuilder().title(QStringLiteral("a")).created(At(2024, 6, 1)));
        EXPECT_THAT(sortedTitles(), ElementsAre("a", "B", "b", "b", "z")) << name;
        Task(QStringLiteral("b"))->Title = QStringLiteral("y");
        EXPECT_THAT(sortedTitles(), ElementsAre("a", "B", "b", "y", "z")) << name;
        QLocale::setDefault(previous);
    }
}
