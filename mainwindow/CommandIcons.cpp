/*
 * Builds one QIcon from four image lists of the shared module, all read at the same index.
 */
#include "mainwindow/CommandIcons.h"

#include "library/ui/CommonModule.h"

QIcon CommandIcon(int image)
{
    const TCommonModule* const images = TCommonModule::Instance();
    if (!images || image < 0)
        return {};
    QIcon icon;
    const auto add = [&icon](const QPixmap& pixmap, QIcon::Mode mode) {
        // A list without that index gives a null pixmap, which is skipped; when all four are null,
        // the icon stays null.
        if (!pixmap.isNull())
            icon.addPixmap(pixmap, mode);
    };
    add(images->SmallImages.Pixmap(image), QIcon::Normal);
    add(images->LargeImages.Pixmap(image), QIcon::Normal);
    add(images->DisabledLargeImages.Pixmap(image), QIcon::Disabled);
    add(images->HotLargeImages.Pixmap(image), QIcon::Active);
    return icon;
}
