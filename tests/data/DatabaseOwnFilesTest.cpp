/*
 * Checks IsDatabaseOwnFile against a real temporary tree. The tree has a database folder holding
 * its files and an unrelated note, a separate backups folder with one zip, a symbolic link to the
 * database folder, and two links elsewhere that lead to database files. Each case path is joined
 * under the temporary root and compared with its expected verdict. Several cases expected to be
 * own name files that are never written, while a name under a missing folder is not own, so the
 * expected verdicts turn on the folder a name lies in.
 */
#include "data/DatabaseOwnFiles.h"

#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// ASSERT_TRUE in a void helper ends only this helper on failure, so the test goes on and the
// affected cases fail later instead.
void Write(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("content");
}

} // namespace

// Which names in which folder are the database's own, spelled as a user or
// a link may spell them, with the backups in a folder of their own.
TEST(DatabaseOwnFiles, AreToldByTheirPlaceHoweverThePathIsSpelled)
{
    QTemporaryDir root;
    QDir top(root.path());
    ASSERT_TRUE(top.mkpath(QStringLiteral("tasks/Letters")));
    ASSERT_TRUE(top.mkpath(QStringLiteral("backups")));
    ASSERT_TRUE(top.mkpath(QStringLiteral("elsewhere")));
    // The trailing slash lets file names be appended directly, with no separator of their own.
    const QString database = top.filePath(QStringLiteral("tasks/"));
    const QString backups = top.filePath(QStringLiteral("backups"));
    for (const char* name : {"Vantrel.db", "Vantrel.db-wal", "Vantrel.lock", "notes.txt"})
        Write(database + QLatin1String(name));
    Write(top.filePath(QStringLiteral("backups/2026-12-14_Vyk.zip")));
    ASSERT_TRUE(QFile::link(database, top.filePath(QStringLiteral("linked folder"))));
    // The journal itself is never written, so this symbolic link dangles yet is still expected to
    // count as own.
    ASSERT_TRUE(QFile::link(database + QStringLiteral("Vantrel.db-journal"),
                            top.filePath(QStringLiteral("elsewhere/journal link.pdf"))));
    // A hard link has no link target to follow; it names the same file as the lock, and ::link
    // returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(database + QStringLiteral("Vantrel.lock")).constData(),
                     QFile::encodeName(top.filePath(QStringLiteral("elsewhere/hard.pdf"))).constData()),
              0);

    const struct {
        const char* Path; // below the temporary folder
        bool Own;
    } cases[] = {
        {"tasks/Vantrel.db", true},
        {"tasks/Vantrel.db-wal", true},
        {"tasks/Vantrel.db-shm", true},
        {"tasks/Vantrel.db-journal", true},
        {"tasks/Vantrel.lock", true},
        {"tasks/Vantrel.instance.lock", true},
        {"tasks//Vantrel.db", true},
        {"tasks/./Letters/../Vantrel.db", true},
        {"linked folder/Vantrel.db", true},
        {"elsewhere/journal link.pdf", true},
        {"elsewhere/hard.pdf", true},
        {"backups/2026-12-14_Vyk.zip", true},
        {"backups/2019-01-02_Vyk_3.zip", true},
        {"backups/Vantrel.backup.lock", true},
        {"backups/Vantrel.backup-copy.db-wal", true},
        {"backups/Vantrel.backup-unfinished.zip.Xy12Ab", true},
        {"tasks/vantrel.db", false},
        {"tasks/Vantrel.db.txt", false},
        {"tasks/notes.txt", false},
        {"tasks/Vantrel.pdf", false},
        {"tasks/Letters/Vantrel.db", false},
        {"tasks/2026-12-14_Vyk.zip", false},
        {"backups/Vantrel.db", false},
        {"backups/notes_Vyk.zip", false},
        {"missing folder/Vantrel.db", false},
    };
    for (const auto& c : cases) {
        // Joined by hand rather than through QDir, so the doubled slash and the ./.. steps reach
        // the function exactly as spelled.
        const QString path = root.path() + QLatin1Char('/') + QLatin1String(c.Path);
        EXPECT_EQ(IsDatabaseOwnFile(path, database, backups), c.Own) << c.Path;
    }
    EXPECT_FALSE(IsDatabaseOwnFile(QString(), database, backups));
}
