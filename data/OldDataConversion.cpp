/*
 * Converts an older version's lookup and task files from a folder into database tables within one
 * transaction, and checks whether an earlier start already did so. LookupFiles sets the order
 * (categories, resources, types), then live tasks, then the archive. existingFile guards each
 * step, so missing files are skipped.
 */
#include "data/OldDataConversion.h"

#include "data/AuxHandler.h"
#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"

#include <QDir>
#include <QFileInfo>

std::int32_t ShiftOldLookupID(TLookupKind kind, std::int32_t oldId)
{
    // Example: old status 0 becomes 2 and old category 0 becomes 1; the unsigned addition wraps,
    // so category 2147483647 gives -2147483648 instead of overflowing.
    const std::uint32_t shift = kind == TLookupKind::Status ? 2u : 1u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(oldId) + shift);
}

namespace {

struct TOldLookupFile {
    const char* FileName;
    TLookupKind Kind;
};

// In this order; the types get a plain handler, so none of the built-in types is added.
constexpr TOldLookupFile LookupFiles[] = {
    {OldDataFile::Categories, TLookupKind::Category},
    {OldDataFile::Resources, TLookupKind::Resource},
    {OldDataFile::Types, TLookupKind::Type},
};

// A folder of that name is no data file.
QString existingFile(const QDir& dir, const char* name)
{
    const QString path = dir.filePath(QLatin1String(name));
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

bool OldDataAlreadyConverted(TNexusDbHandler& db, const QString& folder)
{
    const QDir dir(folder);
    const auto converted = [&](const char* file, const char* table) {
        // A table counts only when its source file is also present, so a table with no matching
        // file is not taken as a trace.
        return !existingFile(dir, file).isEmpty() && db.TableExists(QLatin1String(table));
    };
    for (const TOldLookupFile& file : LookupFiles)
        if (converted(file.FileName, LookupTableDef(file.Kind).TableName))
            return true;
    return converted(OldDataFile::Todos, TodoTable::Live) || converted(OldDataFile::Archive, TodoTable::Archive);
}

void ConvertOldData(TNexusDbHandler& db, const QString& folder)
{
    const QDir dir(folder);
    // An exception from any file skips Commit, so no table from this run is kept.
    TDbTransaction transaction(db);
    for (const TOldLookupFile& file : LookupFiles) {
        if (const QString path = existingFile(dir, file.FileName); !path.isEmpty())
            TAuxHandler(db, file.Kind).ConvertFromFile(path);
    }
    if (const QString path = existingFile(dir, OldDataFile::Todos); !path.isEmpty())
        TTodoHandler(db).ImportOldFile(path);
    // The archive comes after the live tasks, so its task identifiers continue from theirs.
    if (const QString path = existingFile(dir, OldDataFile::Archive); !path.isEmpty())
        TArchiveHandler(db).ImportOldFile(path);
    transaction.Commit();
}
