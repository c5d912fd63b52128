#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opens a file, folder or internet address with the user's default program.
// Target is read as a browser's address bar reads it: an address with a
// scheme ("https://...", "mailto:...") opens as it is, an existing path (also
// one relative to the working folder) is that file, and "www.example.com"
// is a web address. Nothing happens for an empty Target; when the target is
// a file that does not exist or cannot be opened the program beeps once and
// shows nothing.
void ShellOpen(const QString& Target);

// The desktop edge of ShellOpen, replaceable so tests never open anything.
namespace ShellOpenPlatform {

using UrlOpener = std::function<bool(const QUrl&)>;
using Beeper = std::function<void()>;

// An empty function restores QDesktopServices::openUrl or QApplication::beep.
void setUrlOpener(UrlOpener opener);
void setBeeper(Beeper beeper);

} // namespace ShellOpenPlatform
