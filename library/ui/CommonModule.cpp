/*
 * Builds the shared image lists from SVG art compiled into the program's resources. Each command
 * takes the desktop theme icon when its entry names one the theme has, otherwise the bundled art
 * rendered at several sizes; from that icon it derives greyed and brightened forms at toolbar and
 * menu sizes, so all six command lists share their indexes. Tree images always come from the
 * bundled art. The first module built becomes the one Instance answers, until it is destroyed.
 */
#include "library/ui/CommonModule.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The art of each index, in index order: files below :/commonimages/tree and
// :/commonimages/commands, named by index and meaning.
const std::array<QString, TreeImage::Count> treeArt = {
    u"00-dash"_s,
    u"01-priority-low"_s,
    u"02-priority-medium"_s,
    u"03-priority-high"_s,
    u"04-priority-urgent"_s,
    u"05-flag-red"_s,
    u"06-star"_s,
    u"07-heart"_s,
    u"08-house"_s,
    u"09-briefcase"_s,
    u"10-reminder-beep"_s,
    u"11-reminder-sound"_s,
    u"12-reminder-speech"_s,
    u"13-font"_s,
    u"14-color"_s,
    u"15-folder"_s,
    u"16-calendar"_s,
    u"17-clock"_s,
    u"18-key"_s,
    u"19-lock"_s,
    u"20-globe"_s,
    u"21-music"_s,
    u"22-camera"_s,
    u"23-car"_s,
    u"24-coffee"_s,
    u"25-book"_s,
    u"26-status-created"_s,
    u"27-status-on-hold"_s,
    u"28-status-waiting"_s,
    u"29-status-open"_s,
    u"30-status-ok"_s,
    u"31-gift"_s,
    u"32-leaf"_s,
    u"33-sun"_s,
    u"34-moon"_s,
    u"35-type-call"_s,
    u"36-type-mail"_s,
    u"37-type-meet"_s,
    u"38-type-trash"_s,
    u"39-type-find"_s,
    u"40-type-arrange"_s,
    u"41-type-fix"_s,
    u"42-type-buy"_s,
    u"43-type-invest"_s,
    u"44-type-talk"_s,
    u"45-type-write"_s,
    u"46-type-check"_s,
    u"47-type-fix-bug"_s,
    u"48-type-idea"_s,
    u"49-status-cancelled"_s,
    u"50-cloud"_s,
    u"51-pushpin"_s,
    u"52-trophy"_s,
    u"53-gem"_s,
    u"54-recurring"_s,
    u"55-flag-blue"_s,
    u"56-flag-green"_s,
    u"57-link"_s,
};

struct TCommandArt {
    QString file;
    QString themeName; // a standard icon name, or empty where none fits
};

// Entry order must match the CommandImage indexes; an empty theme name means the bundled art is
// always used.
const std::array<TCommandArt, CommandImage::Count> commandArt = {{
    {u"00-add-task"_s, u"document-new"_s},
    {u"01-delete-task"_s, u"edit-delete"_s},
    {u"02-print"_s, u"document-print"_s},
    {u"03-options"_s, u"preferences-system"_s},
    {u"04-edit-filter"_s, {}},
    {u"05-sort"_s, u"view-sort-ascending"_s},
    {u"06-help-contents"_s, u"help-contents"_s},
    {u"07-exit"_s, u"application-exit"_s},
    {u"08-save"_s, u"document-save"_s},
    {u"09-refresh"_s, u"view-refresh"_s},
    {u"10-calendar"_s, u"x-office-calendar"_s},
    {u"11-find"_s, u"edit-find"_s},
    {u"12-find-again"_s, {}},
    {u"13-resource"_s, {}},
    {u"14-archive"_s, {}},
    {u"15-edit-task"_s, {}},
    {u"16-about"_s, u"help-about"_s},
    {u"17-undo-delete"_s, u"edit-undo"_s},
    {u"18-web-link"_s, u"internet-web-browser"_s},
    {u"19-filter-on"_s, {}},
    {u"20-filter-off"_s, {}},
    {u"21-priority"_s, {}},
    {u"22-status"_s, {}},
    {u"23-category"_s, {}},
    {u"24-all-tasks"_s, {}},
    {u"25-type"_s, {}},
}};

// Sizes at which the program's own art is drawn, so that views asking for a
// bigger picture (or a high-density screen) get a sharp one.
constexpr int artSizes[] = {16, 24, 32, 48, 64};

// Renders the SVG once per size and adds each pixmap, so the icon can pick the size nearest a
// request. A missing or unreadable file gives a null icon, which shows nothing.
QIcon bundledIcon(const QString& path)
{
    QSvgRenderer renderer(path);
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (const int size : artSizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // Render scales the whole drawing to the pixmap, whatever size the SVG declares.
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon commandIcon(const TCommandArt& art)
{
    // The theme is checked once, at construction; a theme without the name falls back to the
    // bundled file.
    if (!art.themeName.isEmpty() && QIcon::hasThemeIcon(art.themeName))
        return QIcon::fromTheme(art.themeName);
    return bundledIcon(u":/commonimages/commands/"_s + art.file + u".svg"_s);
}

template <typename Recolour>
QIcon recoloured(const QPixmap& source, Recolour recolour)
{
    // As ARGB32 every pixel is one QRgb word with alpha kept apart from the colour, so the loop
    // can rewrite the pixels in place.
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = recolour(QColor::fromRgba(line[x])).rgba();
    }
    return QIcon(QPixmap::fromImage(image));
}

// Greyed and faded, the look of a command that cannot run now.
QIcon disabledForm(const QPixmap& source)
{
    return recoloured(source, [](QColor colour) {
        // Squeezes brightness into 96 to 223 and cuts alpha to 55 percent: an opaque black pixel
        // becomes grey 96 with alpha 140, an opaque white one grey 223 with alpha 140.
        const int grey = 96 + qGray(colour.rgb()) / 2;
        return QColor(grey, grey, grey, colour.alpha() * 11 / 20);
    });
}

// Brightened, the look of a button under the mouse.
QIcon hotForm(const QPixmap& source)
{
    return recoloured(source, [](QColor colour) {
        QColor bright = colour.lighter(125);
        // Alpha is copied from the source, so transparent edges stay as they were.
        bright.setAlpha(colour.alpha());
        return bright;
    });
}

// The module that Instance answers; set only by the first module built while none is registered.
TCommonModule* liveModule = nullptr;

} // namespace

int TImageList::AddIcon(const QIcon& icon)
{
    m_icons.append(icon);
    // The new index is the count after appending less one, so the first icon gets 0.
    return Count() - 1;
}

void TImageList::ReplaceIcon(int index, const QIcon& icon)
{
    // Out-of-range indexes are silently ignored rather than growing the list.
    if (index >= 0 && index < Count())
        m_icons[index] = icon;
}

QIcon TImageList::Icon(int index) const
{
    return index >= 0 && index < Count() ? m_icons.at(index) : QIcon();
}

QPixmap TImageList::Pixmap(int index) const
{
    // Drawn at the list's own size; an out-of-range index gives a null icon and so a null pixmap.
    return Icon(index).pixmap(m_size);
}

TCommonModule::TCommonModule()
{
    // The art is linked in from a static library, where its resources need
    // registering by hand.
    Q_INIT_RESOURCE(commonimages);

    // Each command appends exactly once to each of the six lists, so an index such as Print (2)
    // picks the same command in all of them.
    for (const TCommandArt& art : commandArt) {
        const QIcon icon = commandIcon(art);
        LargeImages.AddIcon(icon);
        SmallImages.AddIcon(icon);
        // The derived forms are single-size icons made from these two pixmaps, the 24 and 16 pixel
        // renderings of the same icon.
        const QPixmap large = icon.pixmap(LargeImages.ImageSize());
        const QPixmap small = icon.pixmap(SmallImages.ImageSize());
        DisabledLargeImages.AddIcon(disabledForm(large));
        HotLargeImages.AddIcon(hotForm(large));
        DisabledSmallImages.AddIcon(disabledForm(small));
        HotSmallImages.AddIcon(hotForm(small));
    }
    // Filled in treeArt order, so each index equals its TreeImage constant; link icons appended
    // later start at Count, 58.
    for (const QString& file : treeArt)
        VTreeImages.AddIcon(bundledIcon(u":/commonimages/tree/"_s + file + u".svg"_s));

    // A second module does not replace the first in Instance.
    if (!liveModule)
        liveModule = this;
}

TCommonModule::~TCommonModule()
{
    // Only the registered module clears the pointer, so destroying another one leaves Instance
    // unchanged.
    if (liveModule == this)
        liveModule = nullptr;
}

TCommonModule* TCommonModule::Instance()
{
    return liveModule;
}
