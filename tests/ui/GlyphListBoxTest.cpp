/*
 * Tests TGlyphListBox, a list widget that keeps one optional glyph per entry and draws it before
 * the entry's text. Helpers build solid-colour glyphs, read a glyph back as the colour of one
 * pixel, and render the whole list as strings so states after swaps and moves compare in one
 * expectation. ShownList builds a shown list through the shared ListAddItem helper, giving each
 * entry a code and a glyph, and waits for layout before the tests measure pixels.
 */
#include "library/ui/GlyphListBox.h"

#include "library/ui/ListBoxHelpers.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace GVcl;

namespace {

QIcon solidGlyph(const QColor& color, int size = 16)
{
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return QIcon(pixmap);
}

QString colourOf(const QIcon& glyph)
{
    // Samples pixel (4, 4) of a 16-pixel rendering; a null icon reads as "none".
    return glyph.isNull() ? QStringLiteral("none") : glyph.pixmap(16).toImage().pixelColor(4, 4).name();
}

// Every entry as "text code glyph-colour"; "*" marks the current one.
QStringList snapshot(const TGlyphListBox& list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row)
        rows << QStringLiteral("%1%2 %3 %4")
                    .arg(row == list.currentRow() ? QStringLiteral("*") : QString(), list.item(row)->text(),
                         ListItemCode(list, row).toString(), colourOf(list.GetGlyph(row)));
    return rows;
}

// A shown list of entries "A", "B", ... with codes 1, 2, ... and red, green,
// blue glyphs in turn.
struct ShownList {
    // Entry i gets letter 'A' + i and code i + 1.
    explicit ShownList(int entries, int width = 200)
    {
        static const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < entries; ++i)
            ListAddItem(list, QString(QChar(u'A' + i)), i + 1, solidGlyph(colours[i % 3]));
        list.resize(width, 120);
        list.show();
        // Lets the list lay itself out before tests read rectangles and pixels.
        QCoreApplication::processEvents();
    }
    TGlyphListBox list;
};

// The leftmost column of row's rectangle that holds a text pixel (dark, not
// a glyph colour), counted from the rectangle's left edge; -1 for none.
int firstTextColumn(TGlyphListBox& list, int row)
{
    const QRect rect = list.visualRect(list.model()->index(row, 0));
    // The whole viewport is grabbed once and the row is scanned inside it.
    const QImage image = list.viewport()->grab().toImage();
    // Columns are scanned outermost, so the first hit is the leftmost text column.
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // Dark and nearly grey, which rules out the light background and the fully saturated
            // red, green and blue glyphs.
            if (c.value() < 110 && c.saturation() < 60)
                return x - rect.left();
        }
    return -1;
}

} // namespace

TEST(GlyphListBox, DrawsTheGlyphAtTheCornerAndTheTextSixPixelsAfterIt)
{
    TGlyphListBox list;
    list.addItem(QStringLiteral("H"));
    list.addItem(QStringLiteral("H"));
    list.addItem(QStringLiteral("H"));
    list.SetGlyph(0, solidGlyph(Qt::red));
    list.SetGlyph(2, solidGlyph(Qt::red, 10));
    list.resize(200, 120);
    list.show();
    QCoreApplication::processEvents();

    struct Case {
        int row;
        int textColumn;
    };
    // Text starts 6 px after the glyph's width: 16 + 6 = 22 for row 0, 0 without a glyph, 10 + 6 =
    // 16 for the smaller glyph.
    for (const Case c : {Case{0, 22}, Case{1, 0}, Case{2, 16}}) {
        const int column = firstTextColumn(list, c.row);
        // The font's own side bearing may add a pixel or two.
        EXPECT_GE(column, c.textColumn) << "row " << c.row;
        EXPECT_LE(column, c.textColumn + 3) << "row " << c.row;
    }
    const QImage image = list.viewport()->grab().toImage();
    const QRect first = list.visualRect(list.model()->index(0, 0));
    // The 16-px glyph fills (0, 0) to (15, 15) of the row and stops at column 16.
    EXPECT_EQ(image.pixelColor(first.topLeft()), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(first.topLeft() + QPoint(15, 15)), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(first.topLeft() + QPoint(16, 0)), QColor(Qt::red));
}

TEST(GlyphListBox, RowsHaveOneHeightAndSpanTheWholeWidth)
{
    ShownList shown(3);
    TGlyphListBox& list = shown.list;
    // Row 1 loses its glyph, yet must keep the same row height.
    list.SetGlyph(1, QIcon());
    const int height = list.visualRect(list.model()->index(0, 0)).height();
    EXPECT_GE(height, 16);
    EXPECT_EQ(list.visualRect(list.model()->index(1, 0)).height(), height) << "a row without glyph";

    // A click far right of the short text still picks the row.
    const QRect row2 = list.visualRect(list.model()->index(2, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(list.viewport()->width() - 4, row2.center().y()));
    EXPECT_EQ(list.currentRow(), 2);

    // ... and the chosen row is highlighted to its far end.
    const QImage image = list.viewport()->grab().toImage();
    // The highlight colour depends on whether the window is active, so the expected colour follows
    // the same test.
    const QPalette::ColorGroup group = list.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    EXPECT_EQ(image.pixelColor(list.viewport()->width() - 4, row2.center().y()),
              list.palette().color(group, QPalette::Highlight));
}

TEST(GlyphListBox, SetAndGetGlyphIgnoreIndexesOutsideTheEntries)
{
    TGlyphListBox list;
    for (int i = 0; i < 6; ++i)
        list.addItem(QString::number(i));

    list.SetGlyph(4, solidGlyph(Qt::red));
    // Index 6 is one past the last entry, and -1 is before the first; both are ignored.
    list.SetGlyph(6, solidGlyph(Qt::green));
    list.SetGlyph(-1, solidGlyph(Qt::green));

    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(colourOf(list.GetGlyph(row)), row == 4 ? "#ff0000" : "none") << row;
    EXPECT_TRUE(list.GetGlyph(6).isNull());
    EXPECT_TRUE(list.GetGlyph(-1).isNull());
}

TEST(GlyphListBox, ExchangeGlyphsSwapsOnlyGlyphsAndRefusesMissingEntries)
{
    ShownList shown(3);
    shown.list.ExchangeGlyphs(0, 2);
    // Only the glyphs of A and C trade places; texts, codes and the current row A stay put.
    EXPECT_EQ(snapshot(shown.list), (QStringList{"*A 1 #0000ff", "B 2 #00ff00", "C 3 #ff0000"}));

    // Out-of-range indexes throw std::out_of_range and leave the list unchanged, as the next
    // snapshot shows.
    EXPECT_THROW(shown.list.ExchangeGlyphs(1, 3), std::out_of_range);
    EXPECT_THROW(shown.list.ExchangeGlyphs(-1, 0), std::out_of_range);
    EXPECT_EQ(snapshot(shown.list), (QStringList{"*A 1 #0000ff", "B 2 #00ff00", "C 3 #ff0000"}));
}

TEST(GlyphListBox, MovingAnEntryCarriesItsGlyphAndKeepsItCurrent)
{
    ShownList shown(3);
    TGlyphListBox& list = shown.list;
    list.setCurrentRow(2);

    list.MoveItemUp();
    EXPECT_EQ(snapshot(list), (QStringList{"A 1 #ff0000", "*C 3 #0000ff", "B 2 #00ff00"}));
    list.MoveItemUp();
    EXPECT_EQ(snapshot(list), (QStringList{"*C 3 #0000ff", "A 1 #ff0000", "B 2 #00ff00"}));
    // At the top MoveItemUp changes nothing, and C stays current.
    list.MoveItemUp(); // already first
    EXPECT_EQ(snapshot(list), (QStringList{"*C 3 #0000ff", "A 1 #ff0000", "B 2 #00ff00"}));
    list.MoveItemDown();
    EXPECT_EQ(snapshot(list), (QStringList{"A 1 #ff0000", "*C 3 #0000ff", "B 2 #00ff00"}));

    // The shared list-box helpers carry glyphs from one glyph list box to another.
    TGlyphListBox other;
    // ListMoveSelected carries the current entry with its code and glyph into the other list.
    ListMoveSelected(list, other);
    EXPECT_EQ(snapshot(other), (QStringList{"C 3 #0000ff"}));
}

TEST(GlyphListBox, ScrollWidthSetsTheSidewaysScrollRangeAndOutlivesAFontChange)
{
    ShownList shown(3, 150);
    TGlyphListBox& list = shown.list;
    QScrollBar& bar = *list.horizontalScrollBar();
    // At width 150 the three short entries fit, so there is no sideways range.
    ASSERT_EQ(bar.maximum(), 0) << "short entries need no scrolling";

    list.SetScrollWidth(600);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.ScrollWidth(), 600);
    // The range is the scroll width minus the visible viewport width.
    EXPECT_EQ(bar.maximum(), 600 - list.viewport()->width());

    QFont bigger = list.font();
    bigger.setPointSize(bigger.pointSize() + 6);
    list.setFont(bigger);
    QCoreApplication::processEvents();
    // The same range holds after a larger font causes a fresh layout.
    EXPECT_EQ(bar.maximum(), 600 - list.viewport()->width());

    // An entry wider than the scroll width widens the range as far as it needs.
    ListAddItem(list, QString(120, QChar(u'W')), 4);
    QCoreApplication::processEvents();
    EXPECT_GT(bar.maximum(), 600 - list.viewport()->width());

    // takeItem hands back ownership of the entry, hence the delete.
    delete list.takeItem(3);
    list.SetScrollWidth(0);
    QCoreApplication::processEvents();
    // A scroll width of 0 leaves the range to the entries alone, which now need none.
    EXPECT_EQ(bar.maximum(), 0);
}
