#pragma once

#include "data/Todo.h"
#include "library/core/IAlertOutput.h"

#include <QString>

// Plays the alert of a reminder type: the beep first, then the sound file to
// its end (a beep in its place when it cannot be played), then the spoken text
// without waiting for it. Without a voice the type loses its speech first.
// Never throws and reports nothing: a failing part is dropped.
void PlayAlert(TReminderType alertType, const QString& text, const QString& soundFile, IAlertOutput& output);
