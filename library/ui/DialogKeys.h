#pragma once

class QDialog;

// The desktop's Return key in a dialog, where Qt's differs: Return presses
// the button that has the focus, of any kind, and from any other control
// the dialog's default button (nothing when the dialog has none). Qt's
// auto-default does the same for the push buttons of a dialog with a
// default button, and shows the focused one as the default; in a dialog
// without one it would make the first focused button the default for good,
// so there the push buttons keep it off and are pressed from here.
void FollowDesktopReturnKey(QDialog& dialog);
