#pragma once

#include <QString>

// Whether a string kept from a task still reads as the task's string now.
// The kept copy shares the task's data, so a string changed since has had to
// detach and no longer points at the same data: the usual case, an unchanged
// string, is told without reading its characters.
inline bool SameAsKept(const QString& kept, const QString& now)
{
    return kept.size() == now.size() && (kept.constData() == now.constData() || kept == now);
}
