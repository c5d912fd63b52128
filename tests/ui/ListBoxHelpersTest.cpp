/*
 * Tests the list and combo box helpers on real QListWidget and QComboBox widgets. fill builds
 * entries whose text, code, glyph colour and check state all follow from one letter, so a test
 * knows each entry's data in advance. snapshot turns each entry back into one line, so a whole
 * list can be compared after a move, copy or delete. Each test works on the fixture's widgets:
 * single keeps the default selection mode, multi uses extended selection, and target receives
 * copies and moves.
 */
#include "library/ui/ListBoxHelpers.h"

#include <QComboBox>
#include <QListWidget>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace GVcl;

namespace {

// A solid-coloured pixmap, so snapshot can read the colour back from any pixel of the icon.
QIcon glyphOf(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Entry "A" gets code 1 and a red glyph, "B" code 2 and a green one, and so on;
// every other entry is checkable, the first of those checked.
void fill(QListWidget& list, const QString& texts)
{
    static const QColor glyphs[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The code comes from the letter's distance from 'A': "A" gives 1 and "C" gives 3. The
        // texts are expected to be capital letters from A onwards.
        const int code = texts.at(i).unicode() - u'A' + 1;
        // The colour index wraps every six codes, so "G" (code 7) gets red again, like "A".
        QListWidgetItem* const item = ListAddItem(list, texts.at(i), code, glyphOf(glyphs[(code - 1) % 6]));
        // Odd codes get a check box: A, C and E. Of those, code % 4 == 1 ticks A and E and leaves
        // C unticked. B and D never get a check state, which snapshot shows as "-".
        if (code % 2 == 1) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(code % 4 == 1 ? Qt::Checked : Qt::Unchecked);
        }
    }
}

// One line per entry with everything that must travel with it, such as
// "A 1 checked #ff0000"; a leading "*" marks the current entry.
QStringList snapshot(const QListWidget& list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem* const item = list.item(row);
        // The variant is invalid only while no check state was ever set, which tells an entry
        // without a box apart from an unticked one.
        const QVariant check = item->data(Qt::CheckStateRole);
        const QString mark = !check.isValid() ? QStringLiteral("-")
                             : item->checkState() == Qt::Checked ? QStringLiteral("checked")
                                                                 : QStringLiteral("unchecked");
        // QColor::name gives lower-case "#rrggbb", for example "#ff0000" for red.
        const QString glyph = item->icon().pixmap(16).toImage().pixelColor(4, 4).name();
        // The "*" prefix is empty for every row except the current one, as in "*B 2 - #00ff00".
        rows << QStringLiteral("%1%2 %3 %4 %5")
                    .arg(row == list.currentRow() ? QStringLiteral("*") : QString(), item->text(),
                         ListItemCode(list, row).toString(), mark, glyph);
    }
    return rows;
}

class ListBoxHelpers : public testing::Test {
protected:
    QListWidget single;
    QListWidget multi;
    QListWidget target;

    // Only multi gets extended selection, so the same helper calls can be compared across the two
    // modes.
    void SetUp() override { multi.setSelectionMode(QAbstractItemView::ExtendedSelection); }
};

} // namespace

TEST_F(ListBoxHelpers, SelectionStateDependsOnTheSelectionMode)
{
    EXPECT_FALSE(ListHasItems(single));
    EXPECT_FALSE(ListHasSelection(single));

    // A check list: ticks are not a selection, only the current entry is.
    QListWidget checkList;
    CheckListAddItem(checkList, "x", 1, true);
    CheckListAddItem(checkList, "y", 2, true);
    EXPECT_TRUE(ListHasItems(checkList));
    EXPECT_FALSE(ListIsMultiSelect(checkList));
    EXPECT_FALSE(ListHasSelection(checkList));
    checkList.setCurrentRow(1);
    EXPECT_TRUE(ListHasSelection(checkList));

    // In a multi-select list the current entry alone is not a selection.
    fill(multi, "ABC");
    // NoUpdate moves the current row without selecting it, so the list has a current index but no
    // selection.
    multi.setCurrentRow(1, QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(ListHasItemIndex(multi));
    EXPECT_FALSE(ListHasSelection(multi));
    multi.item(2)->setSelected(true);
    EXPECT_TRUE(ListHasSelection(multi));

    QComboBox combo;
    EXPECT_FALSE(ListHasItemIndex(combo));
    combo.addItem("x", 7);
    EXPECT_TRUE(ListHasItemIndex(combo));
}

TEST_F(ListBoxHelpers, SelectItemIgnoresIndexesPastTheEnd)
{
    ListSelectLast(single);
    EXPECT_EQ(single.currentRow(), -1);

    fill(single, "ABC");
    ListSelectItem(single, 1);
    // Row 3 is past the end of three entries, so the current row is expected to stay at 1.
    ListSelectItem(single, 3);
    EXPECT_EQ(single.currentRow(), 1);
    ListSelectLast(single);
    EXPECT_EQ(single.currentRow(), 2);
    ListSelectFirst(single);
    EXPECT_EQ(single.currentRow(), 0);

    // Multi-select adds to the selection instead of replacing it.
    fill(multi, "ABCD");
    ListSelectItem(multi, 0);
    ListSelectLast(multi);
    // Index 4 is past the end of "ABCD" and adds nothing, so only rows 0 and 3 end up selected.
    ListSelectItem(multi, 4);
    EXPECT_EQ(multi.selectedItems().size(), 2);
    EXPECT_TRUE(multi.item(0)->isSelected());
    EXPECT_TRUE(multi.item(3)->isSelected());
}

TEST_F(ListBoxHelpers, DeleteCurrentKeepsTheCursorInPlace)
{
    struct Case {
        QString texts;
        int current;
        QStringList after;
    };
    // Deleting the last entry makes the new last entry current, and deleting any other entry makes
    // its successor current. With current -1 nothing is removed, and no row is marked current.
    const Case cases[] = {
        {"ABC", 2, {"A 1 checked #ff0000", "*B 2 - #00ff00"}},
        {"ABC", 0, {"*B 2 - #00ff00", "C 3 unchecked #0000ff"}},
        {"ABC", 1, {"A 1 checked #ff0000", "*C 3 unchecked #0000ff"}},
        {"A", 0, {}},
        {"AB", -1, {"A 1 checked #ff0000", "B 2 - #00ff00"}},
    };
    for (const Case& c : cases) {
        QListWidget list;
        fill(list, c.texts);
        list.setCurrentRow(c.current);
        ListDeleteCurrent(list);
        EXPECT_EQ(snapshot(list), c.after) << c.texts.toStdString() << " current " << c.current;
    }
}

TEST_F(ListBoxHelpers, MoveSelectedFromSingleSelectMovesTheCurrentEntryWithItsData)
{
    fill(single, "ABC");
    fill(target, "D");
    single.setCurrentRow(0);

    ListMoveSelected(single, target);

    EXPECT_EQ(snapshot(single), (QStringList{"*B 2 - #00ff00", "C 3 unchecked #0000ff"}));
    // The moved "A" keeps its code, tick and red glyph and is appended after "D" (code 4, yellow).
    // The updatesEnabled check requires the helper to turn repainting back on afterwards.
    EXPECT_EQ(snapshot(target), (QStringList{"D 4 - #ffff00", "A 1 checked #ff0000"}));
    EXPECT_TRUE(target.updatesEnabled());
}

TEST_F(ListBoxHelpers, CopyAndDeleteSelectedWorkInSourceOrder)
{
    fill(multi, "ABCDE");
    // Selected out of order; the copies still come in list order.
    multi.item(4)->setSelected(true);
    multi.item(0)->setSelected(true);
    multi.item(2)->setSelected(true);

    ListCopySelected(multi, target);
    EXPECT_EQ(snapshot(target),
              (QStringList{"A 1 checked #ff0000", "C 3 unchecked #0000ff", "E 5 checked #00ffff"}));
    EXPECT_EQ(multi.count(), 5);

    ListDeleteSelected(multi);
    QStringList texts;
    for (int row = 0; row < multi.count(); ++row)
        texts << multi.item(row)->text();
    EXPECT_EQ(texts, (QStringList{"B", "D"}));

    // Nothing selected: nothing copied, nothing deleted.
    multi.clearSelection();
    // Nothing is selected here, so the move must leave both lists as they are: 2 entries and 3
    // entries.
    ListMoveSelected(multi, target);
    EXPECT_EQ(multi.count(), 2);
    EXPECT_EQ(target.count(), 3);
}

TEST_F(ListBoxHelpers, MovingUpAndDownCarriesTheEntryAndKeepsItCurrent)
{
    fill(single, "ABC");
    single.setCurrentRow(2);
    ListMoveUp(single);
    // C starts at row 2; the first move up puts it between A and B and keeps it current.
    EXPECT_EQ(snapshot(single), (QStringList{"A 1 checked #ff0000", "*C 3 unchecked #0000ff", "B 2 - #00ff00"}));
    ListMoveUp(single);
    EXPECT_EQ(snapshot(single), (QStringList{"*C 3 unchecked #0000ff", "A 1 checked #ff0000", "B 2 - #00ff00"}));
    // At the top nothing moves.
    ListMoveUp(single);
    EXPECT_EQ(single.item(0)->text(), "C");
    ListMoveDown(single);
    EXPECT_EQ(snapshot(single), (QStringList{"A 1 checked #ff0000", "*C 3 unchecked #0000ff", "B 2 - #00ff00"}));
}

TEST_F(ListBoxHelpers, CanMoveOnlyWhenANeighbourExists)
{
    fill(single, "ABC");
    struct Case {
        int current;
        bool up;
        bool down;
    };
    // Each case is a current row in "ABC": with none current nothing can move, row 0 can only go
    // down, and row 2 can only go up.
    const Case cases[] = {{-1, false, false}, {0, false, true}, {1, true, true}, {2, true, false}};
    for (const Case& c : cases) {
        single.setCurrentRow(c.current);
        EXPECT_EQ(ListCanMoveUp(single), c.up) << c.current;
        EXPECT_EQ(ListCanMoveDown(single), c.down) << c.current;
    }
    EXPECT_FALSE(ListCanMoveUp(target));
    EXPECT_FALSE(ListCanMoveDown(target));
}

TEST_F(ListBoxHelpers, CheckListCountsAndClearsOnlyFullTicks)
{
    QListWidget checkList;
    CheckListAddItem(checkList, "a", 1, true);
    CheckListAddItem(checkList, "b", 2, false);
    // A partial tick is not counted, and neither is b, which was added unticked, so only a and d
    // make up the count of 2.
    CheckListAddItem(checkList, "c", 3, true)->setCheckState(Qt::PartiallyChecked);
    CheckListAddItem(checkList, "d", 4, true);
    ListAddItem(checkList, "no box", 5);
    EXPECT_EQ(CheckListCheckedCount(checkList), 2);

    CheckListUncheckAll(checkList);
    EXPECT_EQ(CheckListCheckedCount(checkList), 0);
    EXPECT_EQ(checkList.item(2)->checkState(), Qt::Unchecked);
    // Unchecking all must not give a check box to an entry that had none.
    EXPECT_FALSE(checkList.item(4)->data(Qt::CheckStateRole).isValid());
}
