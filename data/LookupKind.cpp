/*
 * Finds a table's fixed description by kind, with a bounds check, or by its prefix compared
 * without case.
 */
#include "data/LookupKind.h"

#include <stdexcept>

const TLookupTableDef& LookupTableDef(TLookupKind kind)
{
    const int index = static_cast<int>(kind);
    // A kind cast from an outside number may fall outside 0..4; it is refused rather than read
    // past the array.
    if (index < 0 || index >= LookupKindCount)
        throw std::out_of_range("unknown lookup kind");
    return LookupTables[static_cast<std::size_t>(index)];
}

std::optional<TLookupKind> LookupKindFromPrefix(const QString& code)
{
    for (const TLookupTableDef& table : LookupTables)
        if (code.compare(QLatin1String(table.Prefix), Qt::CaseInsensitive) == 0)
            return table.Kind;
    return std::nullopt;
}
