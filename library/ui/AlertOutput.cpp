#include "library/ui/AlertOutput.h"

#include <QApplication>
#include <QAudioDevice>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

TAlertOutput::TAlertOutput(SpeakFunction speak, VoiceTest hasVoice, std::chrono::milliseconds soundCap)
    : m_speak(std::move(speak)), m_hasVoice(std::move(hasVoice)), m_soundCap(soundCap)
{
}

void TAlertOutput::Beep()
{
    QApplication::beep();
}

bool TAlertOutput::PlaySoundFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return false;
    // Without an output device Qt Multimedia never reports the end of a sound
    // (and may misbehave), so such a machine gets the beep at once.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;

    QSoundEffect effect(device);
    QEventLoop loop;
    bool finished = false;
    const auto finish = [&] {
        finished = true;
        loop.quit();
    };
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error)
            finish();
    });
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect.isPlaying())
            finish();
    });
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, &loop, finish);

    effect.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    effect.play();
    cap.start(m_soundCap);
    // The alert waits for its sound, as the speech must follow it; clicks and
    // keys wait too, so that nothing acts on the window while it plays.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool played = effect.status() == QSoundEffect::Ready;
    effect.stop();
    return played;
}

bool TAlertOutput::HasVoice() const
{
    return m_speak && m_hasVoice && m_hasVoice();
}

void TAlertOutput::Say(const QString& text)
{
    if (m_speak)
        m_speak(text);
}
