#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens a file, folder or internet address with the user's default program.
// A path that exists (also one relative to the working folder, or below the
// home folder written as "~/...") is that file or folder. Otherwise Target
// is an internet address only when it has a scheme ("https://...",
// "mailto:...") or begins with "www."; any other text names a file. Blanks
// and line breaks around Target are left out. Nothing happens for an empty
// or blank Target; when the target is a file that does not exist
// or cannot be opened the program beeps once and shows nothing.
void ShellOpen(const QString& Target);

// Hands url to the user's default program for it; false when none could be
// started (on a desktop without xdg-open, for one).
bool OpenOnDesktop(const QUrl& url);

// The desktop edge of ShellOpen, replaceable so tests never open anything.
namespace ShellOpenPlatform {

using UrlOpener = std::function<bool(const QUrl&)>;
using Beeper = std::function<void()>;

// An empty function restores QDesktopServices::openUrl or QApplication::beep.
void setUrlOpener(UrlOpener opener);
void setBeeper(Beeper beeper);

} // namespace ShellOpenPlatform
