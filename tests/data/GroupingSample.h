#pragma once

#include "data/TodoList.h"
#include "library/core/Clock.h"
#include "tests/support/TaskBuilder.h"

// A small tree across statuses, priorities and due dates, for the grouping
// tests. Today is Tuesday 14 May 2024, 10:00. In list order:
//   A  status 3, priority 2, due today
//     A1 status 3, priority 3, due today
//     A2 status 2, priority 2, due in 3 days
//   B  status 2, priority 4, overdue
//     B1 status 2, priority 4, no due date (overdue as well)
//   T  a template, status 3, priority 2, due today
//   C  status 7, priority 2, due in 40 days
struct GroupingSample {
    static TDateTime Now() { return TDateTime::fromDateTime(QDate(2024, 5, 14), QTime(10, 0)); }

    // Adds the tree through add (the list's or the handler's Add), keeping its links.
    template <typename AddFn>
    static void AddTo(AddFn add)
    {
        const QDate today(2024, 5, 14);
        TaskOwner owner;
        TaskBuilder()
            .title("A").status(3).priority(2).due(today, QTime(9, 0))
            .child(TaskBuilder().title("A1").status(3).priority(3).due(today, QTime(18, 0)))
            .child(TaskBuilder().title("A2").status(2).priority(2).due(today.addDays(3)))
            .build(owner);
        TaskBuilder()
            .title("B").status(2).priority(4).due(today.addDays(-1))
            .child(TaskBuilder().title("B1").status(2).priority(4))
            .build(owner);
        TaskBuilder().title("T").status(3).priority(2).due(today).asTemplate().build(owner);
        TaskBuilder().title("C").status(7).priority(2).due(today.addDays(40)).build(owner);
        for (auto& task : owner.Tasks)
            add(std::move(task));
    }
};
