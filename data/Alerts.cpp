#include "data/Alerts.h"

#include "data/TodoText.h"

namespace {

// An alert is a courtesy: one part that fails must not stop the others or
// reach the window that asked for it.
template <typename Step>
void attempt(Step step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

void PlayAlert(TReminderType alertType, const QString& text, const QString& soundFile, IAlertOutput& output)
{
    bool hasVoice = false;
    attempt([&] { hasVoice = output.HasVoice(); });
    if (!hasVoice)
        alertType = ReminderTypeWithoutSpeech(alertType);
    if (TTodo::ReminderHasBeep(alertType))
        attempt([&] { output.Beep(); });
    if (TTodo::ReminderHasSound(alertType) && !soundFile.isEmpty()) {
        bool played = false;
        attempt([&] { played = output.PlaySoundFile(soundFile); });
        if (!played)
            attempt([&] { output.Beep(); });
    }
    if (TTodo::ReminderHasSpeech(alertType))
        attempt([&] { output.Say(text); });
}
