#pragma once

#include "data/AppOptions.h"

#include <cstdint>
#include <exception>
#include <functional>

class TAuxHandler;
class TTodo;
class TTodoHandler;

// The five lookup tables whose names, pictures and sort order the tree
// shows. A missing table behaves like one without the item.
struct TTaskLookups {
    const TAuxHandler* Categories = nullptr;
    const TAuxHandler* Resources = nullptr;
    const TAuxHandler* Types = nullptr;
    const TAuxHandler* Priorities = nullptr;
    const TAuxHandler* Status = nullptr;
};

// What the task tree asks of the application object. Everything is asked at
// the moment it is needed, so the tree follows a switch to the archive table
// and every change of the options without being told.
struct TTaskTreeContext {
    // The handler whose tasks the tree shows (the live or the archive table);
    // null gives an empty tree.
    std::function<TTodoHandler*()> Todos;
    // The options record in force.
    std::function<const TTdAppOptions&()> Options;
    TTaskLookups Lookups;
    // The tree image of a task's link, -1 when it has none.
    std::function<int(const TTodo&)> AssociationImageIndex;
    // Receives the whole options record after a header click changed the
    // stored sort levels (HeaderClickSortSaved).
    std::function<void(const TTdAppOptions&)> SetOptions;
    // Receives a failure raised while the tree handled one of its own events
    // (a header click, typing, opening a branch), which may not reach Qt's
    // event loop. Without it such a failure is dropped.
    std::function<void(std::exception_ptr)> HandleError;
};
