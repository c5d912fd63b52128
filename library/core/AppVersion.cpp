#include "library/core/AppVersion.h"

#include "AppInfo.h"

QString GetAppVersion()
{
    return QString::fromUtf8(vantrel::appinfo::Version);
}

QString GetAppCopyright()
{
    return QString::fromUtf8(vantrel::appinfo::Copyright);
}
