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

} // namespace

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

    if (!QDir().mkpath(QFileInfo(path).path()))
        failWriting(path, QCoreApplication::translate("RunAtStartup", "the folder cannot be created"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        failWriting(path, file.errorString());
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Vantrel\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n")
                              .arg(DesktopExecValue(programPath));
    file.write(entry.toUtf8());
    if (!file.commit())
        failWriting(path, file.errorString());
}
