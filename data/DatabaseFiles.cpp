#include "data/DatabaseFiles.h"

#include "library/core/FileHelpers.h"

#include <QDir>
#include <QFileInfo>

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

void RequireFullDatabaseFolder(const QString& folder, const QString& settingsFile)
{
    if (QDir::isAbsolutePath(folder))
        return;
    throw EOwnHandledError(
        QStringLiteral("The database folder \"%1\" is not a full path. The program did not start, so that no empty "
                       "database is made under the folder it was started from.\n\nIn the settings file \"%2\", "
                       "set DatabaseFolder to the full path of the database folder.")
            .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(settingsFile)));
}

void RequireChosenDatabaseFolder(const QString& folder, bool chosen, const QString& settingsFile)
{
    if (!chosen || QFileInfo(folder).isDir())
        return;
    throw EOwnHandledError(
        QStringLiteral("The database folder \"%1\" does not exist. If it is on a drive or a network share, connect "
                       "it and start the program again. The program did not start, so that no empty database is "
                       "made in its place.\n\nTo start with a new database there, create the folder; to use "
                       "another one, set DatabaseFolder in the settings file \"%2\".")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)), QDir::toNativeSeparators(settingsFile)));
}
