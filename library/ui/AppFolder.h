#pragma once

#include <QString>

namespace GVcl {

// The folder of the program file without a trailing separator ("/" for a
// program in the root folder). Callers add the separator when they build
// file names.
QString GetAppFolder();

} // namespace GVcl
