#pragma once

#include "data/Todo.h"

// Whether a task's reminder is to be shown at now: switched on, not yet
// accepted, its time passed (strictly: a reminder at now is not yet due),
// and the task not completed.
bool ReminderIsDue(const TTodo& todo, TDateTime now);
