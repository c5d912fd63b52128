#pragma once

#include <QIcon>

#include <functional>

class QComboBox;
class TAuxHandler;

// The picture for a tree image index; the program passes its shared tree
// image list, tests pass their own.
using TTreeImageSource = std::function<QIcon(int imageIndex)>;

// Adds the lookup items to the combo box in list order, each with its name,
// its picture and its identifier as the entry's data (GVcl::ItemCodeRole).
// Then selects entry index, or entry 0 when index is outside the entries;
// an empty combo box keeps no selection. Callers clear the box first.
void FillComboEx(const TAuxHandler& handler, QComboBox& combo, int index, const TTreeImageSource& images);
