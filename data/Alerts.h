#pragma once

#include "data/Todo.h"

#include <QString>

// The sound devices a reminder alert plays on. The program's output beeps,
// plays files and speaks; tests put a recording fake in its place.
class IAlertOutput {
public:
    virtual ~IAlertOutput() = default;

    virtual void Beep() = 0;
    // Plays the file to its end; false when it could not be played at all.
    virtual bool PlaySoundFile(const QString& path) = 0;
    virtual bool HasVoice() const = 0;
    // Starts speaking and returns while the speech goes on.
    virtual void Say(const QString& text) = 0;
};

// Plays the alert of a reminder type: the beep first, then the sound file to
// its end (a beep in its place when it cannot be played), then the spoken text
// without waiting for it. Without a voice the type loses its speech first.
// Never throws and reports nothing: a failing part is dropped.
void PlayAlert(TReminderType alertType, const QString& text, const QString& soundFile, IAlertOutput& output);
