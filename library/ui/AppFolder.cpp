/*
 * Answers the program file's folder as the application object reports it.
 */
#include "library/ui/AppFolder.h"

#include <QCoreApplication>

namespace GVcl {

QString GetAppFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace GVcl
