#pragma once

#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "library/core/Clock.h"
#include "library/ui/CommonModule.h"
#include "mainwindow/TaskTreeModel.h"
#include "tests/support/TaskBuilder.h"

#include <QTemporaryDir>

#include <array>
#include <memory>
#include <vector>

inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0)
{
    return TDateTime::fromDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A task handler and the five lookup tables on a database in a temporary
// folder, a pinned clock, the shared tree images and a model over them all.
// Tests change Options freely; the model reads it at every request.
struct TaskTreeFixture {
    using TLookupHandlers = std::array<std::unique_ptr<TAuxHandler>, LookupKindCount>;

    static TLookupHandlers LoadLookups(TNexusDbHandler& db)
    {
        TLookupHandlers lookups;
        for (int kind = 0; kind < LookupKindCount; ++kind) {
            lookups[kind] = CreateLookupHandler(db, static_cast<TLookupKind>(kind));
            lookups[kind]->Load();
        }
        return lookups;
    }

    TAuxHandler& Lookup(TLookupKind kind) { return *Lookups[static_cast<int>(kind)]; }

    TTaskTreeContext Context()
    {
        TTaskTreeContext context;
        context.Todos = [this] { return &Todos; };
        context.Options = [this]() -> const TTdAppOptions& { return Options; };
        context.Lookups = {&Lookup(TLookupKind::Category), &Lookup(TLookupKind::Resource),
                           &Lookup(TLookupKind::Type), &Lookup(TLookupKind::Priority),
                           &Lookup(TLookupKind::Status)};
        context.AssociationImageIndex = [this](const TTodo& todo) { return LinkImage(todo); };
        context.SetOptions = [this](const TTdAppOptions& options) {
            Options = options;
            ++SetOptionsCalls;
        };
        return context;
    }

    // Hands the task tree of builder to the handler, as loading would.
    TTodo* Add(const TaskBuilder& builder)
    {
        TTodo* const top = builder.build(Owner);
        for (auto& task : Owner.Tasks)
            Todos.AddTodo(std::move(task));
        Owner.Tasks.clear();
        return top;
    }

    TTodo* Task(const QString& title) const
    {
        for (const auto& task : Todos.List().Tasks())
            if (task->Title == title)
                return task.get();
        return nullptr;
    }

    // Titles of the rows under parent in row order.
    QStringList RowTitles(const QModelIndex& parent = {}) const
    {
        QStringList titles;
        for (int row = 0; row < Model.rowCount(parent); ++row)
            titles << Model.TodoOfIndex(Model.index(row, 0, parent))->Title;
        return titles;
    }

    QStringList ChildTitles(const QString& parentTitle) const
    {
        return RowTitles(Model.IndexOfTodo(Task(parentTitle)));
    }

    Clock::Pinned Now{At(2024, 5, 14, 10, 30)};
    QTemporaryDir Dir;
    TNexusDbHandler Db{Dir.path()};
    TTodoHandler Todos{Db};
    TLookupHandlers Lookups = LoadLookups(Db);
    TTdAppOptions Options;
    std::function<int(const TTodo&)> LinkImage = [](const TTodo&) { return -1; };
    int SetOptionsCalls = 0;
    TCommonModule Images;
    TaskOwner Owner;
    TTaskTreeModel Model{Context()};
};
