/*
 * Tests switching start at login on and off through a desktop entry file in the user's autostart
 * folder. SetRunAtStartup writes or removes the file at RunAtStartupEntryPath, and
 * DesktopExecValue builds its Exec= value. decodeExecValue reverses that encoding, so each path
 * can be shown to come back as exactly one argument. TearDown switches the entry off after every
 * test, so no test sees another test's file.
 */
#include "data/RunAtStartup.h"
#include "tests/support/QStringPrinter.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

#include <stdexcept>

namespace {

QString readEntry()
{
    // A missing or unreadable entry reads as an empty string.
    QFile file(RunAtStartupEntryPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Reads an Exec= value back the way a desktop environment does: first the
// string escapes of the file, then the quoting of the one argument, and "%%".
QString decodeExecValue(const QString& value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next == 'r' ? QChar('\r')
                       : next == 's' ? QChar(' ') : next;
        } else {
            unescaped += value[i];
        }
    }
    // The argument must be wrapped in double quotes. Anything else gives a marker text that can
    // never equal a path under test.
    if (unescaped.size() < 2 || !unescaped.startsWith('"') || !unescaped.endsWith('"'))
        return QStringLiteral("<not quoted>");
    QString argument;
    // The loop stops before the closing quote, and the i + 2 checks keep an escape or a %% from
    // consuming that quote.
    for (qsizetype i = 1; i + 1 < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (c == '\\' && i + 2 < unescaped.size())
            argument += unescaped[++i];
        else if (c == '%' && i + 2 < unescaped.size() && unescaped[i + 1] == '%')
            argument += unescaped[++i];
        else if (c == '"' || c == '`' || c == '$' || c == '\\' || c == '%')
            return QStringLiteral("<unescaped ") + c + '>';
        else
            argument += c;
    }
    return argument;
}

class RunAtStartupTest : public testing::Test {
protected:
    void TearDown() override { SetRunAtStartup(false); }
    static QString autostartFolder() { return QFileInfo(RunAtStartupEntryPath()).path(); }
};

} // namespace

TEST_F(RunAtStartupTest, EntryLivesInTheUsersAutostartFolder)
{
    EXPECT_EQ(RunAtStartupEntryPath(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                           + "/autostart/vantrel.desktop");
}

TEST_F(RunAtStartupTest, OnWritesTheEntryAndOffRemovesIt)
{
    ASSERT_FALSE(QFile::exists(RunAtStartupEntryPath()));
    // Switching off with no entry present must not throw.
    EXPECT_NO_THROW(SetRunAtStartup(false)); // nothing to remove yet

    SetRunAtStartup(true, QStringLiteral("/opt/vantrel/bin/vantrel"));
    const QSettings entry(RunAtStartupEntryPath(), QSettings::IniFormat);
    EXPECT_EQ(entry.value("Desktop Entry/Type").toString(), u"Application"_s);
    EXPECT_EQ(entry.value("Desktop Entry/Name").toString(), u"Vantrel"_s);
    // The newlines on both sides prove Exec is a whole line of its own holding only the quoted
    // path.
    EXPECT_TRUE(readEntry().contains("\nExec=\"/opt/vantrel/bin/vantrel\"\n")) << readEntry();

    SetRunAtStartup(true); // again, now for the running program: the entry is replaced
    EXPECT_TRUE(readEntry().contains(DesktopExecValue(QCoreApplication::applicationFilePath())));
    EXPECT_FALSE(readEntry().contains("/opt/vantrel"));

    SetRunAtStartup(false);
    EXPECT_FALSE(QFile::exists(RunAtStartupEntryPath()));
    EXPECT_NO_THROW(SetRunAtStartup(false));
}

TEST_F(RunAtStartupTest, TheEntryIsTheProgramsLauncherAndPassesTheDesktopsCheck)
{
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (tools/install-deps.sh installs it)";

    // A plain path and a path with a space, quotes and a percent sign must both pass validation.
    for (const QString& program : {u"/usr/local/bin/vantrel"_s, u"/home/ann/My \"Programs\"/100%/vantrel"_s}) {
        SetRunAtStartup(true, program);
        // The launcher of the desktop's menus, only started from this path.
        const QSettings entry(RunAtStartupEntryPath(), QSettings::IniFormat);
        EXPECT_EQ(entry.value("Desktop Entry/Icon").toString(), u"vantrel"_s);
        EXPECT_EQ(entry.value("Desktop Entry/Comment").toString(), u"Manage your tasks"_s);

        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(QStringLiteral("desktop-file-validate"), {RunAtStartupEntryPath()});
        ASSERT_TRUE(check.waitForFinished());
        EXPECT_EQ(check.exitCode(), 0) << program << check.readAll().toStdString();
    }
}

TEST_F(RunAtStartupTest, ExecValueKeepsAnyPathOneArgument)
{
    const std::pair<QString, QString> cases[] = {
        {"/usr/bin/vantrel", R"("/usr/bin/vantrel")"},
        {"/home/ann/My Programs/vantrel", R"("/home/ann/My Programs/vantrel")"},
        {R"(/opt/"new"/vantrel)", R"("/opt/\\"new\\"/vantrel")"},
        {R"(/opt/a\b/$HOME/`x`/100%/vantrel)", R"("/opt/a\\\\b/\\$HOME/\\`x\\`/100%%/vantrel")"},
    };
    for (const auto& [path, exec] : cases) {
        EXPECT_EQ(DesktopExecValue(path), exec) << path;
        EXPECT_EQ(decodeExecValue(DesktopExecValue(path)), path) << path;
    }
    // Shell characters, a tab and a newline must all survive. The newline must be escaped, because
    // a raw one would end the Exec line.
    const QString awkward = "/tmp/it's (new)\t#1 & <more>; |x| ~*?\nend";
    EXPECT_EQ(decodeExecValue(DesktopExecValue(awkward)), awkward);
    EXPECT_FALSE(DesktopExecValue(awkward).contains('\n'));
}

TEST_F(RunAtStartupTest, OnFailsWithTheFileNameWhenItCannotWrite)
{
    // A file where the autostart folder should be blocks the entry, even for root.
    QDir(autostartFolder()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(autostartFolder()).path()));
    QFile blocker(autostartFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        SetRunAtStartup(true, QStringLiteral("/usr/bin/vantrel"));
        ADD_FAILURE() << "no error when the entry cannot be written";
    } catch (const std::runtime_error& error) {
        // The error must name the entry file, so the user knows what could not be written.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("vantrel.desktop")) << error.what();
    }
    EXPECT_NO_THROW(SetRunAtStartup(false));
    EXPECT_TRUE(QFileInfo(autostartFolder()).isFile()) << "disabling must not touch what it did not write";
    QFile::remove(autostartFolder());

    // An entry that would start nothing is refused too.
    EXPECT_THROW(SetRunAtStartup(true, QString()), std::runtime_error);
    EXPECT_FALSE(QFile::exists(RunAtStartupEntryPath()));
}
