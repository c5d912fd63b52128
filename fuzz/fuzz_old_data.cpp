// The one-time conversion of the older version's data files into the task
// database. The first byte of the input picks the file ("cat.tbl", "res.tbl",
// "type.tbl", "todo.tbl" or "archive.tbl"), the rest is its content.
//
// A damaged file may only raise the conversion's error or the database's,
// and a conversion that fails leaves none of its tables behind.

#include "data/NexusDbHandler.h"
#include "data/OldDataConversion.h"
#include "data/OldDataReader.h"
#include "fuzz/FuzzScratch.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

namespace {

const QStringList ConvertedTables = {QStringLiteral("Categories"), QStringLiteral("Resources"),
                                     QStringLiteral("Types"), QStringLiteral("Todos"),
                                     QStringLiteral("ArchivedTodos")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TFuzzScratch scratch;
    // One database for the whole run: a fresh one per input would cost more than the conversion.
    static TNexusDbHandler db(scratch.Path(QStringLiteral("db")));
    if (size == 0)
        return 0;

    const QString folder = QStringLiteral("old/");
    if (!QDir().mkpath(scratch.Path(folder)))
        TFuzzScratch::fail("cannot create the folder of the old files");
    for (const char* file : OldDataFile::All)
        scratch.Remove(folder + QLatin1String(file));
    const char* file = OldDataFile::All[data[0] % OldDataFile::All.size()];
    scratch.Write(folder + QLatin1String(file), reinterpret_cast<const char*>(data + 1), size - 1);

    bool converted = false;
    try {
        ConvertOldData(db, scratch.Path(folder));
        converted = true;
    } catch (const EOldDataError&) {
    } catch (const EDatabaseError&) {
    }

    for (const QString& table : ConvertedTables) {
        if (!db.TableExists(table))
            continue;
        if (!converted)
            TFuzzScratch::fail("a failed conversion left a table behind");
        // The next input starts from an empty database again.
        db.Exec(QStringLiteral("DROP TABLE ") + table);
    }
    return 0;
}
