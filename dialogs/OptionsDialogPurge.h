#pragma once

#include "data/AppOptions.h"

class TTodoHandler;

// What the options dialog takes out of the options when it hands them back:
// the traces of task fields that are switched off, and the filter of the
// lookup field the list is grouped by.

// Empties every sort level on the list column, ascending; then a level
// after an empty level is emptied too. Levels never move up.
void RemoveSortColumn(TTdAppOptions& options, int column);

// Takes the first place holding the print column code out of PrintColumn;
// the places behind it close up and the last place becomes empty.
void RemovePrintColumn(TTdAppOptions& options, int code);

// For every switchable task field whose use switch is off: its filter
// settings, the sort levels on its column and its print columns go. A
// switched-off due or reminder range gets the bounds of the tasks of todos.
void PurgeSwitchedOffFields(TTdAppOptions& options, const TTodoHandler& todos);

// A list grouped by a lookup field shows each item on a tab page of its
// own, so that field's filter list is emptied when the grouping turns to it.
void EmptyGroupedLookupFilter(TTdAppOptions& options);
