#pragma once

#include "mainwindow/TaskTreeView.h"
#include "tests/mainwindow/TaskTreeFixture.h"

#include <QStringList>

// A tree far taller than its view: forty top rows "Top 00".."Top 39", each
// over "Child NN" over "Grand NN", every branch open (the default options).
struct DeepBranchesFixture : TaskTreeFixture {
    static constexpr int TopRows = 40;

    static QString Title(const char* kind, int number)
    {
        return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(number, 2, 10, QLatin1Char('0'));
    }

    void AddDeepBranches()
    {
        for (int top = 0; top < TopRows; ++top)
            Add(TaskBuilder().title(Title("Top", top)).child(
                TaskBuilder().title(Title("Child", top)).child(TaskBuilder().title(Title("Grand", top)))));
    }

    // Every title in display order, the branches listed as skipped left out.
    static QStringList TitlesInOrder(const QList<int>& closedTops = {})
    {
        QStringList titles;
        for (int top = 0; top < TopRows; ++top) {
            titles << Title("Top", top);
            if (!closedTops.contains(top))
                titles << Title("Child", top) << Title("Grand", top);
        }
        return titles;
    }

    QModelIndex Row(const QString& title) const { return Model.IndexOfTodo(Task(title)); }

    TTaskTreeView View{Model};
};
