#pragma once

#include "library/core/FileHelpers.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

#include <string>


// Fills LargeIcon (32 by 32) and SmallIcon (16 by 16), whichever is given,
// with the picture that stands for the file's type: a known file type shows
// its icon from the desktop's icon theme, and everything else shows bundled
// art chosen by the extension. Never touches the file, so a link to an
// unreachable place costs nothing; never fails.
void GetFileIcons(const QString& FileName, QIcon* LargeIcon, QIcon* SmallIcon);

// Whether the file is an icon file, which shows a picture of its own.
bool IsIconFileName(const QString& FileName);

// The bytes of an icon file, read with plain reads and nothing of Qt's, so
// a file share that stops answering holds no lock the windows need while it
// waits. Nothing for anything but a readable regular file no larger than an
// icon file gets; the file is opened without waiting, so a named pipe or a
// device never makes it wait. path is the file's name as the system spells
// it. Safe on any thread; call it away from the GUI thread.
std::string ReadIconFileBytes(const std::string& path);

// Every picture the bytes of an icon file hold, decoded in memory.
QList<QImage> IconFileImages(const QByteArray& bytes);

// Fills LargeIcon and SmallIcon, whichever is given, with the pictures read
// from an icon file, each size from the one drawn for it; null icons when
// there are none. GUI thread only.
void GetIconFileIcons(const QList<QImage>& Images, QIcon* LargeIcon, QIcon* SmallIcon);
