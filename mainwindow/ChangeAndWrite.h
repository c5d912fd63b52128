#pragma once

#include "data/Todo.h"

// Changes a task of the list in memory and writes it; should the write fail,
// the task gets its former values back, so memory never holds what the
// database does not.
template <typename Change, typename Write>
void ChangeAndWrite(TTodo& task, Change&& change, Write&& write)
{
    TTodo before;
    before.Assign(task);
    try {
        change();
        write();
    } catch (...) {
        task.Assign(before);
        throw;
    }
}
