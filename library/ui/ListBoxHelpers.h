#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>

class QComboBox;
class QListWidget;
class QListWidgetItem;

// Shared handling of list boxes, so every dialog enables, selects, deletes and
// moves list entries the same way.
//
// A list box is a QListWidget. Each entry carries the caller's code in
// ItemCodeRole, may show a glyph (its icon) and, in a check list, a check
// mark. A multi-select list box is one whose selection mode lets the user
// pick several entries; a check list is a single-selection QListWidget of
// checkable entries and so never counts as one. The "item index" is the
// list's current row (-1 for none). In a single-selection list the one
// selected entry is the current one, whatever Qt's selection says.
namespace GVcl {

// The data role that holds an entry's code; the same role QComboBox::addItem
// uses for its user data, so combo boxes carry codes the same way.
inline constexpr int ItemCodeRole = Qt::UserRole;

QListWidgetItem* ListAddItem(QListWidget& list, const QString& text, const QVariant& code,
                             const QIcon& glyph = {});
QListWidgetItem* CheckListAddItem(QListWidget& list, const QString& text, const QVariant& code,
                                  bool checked);
QVariant ListItemCode(const QListWidget& list, int row);

bool ListIsMultiSelect(const QListWidget& list);

bool ListHasItems(const QListWidget& list);
// Multi-select: at least one entry selected; otherwise: an entry is current.
bool ListHasSelection(const QListWidget& list);
bool ListHasItemIndex(const QListWidget& list);
bool ListHasItemIndex(const QComboBox& combo);

// Ignored when index >= the entry count. In a multi-select list the entry is
// added to the selection; otherwise it becomes current (a negative index
// clears the current entry).
void ListSelectItem(QListWidget& list, int index);
void ListSelectFirst(QListWidget& list);
void ListSelectLast(QListWidget& list);

// Deletes the current entry; the entry now at its place, or the one before it
// when the last entry went, becomes current.
void ListDeleteCurrent(QListWidget& list);
void ListDeleteSelected(QListWidget& list);

// Appends copies of the selected entries, in source order, to the end of
// target; text, code, glyph and check mark go with them.
void ListCopySelected(const QListWidget& source, QListWidget& target);
void ListMoveSelected(QListWidget& source, QListWidget& target);

// Swap the current entry with its neighbour and keep it current. Without a
// current entry that can move, nothing happens.
void ListMoveUp(QListWidget& list);
void ListMoveDown(QListWidget& list);
bool ListCanMoveUp(const QListWidget& list);
bool ListCanMoveDown(const QListWidget& list);

void CheckListUncheckAll(QListWidget& checkList);
// Only fully checked entries count; a partly checked one does not.
int CheckListCheckedCount(const QListWidget& checkList);

} // namespace GVcl
