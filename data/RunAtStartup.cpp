#include "data/RunAtStartup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace {

// Inside a quoted argument these four need a backslash.
bool escapedInQuotes(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\');
}

// The string escapes of a desktop entry value, applied after the quoting:
// a backslash is written twice and control characters by name.
QString escapeStringValue(const QString& value)
{
    QString result;
    result.reserve(value.size() * 2);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': result += QLatin1String("\\\\"); break;
        case '\n': result += QLatin1String("\\n"); break;
        case '\t': result += QLatin1String("\\t"); break;
        case '\r': result += QLatin1String("\\r"); break;
        default: result += c;
        }
    }
    return result;
}

[[noreturn]] void failWriting(const QString& path, const QString& reason)
{
    throw std::runtime_error(
        QCoreApplication::translate("RunAtStartup", "Cannot write the autostart entry %1: %2")
            .arg(QDir::toNativeSeparators(path), reason)
            .toStdString());
}

// The program's launcher entry, the one installed for the desktop's menus,
// with its Exec= line naming exactly programPath: the autostart entry and the
// launcher never drift apart.
QString autostartEntry(const QString& programPath)
{
    QFile launcher(QStringLiteral(":/desktopentry/vantrel.desktop"));
    if (!launcher.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::logic_error("The launcher entry is missing from the program's resources.");
    QStringList lines = QString::fromUtf8(launcher.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.startsWith(QLatin1String("Exec=")))
            line = QStringLiteral("Exec=") + DesktopExecValue(programPath);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Resources of a static library must be registered by hand; the name is the
// resource file's, which is why this sits outside any namespace.
static void registerLauncherEntry()
{
    [[maybe_unused]] static const bool registered = [] {
        Q_INIT_RESOURCE(desktopentry);
        return true;
    }();
}

QString RunAtStartupEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/vantrel.desktop");
}

QString DesktopExecValue(const QString& programPath)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (escapedInQuotes(c))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%'); // "%%" is a literal percent sign, not a field code
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return escapeStringValue(quoted);
}

void SetRunAtStartup(bool enable)
{
    SetRunAtStartup(enable, QCoreApplication::applicationFilePath());
}

void SetRunAtStartup(bool enable, const QString& programPath)
{
    const QString path = RunAtStartupEntryPath();
    if (!enable) {
        // Nothing to report either way: no entry means the program does not start.
        QFile::remove(path);
        return;
    }

    if (programPath.isEmpty())
        failWriting(path, QCoreApplication::translate("RunAtStartup", "the program's own path is unknown"));
    if (!QDir().mkpath(QFileInfo(path).path()))
        failWriting(path, QCoreApplication::translate("RunAtStartup", "the folder cannot be created"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        failWriting(path, file.errorString());
    registerLauncherEntry();
    const QString entry = autostartEntry(programPath);
    file.write(entry.toUtf8());
    if (!file.commit())
        failWriting(path, file.errorString());
}
