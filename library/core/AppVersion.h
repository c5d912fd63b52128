#pragma once

#include <QString>

// The program's version ("1.0.0") and copyright line, both set by the build.
QString GetAppVersion();
QString GetAppCopyright();
