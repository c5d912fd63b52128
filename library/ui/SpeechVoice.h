#pragma once

#include <QString>

#include <memory>

class QTextToSpeech;

// The voice that speaks reminder texts. Speech is optional: a machine without
// a speech engine simply has no voice, and callers test SapiVoice() for null.
class TSapiVoice {
public:
    // The voice of the default engine, or of the named one; null when no
    // such engine is installed. The engine itself starts at the first Say.
    // Needs the application object.
    static std::unique_ptr<TSapiVoice> Create(const QString& engine = QString());

    virtual ~TSapiVoice();
    TSapiVoice(const TSapiVoice&) = delete;
    TSapiVoice& operator=(const TSapiVoice&) = delete;

    // Starts speaking Text and returns at once. Speech that cannot be played
    // (no sound device, an engine that fails to start or broke down) is
    // dropped without a word.
    virtual void Say(const QString& Text);

protected:
    // For voices that do their own speaking (fakes in tests).
    TSapiVoice();

private:
    explicit TSapiVoice(QString engine);

    // Empty for the default engine.
    QString m_engine;
    std::unique_ptr<QTextToSpeech> m_speech;
};

// The program's one voice; null when speech is unavailable.
TSapiVoice* SapiVoice();

// Makes the program's voice once the application object exists.
void CreateSapiVoice();
// Frees the voice; must run before the application object goes.
void FreeSapiVoice();

// Owns the program's voice for the lifetime of the scope: start-up keeps one
// alive while the application runs. A given voice (a fake, or null) takes the
// place of the real one.
class TSapiVoiceScope {
public:
    TSapiVoiceScope();
    explicit TSapiVoiceScope(std::unique_ptr<TSapiVoice> voice);
    ~TSapiVoiceScope();
    TSapiVoiceScope(const TSapiVoiceScope&) = delete;
    TSapiVoiceScope& operator=(const TSapiVoiceScope&) = delete;
};
