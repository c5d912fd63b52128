#pragma once

#include <QString>

// Fixed surroundings for every test process: locale, time zone, display and
// per-user folders, so a result never depends on the machine running it.
namespace TestEnvironment {

// Must run before the Qt application object exists.
void prepareProcess();

// The temporary HOME of this process; per-user folders live below it.
QString homeFolder();

} // namespace TestEnvironment
