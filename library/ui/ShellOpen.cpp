#include "library/ui/ShellOpen.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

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

// Read the way a browser's address bar reads what is typed: a path that
// exists (also relative to the working folder) is that file, an address
// without a scheme ("www.example.com") gets one, a blank stays part of it.
// Text that reads as neither, or whose one-letter scheme is the drive of a
// Windows path from older data, is taken as a file name.
QUrl targetUrl(const QString& target)
{
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath());
    if (url.isValid() && url.scheme().size() != 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

// The desktop's opener reports success as soon as it has started, also for
// a file that is not there, so a missing file is caught here.
bool missingLocalFile(const QUrl& url)
{
    return url.isLocalFile() && !QFileInfo::exists(url.toLocalFile());
}

bool openUrl(const QUrl& url)
{
    const ShellOpenPlatform::UrlOpener& opener = ShellOpenPlatform::urlOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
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

void ShellOpen(const QString& Target)
{
    if (Target.isEmpty())
        return;
    const QUrl url = targetUrl(Target);
    if (missingLocalFile(url) || !openUrl(url))
        beep();
}
