#include "data/DatabaseFiles.h"

#include "library/core/FileHelpers.h"

#include <QDir>

bool SameFolder(const QString& first, const QString& second)
{
    return QDir::cleanPath(first) == QDir::cleanPath(second);
}

QString RequireAbsoluteFolder(const QString& folder, const QString& role)
{
    if (folder.trimmed().isEmpty())
        throw EOwnHandledError(QStringLiteral("No %1 is set. Choose a folder in the options.").arg(role));
    if (QDir::isRelativePath(folder))
        throw EOwnHandledError(QStringLiteral("The %1 \"%2\" is not a full path. Choose a folder in the options.")
                                   .arg(role, QDir::toNativeSeparators(folder)));
    return QDir::cleanPath(folder);
}
