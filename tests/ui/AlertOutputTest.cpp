/*
 * Tests TAlertOutput, which speaks text through a callable it is given and reports a voice only
 * while a second callable says it is ready, and which plays WAV files. The speech test passes
 * lambdas that capture a list and a flag. The sound tests write real files into a temporary
 * folder. They check that input that cannot play returns false, and that a valid tone plays
 * exactly when the machine has a default audio output.
 */
#include "library/ui/AlertOutput.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// A tenth of a second of a 440 Hz tone as a 16-bit mono WAV file.
QByteArray shortTone()
{
    // A rate of 8000 and 800 samples give a tenth of a second, and an amplitude of 8000 stays well
    // inside the 16-bit range.
    constexpr std::int32_t rate = 8000, samples = rate / 10;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const auto value = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate));
        // Each sample is appended low byte first, since WAV stores 16-bit PCM little-endian.
        pcm.append(static_cast<char>(value & 0xff)).append(static_cast<char>((value >> 8) & 0xff));
    }
    const auto le32 = [](std::int32_t v) {
        QByteArray b;
        for (int i = 0; i < 4; ++i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xff));
        return b;
    };
    // For the small values used here the high byte is zero, so le16(1) gives the bytes 0x01, 0x00.
    const auto le16 = [](std::int16_t v) { return QByteArray{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; };
    // The RIFF size counts the 36 header bytes after it plus the data. The fields then follow: a
    // 16-byte fmt chunk, format 1 (PCM), one channel, a byte rate of 8000 * 2 = 16000, block align
    // 2 and 16 bits per sample, then a data chunk of 1600 bytes.
    return "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate * 2)
           + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
}

// The QFile closes when it goes out of scope, so the content is on disk before the caller uses the
// returned path. A failed open is recorded but still yields the name.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
}

} // namespace

TEST(AlertOutput, SpeechGoesThroughTheGivenVoice)
{
    QStringList spoken;
    bool voiceReady = true;
    // The second callable is asked on every HasVoice call, so flipping voiceReady changes the
    // answer without building a new output.
    TAlertOutput output([&](const QString& text) { spoken << text; }, [&] { return voiceReady; });
    EXPECT_TRUE(output.HasVoice());
    output.Say(QStringLiteral("Call Ann"));
    EXPECT_EQ(spoken, QStringList{QStringLiteral("Call Ann")});
    voiceReady = false;
    EXPECT_FALSE(output.HasVoice());

    // With both callables empty there is no voice, and Say must do nothing harmful.
    TAlertOutput mute({}, {});
    EXPECT_FALSE(mute.HasVoice());
    EXPECT_NO_THROW(mute.Say(QStringLiteral("nobody hears this")));
    // A speaker without a readiness check still counts as having no voice.
    TAlertOutput noTest([&](const QString& text) { spoken << text; }, {});
    EXPECT_FALSE(noTest.HasVoice());
}

TEST(AlertOutput, SoundsThatCannotPlayReportFailureAtOnce)
{
    const QTemporaryDir dir;
    TAlertOutput output({}, {}, std::chrono::seconds(5));
    // Each case must return false: a missing file, a folder, an empty path, and a file that
    // carries a RIFF tag but no valid WAV body.
    EXPECT_FALSE(output.PlaySoundFile(dir.filePath(QStringLiteral("missing.wav"))));
    EXPECT_FALSE(output.PlaySoundFile(dir.path())) << "a folder is no sound";
    EXPECT_FALSE(output.PlaySoundFile(QString()));
    EXPECT_FALSE(output.PlaySoundFile(writeFile(dir, QStringLiteral("junk.wav"), "RIFF not really a wave file")));
}

TEST(AlertOutput, ATonePlaysWhereThereIsAnAudioOutput)
{
    const QTemporaryDir dir;
    const QString tone = writeFile(dir, QStringLiteral("tone.wav"), shortTone());
    TAlertOutput output({}, {}, std::chrono::seconds(5));
    // Without a sound device the caller must get false (and so a beep), never a wait.
    EXPECT_EQ(output.PlaySoundFile(tone), !QMediaDevices::defaultAudioOutput().isNull());
}
