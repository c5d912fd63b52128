#include "library/ui/SpeechVoice.h"

#include <QTextToSpeech>

namespace {

std::unique_ptr<TSapiVoice>& globalVoice()
{
    static std::unique_ptr<TSapiVoice> voice;
    return voice;
}

// An engine that failed to load or to find its voices will never speak;
// a failed playback, on the other hand, may succeed once a device appears.
bool isBroken(const QTextToSpeech& speech)
{
    if (speech.state() != QTextToSpeech::Error)
        return false;
    const auto reason = speech.errorReason();
    return reason == QTextToSpeech::ErrorReason::Initialization
        || reason == QTextToSpeech::ErrorReason::Configuration;
}

} // namespace

TSapiVoice::TSapiVoice() = default;

TSapiVoice::TSapiVoice(QString engine)
    : m_engine(std::move(engine))
{
}

TSapiVoice::~TSapiVoice() = default;

std::unique_ptr<TSapiVoice> TSapiVoice::Create(const QString& engine)
{
    // Only the plugins' descriptions are read here; loading an engine takes
    // a good part of a start-up, and many runs never speak.
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty() || (!engine.isEmpty() && !engines.contains(engine)))
        return nullptr;
    return std::unique_ptr<TSapiVoice>(new TSapiVoice(engine));
}

void TSapiVoice::Say(const QString& Text)
{
    if (!m_speech)
        m_speech = m_engine.isEmpty() ? std::make_unique<QTextToSpeech>() : std::make_unique<QTextToSpeech>(m_engine);
    if (isBroken(*m_speech))
        return;
    m_speech->say(Text);
}

TSapiVoice* SapiVoice()
{
    return globalVoice().get();
}

void CreateSapiVoice()
{
    globalVoice() = TSapiVoice::Create();
}

void FreeSapiVoice()
{
    globalVoice().reset();
}

TSapiVoiceScope::TSapiVoiceScope()
{
    CreateSapiVoice();
}

TSapiVoiceScope::TSapiVoiceScope(std::unique_ptr<TSapiVoice> voice)
{
    globalVoice() = std::move(voice);
}

TSapiVoiceScope::~TSapiVoiceScope()
{
    FreeSapiVoice();
}
