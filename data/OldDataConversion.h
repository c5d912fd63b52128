#pragma once

#include "data/LookupKind.h"

#include <QString>

#include <array>
#include <cstdint>

class TNexusDbHandler;

// The older version's data files, each optional.
namespace OldDataFile {
inline constexpr char Categories[] = "cat.tbl";
inline constexpr char Resources[] = "res.tbl";
inline constexpr char Types[] = "type.tbl";
inline constexpr char Todos[] = "todo.tbl";
inline constexpr char Archive[] = "archive.tbl";
inline constexpr std::array<const char*, 5> All = {Categories, Resources, Types, Todos, Archive};
} // namespace OldDataFile

// The older version counted lookup items from 0 and had no "-- unknown --"
// status of its own: a converted identifier is the old one plus 1, for
// statuses plus 2. The settings migration shifts the identifiers it holds
// the same way. Wraps around instead of overflowing on a damaged value.
std::int32_t ShiftOldLookupID(TLookupKind kind, std::int32_t oldId);

// Copies the older version's data files found in folder (with or without a
// trailing separator) into new tables: "cat.tbl", "res.tbl" and "type.tbl"
// into "Categories", "Resources" and "Types", "todo.tbl" and "archive.tbl"
// into "Todos" and "ArchivedTodos". A missing file is skipped; a folder with
// none of them converts nothing.
//
// The whole conversion is one transaction: when any file is damaged or any
// target table exists already, EOldDataError (or the database's error) is
// raised and no new table is left behind, so the next start can try again.
// The old files are only read.
void ConvertOldData(TNexusDbHandler& db, const QString& folder);

// Whether the database already holds a table that converting the folder
// would create: the trace of a conversion that committed on an earlier start
// which ended before it could note so in the settings. Converting again
// would stop at that table.
bool OldDataAlreadyConverted(TNexusDbHandler& db, const QString& folder);
