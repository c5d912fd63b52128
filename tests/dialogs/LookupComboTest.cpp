/*
 * Checks that FillComboEx fills a combo box from a lookup handler, one row per item in handler
 * order with its name, ID and picture. It gets each picture by calling the callback with the
 * item's image index. It makes the given position current, or the first row when that position is
 * out of range.
 */
#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "dialogs/LookupCombo.h"
#include "library/ui/ListBoxHelpers.h"
#include "tests/support/QStringPrinter.h"

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A picture whose colour tells which image index asked for it.
QIcon ImageOfIndex(int imageIndex)
{
    QPixmap pixmap(16, 16);
    // The red channel is imageIndex times 10, so each small index gives its own colour.
    pixmap.fill(QColor(imageIndex * 10, 0, 0));
    return QIcon(pixmap);
}

QRgb ColourOf(const QIcon& icon)
{
    // The centre pixel is enough because the whole pixmap is one colour.
    return icon.pixmap(16, 16).toImage().pixel(8, 8);
}

struct TPriorities {
    TPriorities() { Handler.Load(); }

    // Members are built in declaration order, so the directory exists before Db uses its path.
    QTemporaryDir Dir;
    TNexusDbHandler Db{Dir.path()};
    TPriorityHandler Handler{Db};
};

} // namespace

TEST(LookupCombo, ShowsEveryItemWithItsPictureAndIdentifier)
{
    TPriorities priorities;
    // After swapping positions 1 and 2, the callback is asked for images 0, 2, 1, 3, 4, which
    // shows that pictures follow the items' order.
    priorities.Handler.Exchange(1, 2);
    std::vector<int> asked;
    QComboBox combo;

    FillComboEx(priorities.Handler, combo, 3, [&](int imageIndex) {
        asked.push_back(imageIndex);
        return ImageOfIndex(imageIndex);
    });

    EXPECT_EQ(asked, (std::vector<int>{0, 2, 1, 3, 4}));
    ASSERT_EQ(combo.count(), 5);
    for (int i = 0; i < combo.count(); ++i) {
        const TAux& item = priorities.Handler.Items(i);
        SCOPED_TRACE(item.Name.toStdString());
        EXPECT_EQ(combo.itemText(i), item.Name);
        EXPECT_EQ(combo.itemData(i, GVcl::ItemCodeRole).toInt(), item.ID);
        EXPECT_EQ(ColourOf(combo.itemIcon(i)), QColor(item.ImageIndex * 10, 0, 0).rgb());
    }
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("High"));
}

TEST(LookupCombo, SelectsTheFirstEntryForAPositionOutsideTheList)
{
    TPriorities priorities;
    // With five items, -1 lies below the first position, and 5 and 100 lie past the last.
    for (const int index : {-1, 5, 100}) {
        SCOPED_TRACE(index);
        QComboBox combo;
        FillComboEx(priorities.Handler, combo, index, ImageOfIndex);
        EXPECT_EQ(combo.currentIndex(), 0);
    }

    // A handler whose table was never loaded has no items to show.
    TAuxHandler empty(priorities.Db, TLookupKind::Category);
    QComboBox combo;
    FillComboEx(empty, combo, 0, ImageOfIndex);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.currentIndex(), -1);
}
