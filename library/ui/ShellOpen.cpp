#include "library/ui/ShellOpen.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ShellOpenPlatform {
namespace {

UrlOpener& urlOpener()
{
    static UrlOpener opener;
    return opener;
}

Beeper& beeper()
{
    static Beeper beeper;
    return beeper;
}

} // namespace

void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void setBeeper(Beeper beeper)
{
    ShellOpenPlatform::beeper() = std::move(beeper);
}

} // namespace ShellOpenPlatform

namespace {

// "~" and "~/..." name the home folder, as in a shell.
QString withHomeFolder(const QString& target)
{
    if (target == QLatin1String("~") || target.startsWith(QLatin1String("~/")))
        return QDir::homePath() + target.mid(1);
    return target;
}

// A scheme has two letters or more: "C:" begins a Windows path from older
// data, which is a file name.
bool hasScheme(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

// A path that exists (also relative to the working folder) is that file,
// whatever it looks like. Otherwise only a scheme or "www." makes an
// internet address; any other text is the name of a file, so a missing
// document never turns into a web site of the same name.
QUrl targetUrl(const QString& target)
{
    const QFileInfo file(withHomeFolder(target));
    if (!file.exists() && (hasScheme(target) || target.startsWith(QLatin1String("www."), Qt::CaseInsensitive)))
        return QUrl::fromUserInput(target);
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

// The desktop's opener reports success as soon as it has started, also for
// a file that is not there, so a missing file is caught here.
bool missingLocalFile(const QUrl& url)
{
    return url.isLocalFile() && !QFileInfo::exists(url.toLocalFile());
}

void beep()
{
    const ShellOpenPlatform::Beeper& beeper = ShellOpenPlatform::beeper();
    if (beeper)
        beeper();
    else
        QApplication::beep();
}

} // namespace

bool OpenOnDesktop(const QUrl& url)
{
    const ShellOpenPlatform::UrlOpener& opener = ShellOpenPlatform::urlOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

void ShellOpen(const QString& Target)
{
    // Blanks and a line break pasted along with a link are no part of it.
    const QString target = Target.trimmed();
    if (target.isEmpty())
        return;
    const QUrl url = targetUrl(target);
    if (missingLocalFile(url) || !OpenOnDesktop(url))
        beep();
}
