/*
 * Checks PlayAlert's order and fallbacks by passing it RecordingOutput, an IAlertOutput that logs
 * each beep, sound file and spoken text. RecordingOutput can be told that no voice exists, that
 * sounds fail, or that every call throws. played runs one alert and joins the log into one line
 * for comparison.
 */
#include "data/Alerts.h"
#include "tests/data/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

#include <stdexcept>

namespace {

// Records what an alert did, in order, as a text like "beep sound:a.wav say:Hi".
class RecordingOutput : public IAlertOutput {
public:
    bool voice = true;
    bool soundPlays = true;
    bool failEverything = false;
    QStringList calls;

    void Beep() override { record(QStringLiteral("beep")); }
    bool PlaySoundFile(const QString& path) override
    {
        record(QStringLiteral("sound:") + path);
        return soundPlays;
    }
    bool HasVoice() const override
    {
        if (failEverything)
            throw std::runtime_error("no speech engine");
        return voice;
    }
    void Say(const QString& text) override { record(QStringLiteral("say:") + text); }

private:
    // The call is logged before it throws, so a failing call still appears in the log.
    void record(const QString& call)
    {
        calls << call;
        if (failEverything)
            throw std::runtime_error("device gone");
    }
};

QString played(TReminderType type, bool voice, bool soundPlays = true, const QString& soundFile = "a.wav")
{
    RecordingOutput output;
    output.voice = voice;
    output.soundPlays = soundPlays;
    PlayAlert(type, QStringLiteral("Hi"), soundFile, output);
    return output.calls.join(QLatin1Char(' '));
}

} // namespace

TEST(PlayAlert, PlaysBeepThenSoundThenSpeech)
{
    struct Case {
        TReminderType type;
        QString withVoice;
        QString withoutVoice;
    };
    // Parts always come as beep, then sound, then speech. Without a voice, speech is dropped, and
    // type 3, whose only part is speech, gets a beep instead. Types 0 and 8 play nothing.
    const Case cases[] = {
        {0, "", ""},
        {1, "beep", "beep"},
        {2, "sound:a.wav", "sound:a.wav"},
        {3, "say:Hi", "beep"},
        {4, "beep say:Hi", "beep"},
        {5, "sound:a.wav say:Hi", "sound:a.wav"},
        {6, "beep sound:a.wav", "beep sound:a.wav"},
        {7, "beep sound:a.wav say:Hi", "beep sound:a.wav"},
        {8, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(played(c.type, true), c.withVoice) << c.type;
        EXPECT_EQ(played(c.type, false), c.withoutVoice) << c.type;
    }
}

TEST(PlayAlert, ASoundThatCannotPlayBecomesABeep)
{
    // A sound that fails is followed by a beep, so type 7 beeps twice.
    EXPECT_EQ(played(2, true, false, "missing.wav"), u"sound:missing.wav beep"_s);
    EXPECT_EQ(played(7, true, false, "missing.wav"), u"beep sound:missing.wav beep say:Hi"_s);
    // No sound file at all: the sound part is silent, the others still play.
    EXPECT_EQ(played(2, true, true, ""), u""_s);
    EXPECT_EQ(played(5, true, true, ""), u"say:Hi"_s);
}

TEST(PlayAlert, FailuresOfTheOutputStayInside)
{
    RecordingOutput output;
    output.failEverything = true;
    output.soundPlays = false;
    // HasVoice throws here, and so does every recorded call.
    EXPECT_NO_THROW(PlayAlert(7, QStringLiteral("Hi"), QStringLiteral("a.wav"), output));
    // A voice that cannot even be asked for counts as none; each part is still tried.
    EXPECT_EQ(output.calls.join(QLatin1Char(' ')), u"beep sound:a.wav beep"_s);
}
