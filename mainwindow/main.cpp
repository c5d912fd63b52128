#include "library/ui/CommonModule.h"
#include "library/ui/SpeechVoice.h"
#include "mainwindow/FirstPaintExit.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramEnd.h"
#include "mainwindow/TaskTreeView.h"
#include "mainwindow/TerminationSignals.h"
#include "mainwindow/VantrelApplication.h"

#include <QIcon>

#include <cstdio>

int main(int argc, char* argv[])
{
    TVantrelApplication app(argc, argv);
    // The single-instance guard and the settings folder go by these names.
    TVantrelApplication::setApplicationName(QStringLiteral("Vantrel"));
    TVantrelApplication::setOrganizationName(QStringLiteral("Dunmoor"));
    TVantrelApplication::setWindowIcon(QIcon(QStringLiteral(":/vantrel.svg")));
    // The program ends when its main window closes, not when a dialog closes
    // while the window waits in the notification area.
    TVantrelApplication::setQuitOnLastWindowClosed(false);

    // Outlives the window, so a second signal while the settings are being
    // written cannot cut the writing off.
    const TTerminationSignals terminationSignals;
    const TSapiVoiceScope voice;
    const TCommonModule commonModule;
    TTodoMainForm form({.Services = TTodoAppServices::Standard(), .SingleInstance = true, .SystemTrayAvailable = {}});
    const TProgramEnd programEnd(form, terminationSignals);

    if (const std::optional<int> exitCode = StartUpExitCode(form.FormCreate()))
        return *exitCode;
    if (programEnd.Requested())
        return 0;
    if (ExitAfterFirstPaintRequested()) {
        CallAfterFirstPaint(*form.Tree()->viewport(), [] {
            std::puts(FirstTreePaintLine);
            std::printf("%s%ld\n", ResidentMemoryPrefix, ResidentKilobytes());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    form.ShowAtStart();
    return TVantrelApplication::exec();
}
