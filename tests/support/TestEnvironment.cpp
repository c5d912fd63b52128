#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace TestEnvironment {
namespace {

std::unique_ptr<QTemporaryDir>& home()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void setEnv(const char* name, const QString& value)
{
    ::setenv(name, value.toLocal8Bit().constData(), 1);
}

} // namespace

void prepareProcess()
{
    setEnv("TZ", QStringLiteral("Europe/Berlin"));
    ::tzset();
    setEnv("LANG", QStringLiteral("en_US.UTF-8"));
    setEnv("LC_ALL", QStringLiteral("en_US.UTF-8"));
#ifdef VANTREL_TEST_ON_DISPLAY
    // Focus, window activation and mouse selection behave as a user sees them
    // only on a real X server; offscreen hides exactly those faults.
    setEnv("QT_QPA_PLATFORM", QStringLiteral("xcb"));
#else
    setEnv("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
#endif

    home() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vantrel-test-XXXXXX"));
    const QString root = home()->path();
    setEnv("HOME", root);
    setEnv("XDG_CONFIG_HOME", root + QStringLiteral("/.config"));
    setEnv("XDG_DATA_HOME", root + QStringLiteral("/.local/share"));
    setEnv("XDG_CACHE_HOME", root + QStringLiteral("/.cache"));
    // A child process that a test starts runs in its parent's session.
    const QString sessionRuntime = qEnvironmentVariable("VANTREL_TEST_SESSION_RUNTIME_DIR");
    if (sessionRuntime.isEmpty()) {
        setEnv("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
        QDir(root).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        setEnv("XDG_RUNTIME_DIR", sessionRuntime);
    }

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QString homeFolder()
{
    return home() ? home()->path() : QString();
}

} // namespace TestEnvironment
