/*
 * Finds help pages by context number. A replaceable handler, empty by default, takes each request.
 * Without one, the page file is looked for in the install data folder or beside the program and
 * opened on the desktop.
 */
#include "library/ui/HelpContext.h"

#include "library/ui/AppFolder.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/ShellOpen.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

HelpHandler& helpHandler()
{
    // Function-local, so it is built on first use whatever order the statics start in.
    static HelpHandler handler;
    return handler;
}

} // namespace

void ShowHelpContext(int context)
{
    const HelpHandler& handler = helpHandler();
    if (handler)
        handler(context);
    else
        OpenHelpPage(context);
}

void SetHelpHandler(HelpHandler handler)
{
    helpHandler() = std::move(handler);
}

QString HelpFolderOf(const QString& programFolder)
{
    // Set by the build from the install layout, such as "../share/vantrel/help".
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/" VANTREL_HELP_FROM_PROGRAM));
    // The installed layout wins. When that folder does not exist, as in a build folder, the pages
    // are looked for in help beside the program.
    if (QFileInfo(installed).isDir())
        return installed;
    return programFolder + QStringLiteral("/help");
}

QString HelpPagePath(int context)
{
    // Context 42 gives <help folder>/42.html.
    return HelpFolderOf(GVcl::GetAppFolder()) + QLatin1Char('/') + QString::number(context) + QStringLiteral(".html");
}

void OpenHelpPage(int context)
{
    const QString page = HelpPagePath(context);
    if (!QFileInfo(page).isFile()) {
        QApplication::beep();
        return;
    }
    // A beep alone would leave the user without help; the page itself is
    // there to be opened by hand.
    if (!OpenOnDesktop(QUrl::fromLocalFile(page)))
        ShowMessageBox({QApplication::activeWindow(), QStringLiteral("Message"),
                        QStringLiteral("No program to show help pages was found (xdg-open, from the package "
                                       "xdg-utils). The help page is the file %1: open it in a web browser.")
                            .arg(QDir::toNativeSeparators(page)),
                        QMessageBox::Information, QMessageBox::Ok});
}
