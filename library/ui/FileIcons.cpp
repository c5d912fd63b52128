#include "library/ui/FileIcons.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int LargeExtent = 32;
// Far more than any icon file holds: a larger file is no icon file.
constexpr std::size_t MaxIconFileBytes = 4 * 1024 * 1024;
constexpr int SmallExtent = 16;

struct BundledArt {
    std::initializer_list<const char*> extensions;
    const char* resource;
};

// Pictures for file types the desktop may not know, by extension; anything
// else gets the plain page.
constexpr BundledArt BundledArtByExtension[] = {
    {{".DOC"}, ":/fileicons/document.svg"},
    {{".EXE", ".COM"}, ":/fileicons/application.svg"},
    {{".HLP"}, ":/fileicons/help.svg"},
    {{".INI", ".INF"}, ":/fileicons/settings.svg"},
    {{".TXT"}, ":/fileicons/text.svg"},
    {{".BAT"}, ":/fileicons/batch.svg"},
    {{".DLL", ".SYS", ".VBX", ".OCX", ".VXD"}, ":/fileicons/library.svg"},
    {{".FON"}, ":/fileicons/font.svg"},
    {{".TTF"}, ":/fileicons/truetype.svg"},
    {{".FOT"}, ":/fileicons/fontresource.svg"},
};
constexpr const char* GenericArt = ":/fileicons/generic.svg";

using IconPair = std::pair<QIcon, QIcon>;

// Each pair holds one fixed-size picture per icon, so a caller that asks for
// the small icon gets the small picture whatever size it later draws.
IconPair sizedPair(const QIcon& source)
{
    const QPixmap large = source.pixmap(QSize(LargeExtent, LargeExtent));
    const QPixmap small = source.pixmap(QSize(SmallExtent, SmallExtent));
    if (large.isNull() || small.isNull())
        return {};
    return {QIcon(large), QIcon(small)};
}

QPixmap renderSvg(QSvgRenderer& renderer, int extent)
{
    QImage image(extent, extent, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

const char* bundledArtFor(const QString& extension)
{
    for (const BundledArt& art : BundledArtByExtension)
        for (const char* candidate : art.extensions)
            if (extension == QLatin1String(candidate))
                return art.resource;
    return GenericArt;
}

IconPair bundledIcons(const QString& extension)
{
    QSvgRenderer renderer(QString::fromLatin1(bundledArtFor(extension)));
    if (!renderer.isValid())
        return {};
    return {QIcon(renderSvg(renderer, LargeExtent)), QIcon(renderSvg(renderer, SmallExtent))};
}

// Every picture of the file, so each size takes the one drawn for it.
QIcon iconOfImages(const QList<QImage>& images)
{
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

// Matching by name only: reading the file could hang on a network path.
IconPair themeIcons(const QString& fileName)
{
    const QMimeDatabase mimeDatabase;
    const QMimeType type = mimeDatabase.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return {};
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            if (IconPair pair = sizedPair(icon); !pair.first.isNull())
                return pair;
    }
    return {};
}

IconPair fileIcons(const QString& fileName)
{
    if (IconPair pair = themeIcons(fileName); !pair.first.isNull())
        return pair;
    return bundledIcons(UpperFileExtension(fileName));
}

// A file descriptor, closed when it goes.
struct TDescriptor {
    int Number = -1;
    ~TDescriptor()
    {
        if (Number >= 0)
            ::close(Number);
    }
};

void handOut(const IconPair& icons, QIcon* largeIcon, QIcon* smallIcon)
{
    if (largeIcon)
        *largeIcon = icons.first;
    if (smallIcon)
        *smallIcon = icons.second;
}

} // namespace

// Resources of a static library must be registered by hand; the name is the
// resource file's, which is why this sits outside any namespace.
static void registerBundledArt()
{
    [[maybe_unused]] static const bool registered = [] {
        Q_INIT_RESOURCE(fileicons);
        return true;
    }();
}

void GetFileIcons(const QString& FileName, QIcon* LargeIcon, QIcon* SmallIcon)
{
    if (!LargeIcon && !SmallIcon)
        return;
    registerBundledArt();
    handOut(fileIcons(FileName), LargeIcon, SmallIcon);
}

bool IsIconFileName(const QString& FileName)
{
    return UpperFileExtension(FileName) == QLatin1String(".ICO");
}

// Only a regular file is read, and it is opened without waiting: a named
// pipe, a device or a folder named like an icon file is never opened, and a
// name that turns into one of them between the look and the open is read
// as nothing.
std::string ReadIconFileBytes(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    const TDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.Number < 0 || ::fstat(file.Number, &status) != 0 || !S_ISREG(status.st_mode) ||
        std::size_t(status.st_size) > MaxIconFileBytes)
        return {};
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.Number, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            return bytes;
        bytes.append(chunk, std::size_t(got));
        // The file has grown past the limit since the look.
        if (bytes.size() > MaxIconFileBytes)
            return {};
    }
}

QList<QImage> IconFileImages(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    QList<QImage> images;
    do {
        if (QImage image = reader.read(); !image.isNull())
            images.append(std::move(image));
    } while (reader.jumpToNextImage());
    return images;
}

void GetIconFileIcons(const QList<QImage>& Images, QIcon* LargeIcon, QIcon* SmallIcon)
{
    handOut(sizedPair(iconOfImages(Images)), LargeIcon, SmallIcon);
}
