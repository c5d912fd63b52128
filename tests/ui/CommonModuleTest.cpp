/*
 * Tests TCommonModule's image lists: the large and small command images in normal, disabled and
 * hot forms, and the tree images. A suite fixture points Qt's icon theme at an empty temporary
 * folder before building one shared module, so the program's own art is drawn whatever theme the
 * machine has. It restores the saved search paths and theme name afterwards. Helpers turn list
 * entries into ARGB32 images and measure opaque pixels, main colour and brightness. The tests
 * cover counts and sizes, distinct pictures, flag colours, grey disabled and brighter hot forms,
 * appended icons, and theme icons that replace bundled ones.
 */
#include "library/ui/CommonModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage imageOf(const TImageList& list, int index)
{
    // Converting to ARGB32 lets images from different sources compare pixel for pixel with ==.
    return list.Pixmap(index).toImage().convertToFormat(QImage::Format_ARGB32);
}

int opaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}

// The mean colour of the clearly coloured pixels: what the eye takes as
// "the colour" of a picture.
QColor mainColour(const QImage& image)
{
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Only pixels that are over half opaque and have an HSV saturation above 100 of 255
            // count, so grey outlines and soft edges do not dilute the colour.
            if (c.alpha() > 128 && c.hsvSaturation() > 100) {
                r += c.red();
                g += c.green();
                b += c.blue();
                ++n;
            }
        }
    }
    // With no such pixel an invalid QColor comes back, which the disabled-image test relies on to
    // show a picture is grey.
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// Every image of the list has a picture, and no two show the same one.
void expectDistinctPictures(const TImageList& list)
{
    QVector<QImage> images;
    for (int i = 0; i < list.Count(); ++i) {
        images.append(imageOf(list, i));
        EXPECT_EQ(images[i].size(), list.ImageSize()) << "image " << i;
        // An image needs at least as many opaque pixels as it is wide, 16 for a 16-pixel list, so
        // a nearly blank image fails.
        EXPECT_GE(opaquePixels(images[i]), list.ImageSize().width()) << "image " << i << " is (nearly) empty";
    }
    // Each pair is compared once, with j starting after i.
    for (int i = 0; i < images.size(); ++i)
        for (int j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << "images " << i << " and " << j << " look the same";
}

// The program's own art, whatever icon theme the machine has.
class CommonModuleTest : public testing::Test {
protected:
    // The theme must be redirected before the module is built, so its constructor finds no theme
    // icons and uses the program's art.
    static void SetUpTestSuite()
    {
        savedPaths = QIcon::themeSearchPaths();
        savedTheme = QIcon::themeName();
        noThemes = std::make_unique<QTemporaryDir>();
        QIcon::setThemeSearchPaths({noThemes->path()});
        QIcon::setThemeName(QStringLiteral("none"));
        // ownModule keeps the module alive for the whole suite, and module is the raw pointer the
        // tests use and compare with Instance().
        ownModule = std::make_unique<TCommonModule>();
        module = ownModule.get();
    }
    static void TearDownTestSuite()
    {
        // The module is destroyed before the theme settings are restored, and the empty theme
        // folder is removed last.
        ownModule.reset();
        QIcon::setThemeSearchPaths(savedPaths);
        QIcon::setThemeName(savedTheme);
        noThemes.reset();
    }

    // Static inline members let one module and one saved state serve every test of the suite.
    static inline std::unique_ptr<TCommonModule> ownModule;
    static inline TCommonModule* module = nullptr;
    static inline QStringList savedPaths;
    static inline QString savedTheme;
    static inline std::unique_ptr<QTemporaryDir> noThemes;
};

} // namespace

TEST_F(CommonModuleTest, ListsHoldTheirImagesAtTheirSizes)
{
    struct Case {
        // The case holds a reference, so it checks the module's own lists and not copies of them.
        const TImageList& list;
        int count;
        int size;
    };
    const Case cases[] = {
        {module->LargeImages, CommandImage::Count, 24},  {module->DisabledLargeImages, CommandImage::Count, 24},
        {module->HotLargeImages, CommandImage::Count, 24}, {module->SmallImages, CommandImage::Count, 16},
        {module->DisabledSmallImages, CommandImage::Count, 16}, {module->HotSmallImages, CommandImage::Count, 16},
        {module->VTreeImages, TreeImage::Count, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.list.Count(), c.count);
        EXPECT_EQ(c.list.ImageSize(), QSize(c.size, c.size));
    }
    EXPECT_EQ(TCommonModule::Instance(), module);
}

TEST_F(CommonModuleTest, EveryIndexShowsItsOwnPicture)
{
    for (const TImageList* list : {&module->VTreeImages, &module->LargeImages, &module->SmallImages}) {
        // The trace names the list by its width, so a failure shows which list it came from.
        SCOPED_TRACE(list->ImageSize().width());
        expectDistinctPictures(*list);
    }
}

TEST_F(CommonModuleTest, FlagsShowTheirColours)
{
    const QColor red = mainColour(imageOf(module->VTreeImages, TreeImage::RedFlag));
    const QColor green = mainColour(imageOf(module->VTreeImages, TreeImage::GreenFlag));
    const QColor blue = mainColour(imageOf(module->VTreeImages, TreeImage::BlueFlag));
    // In each flag's mean colour, its own channel must be the strongest.
    EXPECT_GT(red.red(), std::max(red.green(), red.blue()));
    EXPECT_GT(green.green(), std::max(green.red(), green.blue()));
    EXPECT_GT(blue.blue(), std::max(blue.red(), blue.green()));
}

TEST_F(CommonModuleTest, DisabledImagesAreGreyAndHotImagesBrighter)
{
    const auto brightness = [](const QImage& image) {
        long sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qGray(image.pixel(x, y)) * qAlpha(image.pixel(x, y)) / 255;
        return sum;
    };
    struct Forms {
        const TImageList& normal;
        const TImageList& disabled;
        const TImageList& hot;
    };
    const Forms sizes[] = {{module->LargeImages, module->DisabledLargeImages, module->HotLargeImages},
                           {module->SmallImages, module->DisabledSmallImages, module->HotSmallImages}};
    for (const Forms& forms : sizes) {
        for (int i = 0; i < CommandImage::Count; ++i) {
            const QImage normal = imageOf(forms.normal, i);
            const QImage disabled = imageOf(forms.disabled, i);
            const QImage hot = imageOf(forms.hot, i);
            // An invalid main colour means no pixel is strongly saturated, that is, the disabled
            // image is grey.
            EXPECT_EQ(mainColour(disabled), QColor()) << "disabled image " << i << " has colour";
            EXPECT_NE(disabled, normal) << i;
            EXPECT_NE(hot, normal) << i;
            EXPECT_GT(brightness(hot), brightness(normal)) << i;
        }
    }
}

TEST_F(CommonModuleTest, LinkIconsAreAppendedAfterTheFixedImages)
{
    // A fresh module is used so that appending icons leaves the suite's shared lists untouched.
    TCommonModule own;
    QPixmap picture(16, 16);
    picture.fill(Qt::magenta);
    // AddIcon returns the new index. The first appended icon lands right after the fixed tree
    // images, at TreeImage::Count, and the next at Count + 1.
    EXPECT_EQ(own.VTreeImages.AddIcon(QIcon(picture)), TreeImage::Count);
    EXPECT_EQ(own.VTreeImages.AddIcon(QIcon(picture)), TreeImage::Count + 1);
    EXPECT_EQ(own.VTreeImages.Count(), TreeImage::Count + 2);
    EXPECT_EQ(imageOf(own.VTreeImages, TreeImage::Count), picture.toImage().convertToFormat(QImage::Format_ARGB32));
    // An index past the end or a negative index gives a null icon or pixmap rather than failing.
    EXPECT_TRUE(own.VTreeImages.Icon(TreeImage::Count + 2).isNull());
    EXPECT_TRUE(own.VTreeImages.Pixmap(-1).isNull());
    EXPECT_EQ(module->VTreeImages.Count(), TreeImage::Count) << "lists are not shared between modules";
    // Building another module does not change what Instance() returns.
    EXPECT_EQ(TCommonModule::Instance(), module) << "the first module stays the program's";
}

TEST_F(CommonModuleTest, IconThemeProvidesStandardCommandImages)
{
    QTemporaryDir themes;
    const QString folder = themes.path() + QStringLiteral("/plain/24x24/actions");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(themes.path() + QStringLiteral("/plain/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // This minimal index.theme declares one fixed-size 24-pixel actions folder.
    index.write("[Icon Theme]\nName=Plain\nDirectories=24x24/actions\n\n"
                "[24x24/actions]\nSize=24\nContext=Actions\nType=Fixed\n");
    index.close();
    QImage themed(24, 24, QImage::Format_ARGB32);
    themed.fill(Qt::magenta);
    // The test expects the theme icon named document-new to serve CommandImage::AddTask.
    ASSERT_TRUE(themed.save(folder + QStringLiteral("/document-new.png")));

    // The theme is set before the module is built, because the module takes its images when it is
    // constructed.
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("plain"));
    {
        const TCommonModule withTheme;
        EXPECT_EQ(imageOf(withTheme.LargeImages, CommandImage::AddTask), themed);
        EXPECT_EQ(imageOf(withTheme.LargeImages, CommandImage::Print),
                  imageOf(module->LargeImages, CommandImage::Print))
            << "images the theme lacks come from the program's art";
    }
    // withTheme is already destroyed here. The suite's empty theme comes back, not the machine's,
    // because TearDownTestSuite restores that one.
    QIcon::setThemeSearchPaths({noThemes->path()});
    QIcon::setThemeName(QStringLiteral("none"));
}
