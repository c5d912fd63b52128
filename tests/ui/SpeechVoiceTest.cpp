/*
 * Tests the program's speech voice. TSapiVoice::Create gives null for an unknown engine, and an
 * installed engine keeps working when playback fails. TSapiVoiceScope makes a given voice the one
 * SapiVoice returns and clears it when the scope ends. Two behaviours need a process of their own,
 * so a parent test starts this test binary again, running one SpeechVoiceChild test with a role
 * string and a folder. That child test skips unless its role matches, and it sends report lines
 * that the parent waits for by their first word.
 */
#include "library/ui/SpeechVoice.h"
#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextToSpeech>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Stores each spoken text instead of using an engine, so the scope test can see which voice
// SapiVoice returns and what that voice was given.
class RecordingVoice : public TSapiVoice {
public:
    void Say(const QString& Text) override { spoken << Text; }
    QStringList spoken;
};

TEST(SpeechVoice, EngineThatIsNotInstalledGivesNoVoice)
{
    EXPECT_EQ(TSapiVoice::Create(QStringLiteral("no-such-engine")), nullptr);
}

TEST(SpeechVoice, InstalledEngineSpeaksWithoutSoundDeviceAndNeverFails)
{
    if (QTextToSpeech::availableEngines().isEmpty())
        GTEST_SKIP() << "no speech engine installed";

    const auto voice = TSapiVoice::Create();
    ASSERT_NE(voice, nullptr);
    // Without a sound device the engine reports a failed playback later;
    // the voice must stay usable and quiet about it.
    voice->Say(QStringLiteral("Call the dentist"));
    // An empty text is spoken too; the test passes as long as nothing crashes or throws.
    voice->Say(QString());
    // qWait runs the event loop for 300 ms, so the engine can report its delayed playback failure
    // before the next Say uses the voice again.
    QTest::qWait(300);
    voice->Say(QStringLiteral("Call the dentist again"));
}

TEST(SpeechVoice, ScopeOwnsTheProgramsVoice)
{
    // No program voice may exist before or after the scope, so no earlier test in this process may
    // leave one installed.
    EXPECT_EQ(SapiVoice(), nullptr);
    {
        auto fake = std::make_unique<RecordingVoice>();
        RecordingVoice* recorder = fake.get();
        // The scope takes ownership of the fake; recorder is a non-owning pointer that stays valid
        // only inside this block.
        TSapiVoiceScope scope(std::move(fake));
        ASSERT_EQ(SapiVoice(), recorder);
        SapiVoice()->Say(QStringLiteral("Reminder"));
        EXPECT_EQ(recorder->spoken, QStringList{QStringLiteral("Reminder")});
    }
    // Leaving the block destroys the scope, which must leave SapiVoice null again.
    EXPECT_EQ(SapiVoice(), nullptr);
}

const QString NoEngineRole = QStringLiteral("no-speech-engine");

TEST(SpeechVoice, MissingEnginePluginLeavesTheProgramWithoutVoice)
{
    QTemporaryDir emptyPluginFolder;
    // Runs the child test below in a new process, passing it the role and the empty folder; the
    // child answers with "voice set" or "voice unset".
    ChildProcess::TChild child(QStringLiteral("SpeechVoiceChild.StartsWithoutEnginePlugins"), NoEngineRole,
                               emptyPluginFolder.path());
    EXPECT_EQ(child.WaitForReport(QStringLiteral("voice")), QStringLiteral("voice unset"))
        << child.Output().toStdString();
    EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
}

// Plugins are looked up once per process, so a machine without the engine
// plugin is played by a fresh process that searches an empty folder.
TEST(SpeechVoiceChild, StartsWithoutEnginePlugins)
{
    if (ChildProcess::Role() != NoEngineRole)
        GTEST_SKIP() << "runs only as the child of another test";

    // This must run before anything in the child queries engines, because any later search would
    // still use the earlier result.
    QCoreApplication::setLibraryPaths({ChildProcess::Folder()});
    ASSERT_TRUE(QTextToSpeech::availableEngines().isEmpty());
    // A default scope picks its own engine; with no plugin available, the parent expects SapiVoice
    // to stay null and the child to exit normally.
    TSapiVoiceScope scope;
    ChildProcess::Report(SapiVoice() ? QStringLiteral("voice set") : QStringLiteral("voice unset"));
}

const QString LazyEngineRole = QStringLiteral("speech-engine-at-first-use");

TEST(SpeechVoice, TheEngineStartsAtTheFirstSpeechNotWithTheProgram)
{
    if (QTextToSpeech::availableEngines().isEmpty())
        GTEST_SKIP() << "no speech engine installed";

    ChildProcess::TChild child(QStringLiteral("SpeechVoiceChild.SpeaksOnce"), LazyEngineRole, QString());
    // The reports arrive in order: right after the scope is built, the voice exists but no engine
    // plugin is mapped; after the first Say, the plugin is mapped.
    EXPECT_EQ(child.WaitForReport(QStringLiteral("started")), QStringLiteral("started: voice set, engine not loaded"))
        << child.Output().toStdString();
    EXPECT_EQ(child.WaitForReport(QStringLiteral("spoken")), QStringLiteral("spoken: engine loaded"))
        << child.Output().toStdString();
    EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
}

// Whether an engine plugin is loaded into this process.
bool engineLoaded()
{
    // On Linux, /proc/self/maps lists every file mapped into the process, so a texttospeech plugin
    // path appears once it is loaded; where the file cannot be opened the answer is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/texttospeech/");
}

// A fresh process, so no earlier test has loaded the engine.
TEST(SpeechVoiceChild, SpeaksOnce)
{
    if (ChildProcess::Role() != LazyEngineRole)
        GTEST_SKIP() << "runs only as the child of another test";

    TSapiVoiceScope scope;
    ChildProcess::Report(QStringLiteral("started: ") + (SapiVoice() ? u"voice set"_s : u"voice unset"_s)
                         + (engineLoaded() ? u", engine loaded"_s : u", engine not loaded"_s));
    // The assert comes after the first report, so the parent still gets its "started" line when
    // the voice is missing.
    ASSERT_NE(SapiVoice(), nullptr);
    SapiVoice()->Say(QStringLiteral("Call the dentist"));
    ChildProcess::Report(QStringLiteral("spoken: ") + (engineLoaded() ? u"engine loaded"_s : u"engine not loaded"_s));
}

} // namespace
