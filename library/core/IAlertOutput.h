#pragma once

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
