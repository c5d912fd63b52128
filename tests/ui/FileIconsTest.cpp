/*
 * Tests GetFileIcons, which gives 32-pixel large and 16-pixel small icons for a file name;
 * GetIconFileIcons and IconFileImages, which read pictures out of icon files; and IsIconFileName.
 * Before each test a fixture saves Qt's theme settings and switches to an empty theme named "none"
 * in a temporary folder, then restores them afterwards. useTheme writes a small theme of
 * single-colour PNGs, so the icon chosen can be read from one pixel's colour. TIconFiles from test
 * support supplies the yellow, damaged and missing icon files.
 */
#include "library/ui/FileIcons.h"
#include "tests/support/IconFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

QImage imageOf(const QIcon& icon, int extent)
{
    return icon.pixmap(QSize(extent, extent)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QColor centreOf(const QIcon& icon, int extent)
{
    // The centre pixel is enough, because the theme icons are filled with one colour.
    return imageOf(icon, extent).pixelColor(extent / 2, extent / 2);
}

QList<QImage> imagesIn(const QString& fileName)
{
    // Raw bytes are read through test support and then parsed. encodeName gives the file name in
    // the local 8-bit encoding.
    return IconFileImages(QByteArray::fromStdString(ReadIconFileBytes(QFile::encodeName(fileName).toStdString())));
}

// Every test chooses its own icon theme, so the machine's desktop never
// decides a result; the empty theme stands for a desktop without one.
class FileIconsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_searchPaths = QIcon::themeSearchPaths();
        m_themeName = QIcon::themeName();
        // The "none" theme holds no icons and stands in for a desktop without a theme.
        useTheme(QStringLiteral("none"));
    }

    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_searchPaths);
        QIcon::setThemeName(m_themeName);
    }

    // A theme of single-colour 16 and 32 pixel icons named after mime icons.
    void useTheme(const QString& name, const std::vector<std::pair<QString, QColor>>& icons = {})
    {
        QDir root(m_themes.path());
        // Every theme gets its own folder under the one temporary root, which lives as long as the
        // test.
        root.mkpath(name);
        QFile index(root.filePath(name + QStringLiteral("/index.theme")));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        // The index declares the 16 and 32 pixel mimetypes folders, each as a fixed size.
        index.write("[Icon Theme]\nName=test\nDirectories=16x16/mimetypes,32x32/mimetypes\n"
                    "[16x16/mimetypes]\nSize=16\nType=Fixed\n[32x32/mimetypes]\nSize=32\nType=Fixed\n");
        index.close();
        for (const int extent : {16, 32}) {
            const QString folder = QStringLiteral("%1/%2x%2/mimetypes").arg(name).arg(extent);
            root.mkpath(folder);
            for (const auto& [iconName, colour] : icons) {
                QImage image(extent, extent, QImage::Format_ARGB32);
                image.fill(colour);
                EXPECT_TRUE(image.save(root.filePath(folder + QLatin1Char('/') + iconName + QStringLiteral(".png"))));
            }
        }
        // The search path holds only the temporary root, so no system theme can answer.
        QIcon::setThemeSearchPaths({m_themes.path()});
        QIcon::setThemeName(name);
    }

    QTemporaryDir m_themes;

private:
    QStringList m_searchPaths;
    QString m_themeName;
};

TEST_F(FileIconsTest, WithoutThemeEachFileTypeGroupHasItsOwnPicture)
{
    // Names within a group share one picture; no two groups share one.
    const std::vector<std::vector<const char*>> groups = {
        {"unknown.zzz", "README", "/home/ann/photo.jpeg", "C:\\odd.folder\\plain"},
        {"letter.doc", "C:\\Old\\LETTER.DOC"},
        {"setup.exe", "command.com"},
        {"manual.hlp"},
        {"win.ini", "driver.inf"},
        {"notes.txt", "/tmp/NOTES.TXT"},
        {"run.bat"},
        {"a.dll", "b.sys", "c.vbx", "d.ocx", "e.vxd"},
        {"screen.fon"},
        {"serif.ttf"},
        {"serif.fot"},
    };
    for (const int extent : {16, 32}) {
        std::vector<QImage> pictures;
        for (const auto& group : groups) {
            QIcon large;
            QIcon small;
            GetFileIcons(QString::fromUtf8(group.front()), &large, &small);
            // The large icon carries exactly one 32-pixel size, and the small icon exactly one
            // 16-pixel size.
            ASSERT_EQ(large.availableSizes(), QList<QSize>{QSize(32, 32)}) << group.front();
            ASSERT_EQ(small.availableSizes(), QList<QSize>{QSize(16, 16)}) << group.front();
            // The group's first name sets the reference picture at this extent.
            pictures.push_back(imageOf(extent == 16 ? small : large, extent));
            for (const char* member : group) {
                QIcon icon;
                // nullptr for the unused size asks for only one icon.
                GetFileIcons(QString::fromUtf8(member), extent == 32 ? &icon : nullptr,
                             extent == 16 ? &icon : nullptr);
                // Every member must match its group's picture, including full paths and upper-case
                // names such as C:\Old\LETTER.DOC for letter.doc.
                EXPECT_EQ(imageOf(icon, extent), pictures.back()) << member << " at " << extent;
            }
        }
        // Each pair of groups is compared once at this extent, so no two groups may share a
        // picture.
        for (std::size_t a = 0; a < pictures.size(); ++a)
            for (std::size_t b = a + 1; b < pictures.size(); ++b)
                EXPECT_NE(pictures[a], pictures[b]) << groups[a].front() << " and " << groups[b].front();
    }
}

TEST_F(FileIconsTest, ThemeIconOfTheFileTypeComesFirst)
{
    // text-plain is red, x-office-document blue and application-x-generic green, so the centre
    // colour tells which theme icon was chosen.
    useTheme(QStringLiteral("desk"), {{QStringLiteral("text-plain"), Qt::red},
                                      {QStringLiteral("x-office-document"), Qt::blue},
                                      {QStringLiteral("application-x-generic"), Qt::green}});
    QIcon large;
    QIcon small;
    GetFileIcons(QStringLiteral("notes.txt"), &large, &small);
    EXPECT_EQ(centreOf(large, 32), QColor(Qt::red));
    EXPECT_EQ(centreOf(small, 16), QColor(Qt::red));

    // The theme lacks the type's own icon: its generic one stands in.
    GetFileIcons(QStringLiteral("letter.doc"), nullptr, &small);
    EXPECT_EQ(centreOf(small, 16), QColor(Qt::blue));

    // A type nobody registered keeps its bundled picture rather than the
    // theme's anonymous one.
    GetFileIcons(QStringLiteral("a.dll"), nullptr, &small);
    // a.dll does not get the green generic theme icon, yet its icon is still not null.
    EXPECT_NE(centreOf(small, 16), QColor(Qt::green));
    EXPECT_FALSE(small.isNull());
}

TEST_F(FileIconsTest, IconFileShowsItsTypeUntilItsOwnPictureIsRead)
{
    const TIconFiles files;

    // The type's picture comes from the name alone, the same for every icon file.
    QIcon typeSmall;
    // The file is missing, so this picture can only come from its name.
    GetFileIcons(files.Missing, nullptr, &typeSmall);
    ASSERT_FALSE(typeSmall.isNull());
    for (const QString& name : {files.Yellow, files.Damaged}) {
        QIcon small;
        GetFileIcons(name, nullptr, &small);
        EXPECT_EQ(imageOf(small, 16), imageOf(typeSmall, 16)) << name.toStdString();
    }

    QIcon large;
    QIcon small;
    GetIconFileIcons(imagesIn(files.Yellow), &large, &small);
    EXPECT_EQ(large.availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(small.availableSizes(), QList<QSize>{QSize(16, 16)});
    EXPECT_EQ(centreOf(large, 32), QColor(Qt::yellow));
    EXPECT_EQ(centreOf(small, 16), QColor(Qt::yellow));

    // A missing or damaged icon file, a folder named like one, or a file
    // larger than any icon file (whatever it begins with) gives no picture of its own.
    ASSERT_TRUE(QDir(files.Folder.path()).mkdir(QStringLiteral("folder.ico")));
    const QString huge = files.Folder.filePath(QStringLiteral("huge.ico"));
    ASSERT_TRUE(QFile::copy(files.Yellow, huge));
    // The file is padded to 5 MiB, and its pictures still parse when read directly. So an empty
    // result from imagesIn for it comes from its size, not from its content.
    ASSERT_TRUE(QFile::resize(huge, 5 * 1024 * 1024));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::ReadOnly));
    ASSERT_FALSE(IconFileImages(hugeFile.readAll()).isEmpty()) << "its pictures are there to read";
    for (const QString& other :
         {files.Damaged, files.Missing, files.Folder.filePath(QStringLiteral("folder.ico")), huge}) {
        EXPECT_TRUE(imagesIn(other).isEmpty()) << other.toStdString();
        // large and small still hold the yellow pictures from above, so the null results also show
        // that an empty image list clears them.
        GetIconFileIcons(imagesIn(other), &large, &small);
        EXPECT_TRUE(large.isNull()) << other.toStdString();
        EXPECT_TRUE(small.isNull()) << other.toStdString();
    }

    // A damaged .ico still counts as an icon file name, while flag.ico.txt and a bare "ico" do
    // not.
    EXPECT_TRUE(IsIconFileName(files.Yellow));
    EXPECT_TRUE(IsIconFileName(files.Damaged));
    EXPECT_FALSE(IsIconFileName(files.Folder.filePath(QStringLiteral("flag.ico.txt"))));
    EXPECT_FALSE(IsIconFileName(QStringLiteral("ico")));
}

} // namespace
