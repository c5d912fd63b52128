#include "library/ui/ShellOpen.h"

#include <QApplication>
#include <QDesktopServices>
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

// An existing file wins over an address reading of its name ("notes:1.txt"
// is a valid file name); a one-letter scheme is taken as a drive of a
// Windows path, which is no address either.
QUrl targetUrl(const QString& target)
{
    if (!QFileInfo::exists(target)) {
        const QUrl address(target, QUrl::StrictMode);
        if (address.isValid() && address.scheme().size() > 1)
            return address;
    }
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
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
    if (!openUrl(targetUrl(Target)))
        beep();
}
