/*
 * Exercises the file helpers in a fresh temporary folder for each test. It covers copies onto new,
 * longer, shorter and same-named targets, the error texts of failed copies and what those copies
 * leave behind, owner-only creation and copying, nested folder creation, and extension extraction.
 * The fixture's path, write and read helpers set up and inspect files directly through Qt, so each
 * check depends only on the helper under test. errorOf turns a raised EOwnHandledError into its
 * message, so that expected texts can be compared with EXPECT_EQ.
 */
#include "library/core/FileHelpers.h"
#include "tests/support/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileHelpersTest : public testing::Test {
protected:
    // m_dir is a new QTemporaryDir for each test, since gtest builds the fixture anew per test, so
    // names like "source" and "target" never carry over between tests.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // If the open fails, ASSERT_TRUE ends only this helper; the test goes on, and its later read
    // shows the missing content.
    static void write(const QString& file, const QByteArray& content)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    static QByteArray read(const QString& file)
    {
        QFile in(file);
        // A missing or unopenable file reads as "<unreadable>", which no expected content here
        // equals, so a missing target is never mistaken for an empty one, as in the empty-source
        // case.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
    }

    // The message of the EOwnHandledError that action raises, or "<none>".
    template <typename Action>
    static QString errorOf(Action action)
    {
        // Only EOwnHandledError is caught; any other exception leaves the helper and gtest reports
        // it as a failure.
        try {
            action();
        } catch (const EOwnHandledError& error) {
            return error.message();
        }
        return QStringLiteral("<none>");
    }

    QTemporaryDir m_dir;
};

TEST_F(FileHelpersTest, CopyReplacesTheWholeTarget)
{
    // An odd size, 204807 bytes, so it is not a multiple of any power of two. The fill repeats
    // every 251 bytes rather than every 256, so a block written at the wrong offset shows as a
    // mismatch; for example, byte 9 holds 279 % 251 = 28.
    QByteArray large(200 * 1024 + 7, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 31 % 251);
    struct Case {
        QByteArray source;
        const char* oldTarget; // nullptr: no target yet
    };
    // A shorter source over a longer target, which the copy must cut down; no target yet; an empty
    // source, which must leave an empty target; and a source far larger than the rest.
    const Case cases[] = {
        {"short", "a much longer old content"},
        {"new file", nullptr},
        {QByteArray(), "old"},
        {large, "old"},
    };
    for (const Case& c : cases) {
        write(path(QStringLiteral("source")), c.source);
        // Removed first so the nullptr case really starts with no target; otherwise the previous
        // case's target would still be there.
        QFile::remove(path(QStringLiteral("target")));
        if (c.oldTarget)
            write(path(QStringLiteral("target")), c.oldTarget);
        CopyFileStream(path(QStringLiteral("source")), path(QStringLiteral("target")));
        // On a mismatch the source size is printed to tell the cases apart.
        EXPECT_EQ(read(path(QStringLiteral("target"))), c.source) << c.source.size();
    }
}

TEST_F(FileHelpersTest, CopyOntoItselfKeepsTheContent)
{
    write(path(QStringLiteral("same")), "content");
    // Source and target are the same file, and the content must survive, so the target may not be
    // emptied before the source is read.
    CopyFileStream(path(QStringLiteral("same")), path(QStringLiteral("same")));
    EXPECT_EQ(read(path(QStringLiteral("same"))), QByteArray("content"));
}

TEST_F(FileHelpersTest, FailedCopyNamesTheFileAndLeavesTheTargetWhole)
{
    const QString target = path(QStringLiteral("target"));
    write(target, "old content");

    const QString missing = path(QStringLiteral("missing"));
    EXPECT_EQ(errorOf([&] { CopyFileStream(missing, target); }),
              QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));

    // No folder is made along the way: the entry count checked at the end stays at two.
    const QString noFolder = path(QStringLiteral("no/folder/target"));
    write(path(QStringLiteral("source")), "x");
    EXPECT_EQ(errorOf([&] { CopyFileStream(path(QStringLiteral("source")), noFolder); }),
              QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(noFolder));

    // Opens, then fails on the first read: the target must not be cut.
    const QString failingSource = QStringLiteral("/proc/self/mem");
    // Only the start of the message is fixed, since the reason after it comes from the system.
    EXPECT_TRUE(errorOf([&] { CopyFileStream(failingSource, target); })
                    .startsWith(QStringLiteral("Cannot read file \"/proc/self/mem\". ")));
    EXPECT_EQ(read(target), QByteArray("old content"));
    // The two expected files are target and source: the failed copies must add no file, temporary
    // or otherwise, to the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2) << "a temporary file was left behind";
}

// Private data is never readable by others, whatever the file-creation
// mask allows; an existing file is never overwritten by a creation.
TEST_F(FileHelpersTest, OwnerOnlyFilesStayPrivate)
{
    // Kept alive for the whole test body, so every file below is made while it exists.
    const TCommonUmask umask;
    EXPECT_TRUE(CreateOwnerOnlyFile(path(QStringLiteral("new")), "content"));
    EXPECT_EQ(PermissionsOf(path(QStringLiteral("new"))), OwnerReadWrite);
    EXPECT_EQ(read(path(QStringLiteral("new"))), QByteArray("content"));
    // Creating over an existing file returns false and leaves its content as it was.
    EXPECT_FALSE(CreateOwnerOnlyFile(path(QStringLiteral("new")), "other"));
    EXPECT_EQ(read(path(QStringLiteral("new"))), QByteArray("content"));
    // A missing parent folder makes creation fail; this call relies on the content argument's
    // default.
    EXPECT_FALSE(CreateOwnerOnlyFile(path(QStringLiteral("missing/new"))));

    write(path(QStringLiteral("source")), "private");
    write(path(QStringLiteral("shared")), "old");
    // Checked first, so that the loop below proves the owner-only copy changes an existing file's
    // permissions, not only those of a file it creates.
    ASSERT_NE(PermissionsOf(path(QStringLiteral("shared"))), OwnerReadWrite);
    for (const QString& target : {path(QStringLiteral("copy")), path(QStringLiteral("shared"))}) {
        CopyFileStream(path(QStringLiteral("source")), target, TFileAccess::OwnerOnly);
        EXPECT_EQ(PermissionsOf(target), OwnerReadWrite) << target.toStdString();
        EXPECT_EQ(read(target), QByteArray("private"));
    }
}

TEST_F(FileHelpersTest, EnsureFolderCreatesEveryMissingParent)
{
    const QString nested = path(QStringLiteral("a/b/c/"));
    EXPECT_TRUE(EnsureFolder(nested));
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_TRUE(EnsureFolder(nested));

    write(path(QStringLiteral("file")), "x");
    EXPECT_FALSE(EnsureFolder(path(QStringLiteral("file/sub"))));
}

} // namespace

// Slash, backslash and a drive colon, as in "C:setup.exe", all end the folder part. A dot inside a
// folder name, as in "C:\\my.docs\\README", gives no extension. The result is upper-cased with its
// dot, and a trailing dot alone yields ".".
TEST(UpperFileExtension, TakesTheLastDotAfterTheLastSeparator)
{
    const struct {
        const char* name;
        const char* extension;
    } cases[] = {
        {"C:\\Docs\\Report.doc", ".DOC"},
        {"/home/ann/backup.tar.gz", ".GZ"},
        {"/home/ann.b/README", ""},
        {"C:\\my.docs\\README", ""},
        {"C:setup.exe", ".EXE"},
        {"https://example.org/page", ""},
        {"archive.", "."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpperFileExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.extension)) << c.name;
}
