/*
 * Fills a lookup combo box from a lookup handler, tagging each entry with its item's identifier,
 * then picks a starting entry.
 */
#include "dialogs/LookupCombo.h"

#include "data/AuxHandler.h"
#include "library/ui/ListBoxHelpers.h"

#include <QComboBox>

void FillComboEx(const TAuxHandler& handler, QComboBox& combo, int index, const TTreeImageSource& images)
{
    for (int i = 0; i < handler.Count(); ++i) {
        const TAux& item = handler.Items(i);
        combo.addItem(images(item.ImageIndex), item.Name);
        combo.setItemData(combo.count() - 1, item.ID, GVcl::ItemCodeRole);
    }
    if (combo.count() > 0)
        combo.setCurrentIndex(index >= 0 && index < combo.count() ? index : 0);
}
