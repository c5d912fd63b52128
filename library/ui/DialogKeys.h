#pragma once

class QDialog;

// The desktop's Return key in a dialog, where Qt's differs: Return presses
// the button that has the focus, of any kind, and from any other control
// the dialog's default button (nothing when the dialog has none). Push
// buttons with Qt's auto-default answer Return themselves and show the
// focused one as the default; where a button that took the default with the
// focus would keep it (a dialog without a default button, a dialog hidden
// and shown again) they keep auto-default off and are pressed from here.
void FollowDesktopReturnKey(QDialog& dialog);
