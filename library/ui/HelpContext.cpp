#include "library/ui/HelpContext.h"

#include "library/ui/AppFolder.h"
#include "library/ui/ShellOpen.h"

#include <QApplication>
#include <QFileInfo>

namespace {

HelpHandler& helpHandler()
{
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

QString HelpPagePath(int context)
{
    return GVcl::GetAppFolder() + QStringLiteral("/help/") + QString::number(context) + QStringLiteral(".html");
}

void OpenHelpPage(int context)
{
    const QString page = HelpPagePath(context);
    if (QFileInfo(page).isFile())
        ShellOpen(page);
    else
        QApplication::beep();
}
