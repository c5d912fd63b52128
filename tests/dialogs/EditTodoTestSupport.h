/*
 * Shared fixture for the task editor tests. It builds an application object on a fresh database,
 * pins the clock, and points every desktop hook the editor uses at recorders the tests read
 * afterwards: file and folder choosers, alert output, URL opener, help handler and message boxes.
 * The constructor installs the hooks and the destructor resets each one to empty, so no later test
 * calls a lambda that captured a destroyed fixture. Open shows a dialog and runs pending events
 * before returning it; At builds pinned-clock moments, and Snapshot flattens a task for whole
 * comparisons.
 */
#pragma once

#include "data/TodoAppHandler.h"
#include "dialogs/EditTodoDialog.h"
#include "dialogs/EditTodoPlatform.h"
#include "library/core/Clock.h"
#include "library/core/IAlertOutput.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/CommonModule.h"
#include "library/ui/HelpContext.h"
#include "library/ui/ShellOpen.h"
#include "tests/data/AppHandlerTestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <QTest>
#include <QTime>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Builds a TDateTime from a local date and time; the unset parts default to midnight and zero
// seconds.
inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return TDateTime::fromDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Every stored field of a task as "name=value", so two states compare whole.
inline QStringList Snapshot(const TTodo& t)
{
    // Seventeen significant digits print every distinct double differently, so moments that differ
    // slightly never compare equal as text.
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    return {
        "ID=" + QString::number(t.ID), "ParentID=" + QString::number(t.ParentID),
        "CatID=" + QString::number(t.CatID), "ResID=" + QString::number(t.ResID), "Title=" + t.Title,
        "Notes=" + t.Notes, "PriorityID=" + QString::number(t.PriorityID),
        "StatusID=" + QString::number(t.StatusID), "TypID=" + QString::number(t.TypID),
        "Percent=" + QString::number(t.Percent), "Created=" + number(t.Created.value()),
        "Changed=" + number(t.Changed.value()), "Due=" + number(t.Due.value()),
        "Completed=" + number(t.Completed.value()), "RedFlag=" + QString::number(t.RedFlag),
        "GreenFlag=" + QString::number(t.GreenFlag), "BlueFlag=" + QString::number(t.BlueFlag),
        "ReminderSoundPath=" + t.ReminderSoundPath, "ReminderType=" + QString::number(t.ReminderType),
        "Reminder=" + number(t.Reminder.value()), "Flags=" + QString::number(t.Flags),
        "Association=" + t.Association, "TemplateDueMode=" + QString::number(t.TemplateDueMode),
        "TemplateDueFactor=" + QString::number(t.TemplateDueFactor),
        "TemplateDueFlags=" + QString::number(t.TemplateDueFlags),
        "TemplateShowFactor=" + QString::number(t.TemplateShowFactor),
        "TemplateFirstDate=" + number(t.TemplateFirstDate.value()),
        "TemplateLastDate=" + number(t.TemplateLastDate.value()),
        "TemplateLastDueDateCreated=" + number(t.TemplateLastDueDateCreated.value()),
        "TemplateReminderFactor=" + QString::number(t.TemplateReminderFactor),
        "ClonedFromTemplateID=" + QString::number(t.ClonedFromTemplateID),
    };
}

// Records what an alert asks of the sound devices.
class RecordingAlertOutput : public IAlertOutput {
public:
    void Beep() override { Calls << QStringLiteral("beep"); }
    // Always reports success, so the alert code continues as it would after a played file.
    bool PlaySoundFile(const QString& path) override
    {
        Calls << QStringLiteral("sound:") + path;
        return true;
    }
    // Always reports a voice, so the speech part of an alert is reached and recorded.
    bool HasVoice() const override { return true; }
    void Say(const QString& text) override { Calls << QStringLiteral("say:") + text; }

    QStringList Calls;
};

// The application object on a fresh database in a temporary folder, the
// clock pinned to Monday 9 March 2026 09:41:30, and every desktop edge of
// the task editor replaced by a recorder.
class EditTodoFixture : public testing::Test {
protected:
    // By the time this body runs, every member declared below is already built, the pinned clock
    // and the message recorder included, so the application object is created under the pinned
    // time.
    EditTodoFixture()
    {
        Host.Program = Folders.Program();
        App = TTodoAppHandler::Create(Host, Services.Services());
        // Records the start folder and filter of each call, then returns whatever ChosenFile holds
        // when the button is clicked.
        EditTodoPlatform::setFileChooser([this](QWidget*, const QString& start, const QString& filter) {
            ChooserCalls << start + QStringLiteral(" | ") + filter;
            return ChosenFile;
        });
        EditTodoPlatform::setFolderChooser([this](QWidget*) { return ChosenFolder; });
        EditTodoPlatform::setAlertOutput(&Alert);
        ShellOpenPlatform::setUrlOpener([this](const QUrl& url) {
            Opened << url.toLocalFile();
            return true;
        });
        SetHelpHandler([this](int context) { HelpContexts.push_back(context); });
    }

    // Resets each hook to empty so the next test starts without these recorders.
    ~EditTodoFixture() override
    {
        EditTodoPlatform::setFileChooser({});
        EditTodoPlatform::setFolderChooser({});
        EditTodoPlatform::setAlertOutput(nullptr);
        ShellOpenPlatform::setUrlOpener({});
        SetHelpHandler({});
    }

    // One TCommonModule serves the whole suite; it is created only when none exists yet and lives
    // in the static Images member.
    static void SetUpTestSuite()
    {
        if (!TCommonModule::Instance())
            Images = std::make_unique<TCommonModule>();
    }

    TTdAppOptions& Options() { return App->FOptions->Options; }

    // Every task field in use.
    void UseAllFields()
    {
        Options().UseGreenFlag = true;
        Options().UseBlueFlag = true;
    }

    // The editor open on the task, as the user sees it.
    std::unique_ptr<TEditTodoDialog> Open(TTodo& task, bool editable = true, bool isNew = false)
    {
        auto dialog = std::make_unique<TEditTodoDialog>(task, *App, editable, isNew);
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }

    template <typename Widget>
    static Widget& Find(const QWidget& dialog, const char* name)
    {
        // findChild searches all descendants by objectName.
        auto* const widget = dialog.findChild<Widget*>(QLatin1String(name));
        if (!widget)
            ADD_FAILURE() << "no control " << name;
        return *widget;
    }

    static void Click(const QWidget& dialog, const char* name)
    {
        QTest::mouseClick(&Find<QAbstractButton>(dialog, name), Qt::LeftButton);
    }

    // One press on an arrow ("Up" or "Down") of the title's font size buttons.
    static void StepTitleFont(const QWidget& dialog, const char* arrow)
    {
        // The arrow buttons are children of btnUpDown, named "Up" and "Down".
        Find<QAbstractButton>(Find<QWidget>(dialog, "btnUpDown"), arrow).click();
    }

    // Declared before App, so the clock is pinned before the application object is built.
    Clock::Pinned PinnedClock{At(2026, 3, 9, 9, 41, 30)};
    AppFolders Folders;
    FakeAppHost Host;
    FakeAppServices Services;
    std::unique_ptr<TTodoAppHandler> App;
    RecordingAlertOutput Alert;

    QStringList Messages;
    // Every message box is answered with Ok and logged as "Caption: Text" for the tests to
    // inspect.
    TScopedMessageBoxFunction MessageRecorder{[this](const TMessageRequest& message) {
        Messages << message.Caption + QStringLiteral(": ") + message.Text;
        return QMessageBox::Ok;
    }};
    QStringList ChooserCalls;
    QString ChosenFile;
    QString ChosenFolder;
    QStringList Opened;
    std::vector<int> HelpContexts;

    // static inline, so the module outlives each fixture and is shared across tests.
    static inline std::unique_ptr<TCommonModule> Images;
};
