#pragma once

#include "library/core/IAlertOutput.h"

#include <chrono>
#include <functional>

// The desktop's alert devices: the system beep, WAV sound files through Qt
// Multimedia, and a speech voice handed in from outside (the voice lives
// elsewhere and may be missing).
class TAlertOutput final : public IAlertOutput {
public:
    using SpeakFunction = std::function<void(const QString&)>;
    using VoiceTest = std::function<bool()>;

    // A reminder sound longer than this is cut off, so that a long file
    // cannot hold the program up.
    static constexpr std::chrono::milliseconds DefaultSoundCap{30000};

    TAlertOutput(SpeakFunction speak, VoiceTest hasVoice, std::chrono::milliseconds soundCap = DefaultSoundCap);

    void Beep() override;
    // Plays a WAV file on the default audio output and returns when it has
    // ended or the cap has passed. False, without trying, when the file is
    // missing or there is no audio output; false too when it cannot be decoded.
    bool PlaySoundFile(const QString& path) override;
    bool HasVoice() const override;
    void Say(const QString& text) override;

private:
    SpeakFunction m_speak;
    VoiceTest m_hasVoice;
    std::chrono::milliseconds m_soundCap;
};
