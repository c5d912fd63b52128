#pragma once

class QModelIndex;
class QTreeView;

// Helpers for a tree view over any item model: they know nothing of tasks.
// A row counts as shown when neither it nor any of its ancestors is hidden
// (collapsed branches still count as shown).
namespace GVTree {

// Whether the row of index and all its ancestors are not hidden. An invalid
// index is not shown.
bool IsRowShown(const QTreeView& tree, const QModelIndex& index);

// Repaints the row of node, the rows of its whole subtree and those of its
// ancestors, and makes the tree measure their heights again.
void ReinitNodeAndParents(QTreeView& tree, const QModelIndex& node);

// Whether selecting a row also gives the tree the input focus. Work done
// later than the user asked for it keeps the focus where the user has put it since.
enum class TFocus { Take, Keep };

// Makes node the one focused and selected row and expands its collapsed
// ancestors. A row wholly in sight stays where it stands; any other is
// scrolled to the vertical centre, without scrolling sideways. Does nothing
// for an invalid index or a row that is not shown: a row hidden on purpose
// is never revealed.
void SelectNode(QTreeView& tree, const QModelIndex& node, TFocus focus = TFocus::Take);

} // namespace GVTree
