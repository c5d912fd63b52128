#pragma once

#include "data/AppOptions.h"
#include "data/Todo.h"

// Whether a task shows in the list: templates only while ViewTemplates is on,
// then, while FilterOn is on, the flag, notes and lookup tests and the date
// ranges of the filter. Reads nothing but its two arguments.
bool TodoMatchesFilter(const TTodo& todo, const TTdAppOptions& options);
