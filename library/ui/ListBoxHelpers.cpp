/*
 * Shared list-box operations on QListWidget: adding entries with a code in ItemCodeRole, testing
 * and changing the selection, and deleting, copying and moving entries. Every selection rule goes
 * through ListIsMultiSelect, so single-selection lists work by the current row and multi-select
 * ones by Qt's selection. Moves take whole items, so every role travels with them.
 */
#include "library/ui/ListBoxHelpers.h"

#include <QComboBox>
#include <QListWidget>

#include <algorithm>
#include <vector>

namespace GVcl {

namespace {

// Rows of the selected entries, first to last.
std::vector<int> selectedRows(const QListWidget& list)
{
    std::vector<int> rows;
    if (!ListIsMultiSelect(list)) {
        if (ListHasSelection(list))
            rows.push_back(list.currentRow());
        return rows;
    }
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->isSelected())
            rows.push_back(row);
    return rows;
}

// Repaints once after a batch of changes instead of after each entry.
class UpdatesHeld {
public:
    explicit UpdatesHeld(QWidget& widget) : m_widget(widget), m_wasEnabled(widget.updatesEnabled())
    {
        m_widget.setUpdatesEnabled(false);
    }
    // Restores the earlier state rather than enabling, so a hold inside another hold does not turn
    // updates back on early.
    ~UpdatesHeld() { m_widget.setUpdatesEnabled(m_wasEnabled); }
    UpdatesHeld(const UpdatesHeld&) = delete;
    UpdatesHeld& operator=(const UpdatesHeld&) = delete;

private:
    QWidget& m_widget;
    bool m_wasEnabled;
};

void exchangeWithNeighbour(QListWidget& list, int row, int neighbour)
{
    // takeItem keeps every role of the entry (text, code, glyph, check mark).
    QListWidgetItem* const item = list.takeItem(row);
    // Taking the row shifts the later ones up, so inserting at the neighbour's number lands right
    // in both directions. For example, current row 3 moving down is taken out, old row 4 becomes
    // 3, and reinserting at 4 puts it after that one.
    list.insertItem(neighbour, item);
    list.setCurrentRow(neighbour);
}

} // namespace

QListWidgetItem* ListAddItem(QListWidget& list, const QString& text, const QVariant& code, const QIcon& glyph)
{
    // Giving the list as parent appends the entry at the end.
    auto* const item = new QListWidgetItem(glyph, text, &list);
    item->setData(ItemCodeRole, code);
    return item;
}

QListWidgetItem* CheckListAddItem(QListWidget& list, const QString& text, const QVariant& code, bool checked)
{
    QListWidgetItem* const item = ListAddItem(list, text, code);
    // Without the checkable flag the user could not toggle the mark.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QVariant ListItemCode(const QListWidget& list, int row)
{
    const QListWidgetItem* const item = list.item(row);
    return item ? item->data(ItemCodeRole) : QVariant();
}

bool ListIsMultiSelect(const QListWidget& list)
{
    switch (list.selectionMode()) {
    case QAbstractItemView::MultiSelection:
    case QAbstractItemView::ExtendedSelection:
    case QAbstractItemView::ContiguousSelection:
        return true;
    default:
        return false;
    }
}

bool ListHasItems(const QListWidget& list)
{
    return list.count() > 0;
}

bool ListHasSelection(const QListWidget& list)
{
    if (ListIsMultiSelect(list))
        return !list.selectedItems().isEmpty();
    return list.count() >= 1 && list.currentRow() != -1;
}

bool ListHasItemIndex(const QListWidget& list)
{
    return list.currentRow() != -1;
}

bool ListHasItemIndex(const QComboBox& combo)
{
    return combo.currentIndex() != -1;
}

void ListSelectItem(QListWidget& list, int index)
{
    if (index >= list.count())
        return;
    // A multi-select list skips a negative index, which has no entry to add to the selection.
    if (!ListIsMultiSelect(list))
        list.setCurrentRow(index);
    else if (index >= 0)
        list.item(index)->setSelected(true);
}

void ListSelectFirst(QListWidget& list)
{
    ListSelectItem(list, 0);
}

void ListSelectLast(QListWidget& list)
{
    if (ListHasItems(list))
        ListSelectItem(list, list.count() - 1);
}

void ListDeleteCurrent(QListWidget& list)
{
    const int row = list.currentRow();
    if (row == -1)
        return;
    delete list.takeItem(row);
    // Deleting row 4 of 5 leaves 4 entries, so row min(4, 3) = 3, the new last, becomes current.
    if (ListHasItems(list))
        list.setCurrentRow(std::min(row, list.count() - 1));
}

void ListDeleteSelected(QListWidget& list)
{
    const std::vector<int> rows = selectedRows(list);
    // Last to first, so the rows still to delete keep their numbers.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        delete list.takeItem(*row);
}

void ListCopySelected(const QListWidget& source, QListWidget& target)
{
    const UpdatesHeld held(target);
    // clone copies the entry's roles and flags into a new item, so the copy does not depend on a
    // source entry that may be deleted next.
    for (const int row : selectedRows(source))
        target.addItem(source.item(row)->clone());
}

void ListMoveSelected(QListWidget& source, QListWidget& target)
{
    // Copies first, because deleting frees the source entries the copies are made from.
    ListCopySelected(source, target);
    ListDeleteSelected(source);
}

void ListMoveUp(QListWidget& list)
{
    if (ListCanMoveUp(list))
        exchangeWithNeighbour(list, list.currentRow(), list.currentRow() - 1);
}

void ListMoveDown(QListWidget& list)
{
    if (ListCanMoveDown(list))
        exchangeWithNeighbour(list, list.currentRow(), list.currentRow() + 1);
}

bool ListCanMoveUp(const QListWidget& list)
{
    return list.count() >= 1 && list.currentRow() > 0;
}

bool ListCanMoveDown(const QListWidget& list)
{
    const int row = list.currentRow();
    // Current row 3 of 4 (rows 0 to 3) fails 3 + 1 < 4, so the last entry never moves down.
    return list.count() >= 1 && row != -1 && row + 1 < list.count();
}

void CheckListUncheckAll(QListWidget& checkList)
{
    // Entries without a check box stay without one.
    for (int row = 0; row < checkList.count(); ++row) {
        QListWidgetItem* const item = checkList.item(row);
        // An entry with no check box has no value in the check-state role.
        if (item->data(Qt::CheckStateRole).isValid())
            item->setCheckState(Qt::Unchecked);
    }
}

int CheckListCheckedCount(const QListWidget& checkList)
{
    int checked = 0;
    for (int row = 0; row < checkList.count(); ++row)
        if (checkList.item(row)->checkState() == Qt::Checked)
            ++checked;
    return checked;
}

} // namespace GVcl
