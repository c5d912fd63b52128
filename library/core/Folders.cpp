/*
 * Finds the program's two per-user folders once and keeps them for the rest of the run.
 * ShellGetFolderPath asks the source set by SetFolderPathSource, or Qt's standard locations when
 * none is set. requiredFolder turns a failed lookup into EOwnHandledError. InitFolders builds both
 * paths, passes them to EnsureFolder and only then stores them in the hidden strings that
 * AppDataFolder and DocumentsFolder refer to; ResetFolders empties those strings so InitFolders
 * works again.
 */
#include "library/core/Folders.h"

#include "library/core/FileHelpers.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString appDataFolder;
QString documentsFolder;

FolderPathSource& folderPathSource()
{
    // A function-local static is built on its first call, so the source exists whenever
    // SetFolderPathSource or ShellGetFolderPath first reaches it.
    static FolderPathSource source;
    return source;
}

bool standardFolderPath(int CSIDL, QString& Path)
{
    switch (CSIDL) {
    case CSIDL_APPDATA:
        Path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        break;
    case CSIDL_PERSONAL:
        Path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    default:
        Path.clear();
    }
    return !Path.isEmpty();
}

// The shell folder of that id with a trailing separator, or the error that
// tells the user whom to ask.
QString requiredFolder(int CSIDL, const QString& Company)
{
    QString path;
    if (!ShellGetFolderPath(CSIDL, path))
        throw EOwnHandledError(QStringLiteral("ShellGetFolderPath function not available. Please contact ")
                               + Company + QStringLiteral(" support for help"));
    return FolderWithSeparator(path);
}

} // namespace

const QString& AppDataFolder = appDataFolder;
const QString& DocumentsFolder = documentsFolder;

bool ShellGetFolderPath(int CSIDL, QString& Path)
{
    Path.clear();
    const FolderPathSource& source = folderPathSource();
    // An empty std::function tests false, so the standard locations answer. A source that returns
    // true but leaves Path empty still counts as a failure.
    const bool found = source ? source(CSIDL, Path) : standardFolderPath(CSIDL, Path);
    if (found && !Path.isEmpty())
        return true;
    // Clearing here keeps whatever a failing source wrote out of the caller's Path.
    Path.clear();
    return false;
}

void SetFolderPathSource(FolderPathSource source)
{
    folderPathSource() = std::move(source);
}

void InitFolders(const QString& Company, const QString& Product, const QString& SubFolder)
{
    if (!appDataFolder.isEmpty() || !documentsFolder.isEmpty())
        return;

    // Both lookups come first, so a failure leaves neither folder half set
    // and a later call tries again.
    const QString appData = requiredFolder(CSIDL_APPDATA, Company) + Company + QLatin1Char('/') + Product + QLatin1Char('/');
    QString documents = requiredFolder(CSIDL_PERSONAL, Company) + Product + QLatin1Char('/');
    if (!SubFolder.isEmpty())
        documents += SubFolder + QLatin1Char('/');

    EnsureFolder(appData);
    EnsureFolder(documents);
    appDataFolder = appData;
    documentsFolder = documents;
}

QString FolderWithSeparator(const QString& folder)
{
    // Only '/' counts as a separator. "/home/u/Documents" becomes "/home/u/Documents/", and an
    // empty folder becomes "/".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString ExpandHomeFolder(const QString& folder)
{
    // "~user/x" is not expanded. "~/notes" becomes the home path followed by "/notes", and "~"
    // alone becomes the home path.
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        return QDir::homePath() + folder.mid(1);
    return folder;
}

void ResetFolders()
{
    appDataFolder.clear();
    documentsFolder.clear();
}
