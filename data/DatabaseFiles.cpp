/*
 * Checks the names of the database and backup folders before anything is opened or written there,
 * raising EOwnHandledError with a message for the user when a name is empty, relative, missing,
 * not a folder or out of reach. SameFolder and RequireAbsoluteFolder clean names with
 * QDir::cleanPath. The two start-up checks also name the settings file, so the user knows where to
 * set DatabaseFolder.
 */
#include "data/DatabaseFiles.h"

#include "library/core/FileHelpers.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

bool SameFolder(const QString& first, const QString& second)
{
    // cleanPath works on the text only, so a symbolic link and its target still count as two
    // folders.
    return QDir::cleanPath(first) == QDir::cleanPath(second);
}

QString RequireAbsoluteFolder(const QString& folder, const QString& role)
{
    // A name of only blanks counts as not set.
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

// When the user did not choose the folder, it passes without any check, because the default folder
// is made as needed.
void RequireChosenDatabaseFolder(const QString& folder, bool chosen, const QString& settingsFile)
{
    if (!chosen)
        return;
    const QString path = QDir::cleanPath(folder);
    struct stat info {};
    const bool found = ::stat(QFile::encodeName(path).constData(), &info) == 0;
    // errno is read right after stat, before any Qt call can overwrite it, so the message gives
    // stat's own failure.
    const int error = errno;
    if (found && S_ISDIR(info.st_mode))
        return;
    QString problem;
    QString remedy;
    if (found) {
        problem = QStringLiteral("is a file, not a folder");
        remedy = QStringLiteral("Set DatabaseFolder in the settings file \"%1\" to the folder that holds the database.");
    } else if (error != ENOENT && error != ENOTDIR) {
        // There may well be a database behind it, which a new one must not hide.
        problem = QStringLiteral("cannot be reached (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
        remedy = QStringLiteral("Give your user access to the folder and to the folders above it, or set "
                                "DatabaseFolder in the settings file \"%1\" to another folder.");
    } else {
        // ENOENT or ENOTDIR, such as an unmounted drive or a parent that is a file, counts as
        // missing.
        problem = QStringLiteral("does not exist. If it is on a drive or a network share, connect it and start the "
                                 "program again");
        remedy = QStringLiteral("To start with a new database there, create the folder; to use another one, set "
                                "DatabaseFolder in the settings file \"%1\".");
    }
    // The remedy's own %1 is filled with the settings file before it goes in as %3.
    throw EOwnHandledError(QStringLiteral("The database folder \"%1\" %2. The program did not start, so that no "
                                          "empty database is made in its place.\n\n%3")
                               .arg(QDir::toNativeSeparators(path), problem,
                                    remedy.arg(QDir::toNativeSeparators(settingsFile))));
}
