#pragma once

#include <QString>

#include <functional>

// Help by context number: every window asks for its page through
// ShowHelpContext, so tests and the main window can put their own handler in
// place of the desktop browser.

using HelpHandler = std::function<void(int context)>;

void ShowHelpContext(int context);

// An empty handler restores the default one, OpenHelpPage.
void SetHelpHandler(HelpHandler handler);

// The help pages of a program in programFolder: an installed program finds
// them in its data folder ("<prefix>/share/vantrel/help" for
// "<prefix>/bin"), a program in its build folder in "help" beside itself.
QString HelpFolderOf(const QString& programFolder);

// "<help folder of this program>/<context>.html".
QString HelpPagePath(int context);

// Opens the page of the context with the desktop's browser; beeps once when
// the page is not there, and names the page's file in a message when no
// program can show it.
void OpenHelpPage(int context);
