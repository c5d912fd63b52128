#pragma once

#include "library/core/FileHelpers.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>


// Fills LargeIcon (32 by 32) and SmallIcon (16 by 16), whichever is given,
// with the picture that stands for the file's type: a known file type shows
// its icon from the desktop's icon theme, and everything else shows bundled
// art chosen by the extension. Never touches the file, so a link to an
// unreachable place costs nothing; never fails.
void GetFileIcons(const QString& FileName, QIcon* LargeIcon, QIcon* SmallIcon);

// Whether the file is an icon file, which shows a picture of its own.
bool IsIconFileName(const QString& FileName);

// Every picture an icon file holds; none for anything but a readable
// regular file, which is opened without waiting, so a named pipe or a
// device never makes it wait. A file share that stops answering still
// can: call it away from the GUI thread. Safe on any thread.
QList<QImage> ReadIconFileImages(const QString& FileName);

// Fills LargeIcon and SmallIcon, whichever is given, with the pictures read
// from an icon file, each size from the one drawn for it; null icons when
// there are none. GUI thread only.
void GetIconFileIcons(const QList<QImage>& Images, QIcon* LargeIcon, QIcon* SmallIcon);
