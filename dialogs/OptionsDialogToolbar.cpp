/*
 * Lists every button the options dialog can offer for the toolbar, pairing the code stored in the
 * options with the caption shown and the small command image drawn beside it.
 */
#include "dialogs/OptionsDialogToolbar.h"

#include "library/ui/CommonModule.h"

// Codes run from 1 in the order of the entries, so entry i holds code i + 1.
const std::array<TToolbarButtonEntry, ToolBarButtonCount> ToolbarButtonCatalogue = {{
    {1, "Add Task", CommandImage::AddTask},
    {2, "Delete Task", CommandImage::DeleteTask},
    {3, "Print", CommandImage::Print},
    {4, "Options", CommandImage::Options},
    {5, "Edit Filter", CommandImage::EditFilter},
    {6, "Sort", CommandImage::Sort},
    {7, "Contents", CommandImage::HelpContents},
    {8, "Exit", CommandImage::Exit},
    {9, "Find", CommandImage::Find},
    {10, "Edit Task", CommandImage::EditTask},
    {11, "Filter On/Off", CommandImage::FilterOff},
    {12, "By None (All)", CommandImage::AllTasks},
    {13, "By Category", CommandImage::Category},
    {14, "By Resource", CommandImage::Resource},
    {15, "By Type", CommandImage::Type},
    {16, "By Status", CommandImage::Status},
    {17, "By Priority", CommandImage::Priority},
}};

