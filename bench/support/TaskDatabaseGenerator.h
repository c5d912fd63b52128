#pragma once

#include <QString>

class TNexusDbHandler;
class TTodoHandler;

// Task databases for benchmarks, generated once per process in a temporary
// folder that lives until the process ends.
//
// The tasks form trees three levels deep (about 40% top-level, 35% children,
// 25% grandchildren), have titles of 10 to 80 and notes of 0 to 800
// characters, a mix of the seven statuses with matching completion times,
// lookup values, created, due and reminder dates around today, flags, and a
// few recurring templates (one in 500) whose next instance is not due for
// weeks, so a template pass over them finds nothing to do.
namespace TaskDatabaseGenerator {

inline constexpr int SmallTaskCount = 10000;
inline constexpr int LargeTaskCount = 100000;

// The folder of a database holding taskCount tasks in "Todos"; generated at the first call.
QString Folder(int taskCount);

// One open database handler per generated folder, shared by every benchmark
// of the process (a folder can be opened by one handler only).
TNexusDbHandler& Database(int taskCount);

// A handler with the whole table loaded, on Database(taskCount).
TTodoHandler& LoadedHandler(int taskCount);

} // namespace TaskDatabaseGenerator
