/*
 * Checks how InitFolders builds the per-user settings and documents folders from the locations
 * that ShellGetFolderPath reports. A table-driven source is installed through SetFolderPathSource
 * in place of the standard one. The results live in the globals AppDataFolder and DocumentsFolder,
 * which persist across calls, so each test starts and ends with ResetFolders. The fixture also
 * removes its source at the end, so later tests get the standard lookup. Once set, the folders
 * stay fixed until a reset, and a failed lookup sets neither.
 */
#include "library/core/FileHelpers.h"
#include "library/core/Folders.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

class FoldersTest : public testing::Test {
protected:
    void SetUp() override { ResetFolders(); }
    void TearDown() override
    {
        // An empty function removes the table source; the reset after it clears what this test
        // set.
        SetFolderPathSource({});
        ResetFolders();
    }

    // Answers ShellGetFolderPath from a table; an id without an entry fails.
    void answer(std::map<int, QString> paths)
    {
        // The map is moved into the lambda, so the table lives as long as the installed source.
        // For an unknown id, Path is left untouched and false is returned.
        SetFolderPathSource([paths = std::move(paths)](int CSIDL, QString& Path) {
            const auto found = paths.find(CSIDL);
            if (found == paths.end())
                return false;
            Path = found->second;
            return true;
        });
    }

    QString root() const { return m_dir.path(); }

    QTemporaryDir m_dir;
};

TEST_F(FoldersTest, FoldersEndInOneSeparatorAndAreCreated)
{
    struct Case {
        const char* config;
        const char* documents;
        const char* subFolder;
        const char* expectedAppData;
        const char* expectedDocuments;
    };
    // Whether or not the reported location ends in a separator, exactly one separator appears
    // between parts: root + "/cfg/" and root + "/cfg" both give root + "/cfg/" followed by the
    // first two arguments, each ending in a separator. The settings folder takes both names and
    // the documents folder only the second; only the documents folder gets the subfolder.
    const Case cases[] = {
        {"/cfg", "/docs", "", "/cfg/Dunmoor/Vantrel/", "/docs/Vantrel/"},
        {"/cfg/", "/docs/", "", "/cfg/Dunmoor/Vantrel/", "/docs/Vantrel/"},
        {"/cfg", "/docs", "Data", "/cfg/Dunmoor/Vantrel/", "/docs/Vantrel/Data/"},
    };
    for (const Case& c : cases) {
        // Needed for each case, since a second InitFolders without a reset keeps the first result.
        ResetFolders();
        answer({{CSIDL_APPDATA, root() + QLatin1String(c.config)}, {CSIDL_PERSONAL, root() + QLatin1String(c.documents)}});
        InitFolders(QStringLiteral("Dunmoor"), QStringLiteral("Vantrel"), QLatin1String(c.subFolder));
        EXPECT_EQ(AppDataFolder, root() + QLatin1String(c.expectedAppData));
        EXPECT_EQ(DocumentsFolder, root() + QLatin1String(c.expectedDocuments));
        EXPECT_TRUE(QDir(AppDataFolder).exists());
        EXPECT_TRUE(QDir(DocumentsFolder).exists());
    }
}

TEST_F(FoldersTest, ASecondCallChangesNothing)
{
    answer({{CSIDL_APPDATA, root() + QStringLiteral("/cfg")}, {CSIDL_PERSONAL, root() + QStringLiteral("/docs")}});
    InitFolders(QStringLiteral("Dunmoor"), QStringLiteral("Vantrel"), QString());
    const QString appData = AppDataFolder;
    const QString documents = DocumentsFolder;

    // An empty table makes every lookup fail, so the second call can keep its values only by not
    // looking them up at all.
    answer({});
    InitFolders(QStringLiteral("Other"), QStringLiteral("Product"), QStringLiteral("Sub"));
    EXPECT_EQ(AppDataFolder, appData);
    EXPECT_EQ(DocumentsFolder, documents);
}

TEST_F(FoldersTest, AMissingLocationIsReportedAndLeavesBothFoldersUnset)
{
    // Each map lacks one of the two ids, so a failure of either lookup is tried.
    const std::map<int, QString> onlyOne[] = {
        {{CSIDL_PERSONAL, root() + QStringLiteral("/docs")}},
        {{CSIDL_APPDATA, root() + QStringLiteral("/cfg")}},
    };
    for (const auto& paths : onlyOne) {
        answer(paths);
        try {
            InitFolders(QStringLiteral("Dunmoor"), QStringLiteral("Vantrel"), QString());
            ADD_FAILURE() << "no error raised";
        } catch (const EOwnHandledError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("ShellGetFolderPath function not available. Please contact Dunmoor support for help"));
        }
        // Neither folder is set, even when its own lookup succeeded.
        EXPECT_TRUE(AppDataFolder.isEmpty());
        EXPECT_TRUE(DocumentsFolder.isEmpty());
    }

    // Nothing was half set, so a later call tries again.
    answer({{CSIDL_APPDATA, root() + QStringLiteral("/cfg")}, {CSIDL_PERSONAL, root() + QStringLiteral("/docs")}});
    InitFolders(QStringLiteral("Dunmoor"), QStringLiteral("Vantrel"), QString());
    EXPECT_EQ(DocumentsFolder, root() + QStringLiteral("/docs/Vantrel/"));
}

TEST_F(FoldersTest, StandardLocationsAreTheUsersConfigAndDocumentsFolders)
{
    const QString home = TestEnvironment::homeFolder();
    // Prefilled, so the test sees that each call overwrites the output.
    QString path = QStringLiteral("left over");
    EXPECT_TRUE(ShellGetFolderPath(CSIDL_APPDATA, path));
    EXPECT_EQ(path, home + QStringLiteral("/.config"));
    EXPECT_TRUE(ShellGetFolderPath(CSIDL_PERSONAL, path));
    EXPECT_EQ(path, home + QStringLiteral("/Documents"));
    // An id other than the two answered above returns false and empties the output.
    EXPECT_FALSE(ShellGetFolderPath(36, path));
    EXPECT_TRUE(path.isEmpty());

    // No source was installed in this test, so the standard locations feed InitFolders.
    InitFolders(QStringLiteral("Dunmoor"), QStringLiteral("Vantrel"), QString());
    EXPECT_EQ(AppDataFolder, home + QStringLiteral("/.config/Dunmoor/Vantrel/"));
    EXPECT_EQ(DocumentsFolder, home + QStringLiteral("/Documents/Vantrel/"));
}

} // namespace
