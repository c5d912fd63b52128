#pragma once

#include "library/core/FileHelpers.h"

#include <QIcon>
#include <QString>


// Fills LargeIcon (32 by 32) and SmallIcon (16 by 16), whichever is given,
// with the picture that stands for the file: an icon file shows itself,
// a known file type shows its icon from the desktop's icon theme, and
// everything else shows bundled art chosen by the extension. Never touches
// a file other than an icon file, so a link to an unreachable place costs
// nothing, and reads an icon file only when it is a regular file, so a
// named pipe or a device never makes it wait; never fails.
void GetFileIcons(const QString& FileName, QIcon* LargeIcon, QIcon* SmallIcon);
