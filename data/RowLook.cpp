/*
 * Maps a row look to its font block and background colour in the options. Each look picks its own
 * pair of fields. None, and any value outside the enum, falls through to the None fields.
 */
#include "data/RowLook.h"

namespace RowLook {

const TTdFontSettings& Font(TRowLook look, const TTdAppOptions& options)
{
    switch (look) {
    case TRowLook::Completed: return options.CompletedFont;
    case TRowLook::OverDue: return options.OverDueFont;
    case TRowLook::Urgent: return options.UrgentFont;
    case TRowLook::High: return options.HighFont;
    case TRowLook::Medium: return options.MediumFont;
    case TRowLook::Low: return options.LowFont;
    // Breaking out instead of returning sends None and any out-of-range value to the same fallback
    // after the switch.
    case TRowLook::None: break;
    }
    return options.NoneFont;
}

TColor BackColor(TRowLook look, const TTdAppOptions& options)
{
    switch (look) {
    case TRowLook::Completed: return options.CompletedBkColor;
    case TRowLook::OverDue: return options.OverDueBkColor;
    case TRowLook::Urgent: return options.UrgentBkColor;
    case TRowLook::High: return options.HighBkColor;
    case TRowLook::Medium: return options.MediumBkColor;
    case TRowLook::Low: return options.LowBkColor;
    case TRowLook::None: break;
    }
    // The background falls back the same way as the font, so a row never takes its font from one
    // look and its colour from another.
    return options.NoneBkColor;
}

} // namespace RowLook
