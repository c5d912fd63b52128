#pragma once

#include <QString>

// Whether a rollback journal (SQLite's "-journal" file) holds a page of its
// database: only such a journal holds changes that a new database in its
// place would take away. The header alone, as a start cut short while it
// set up a new database leaves it, holds none. A file whose header is not a
// journal's, or a name that leads to no regular file, is taken to hold
// pages: nothing shows that it holds none.
bool JournalHoldsPages(const QString& journal);
