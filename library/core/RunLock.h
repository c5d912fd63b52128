#pragma once

#include <QString>

class QLockFile;

// Lock files that one copy of the program holds for its whole run (the
// database folder's and the single-instance guard's).

// Tries once to take the lock. A lock whose owner is not a live process of
// this program is taken over, and so is one whose file is empty or
// unreadable (the owner was killed between creating and writing it, or the
// power failed) when no process holds it open. False when the lock is held
// or cannot be written; lock.error() tells which.
bool TakeRunLock(QLockFile& lock);

// For the message that says the lock is held: the lock file and, when the
// file tells, the process that holds it.
QString HeldLockText(const QLockFile& lock);
