#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <exception>
#include <optional>

class TTodo;
class TTodoHandler;

// What the application object needs from the windows. The main window
// implements it; tests put a fake in its place. None of these may throw,
// except where a method says otherwise.
class ITodoAppHost {
public:
    virtual ~ITodoAppHost() = default;

    // Start-up progress on the splash window. A non-empty text keeps the
    // one shown before; an empty text brings the kept one back.
    virtual void SetSplashStatus(const QString& text) = 0;
    // The text of a failed start-up backup, shown once the splash window has gone.
    virtual void BackupFailureMsg(const QString& message) = 0;
    // Where the database was opened after the documents folder moved, shown
    // once the splash window has gone.
    virtual void DatabaseFolderMsg(const QString& message) = 0;
    // Rebuilds the task tree after tasks were added behind its back.
    virtual void RefreshTree() = 0;
    // Shows the modal reminder window for a due task and returns when it has
    // closed; the window stores the task's answer through handler.
    virtual void ShowReminder(TTodoHandler& handler, TTodo& todo, std::int32_t defaultMinutes) = 0;
    // The application's error handler: shows an error that ended an action.
    virtual void HandleError(const std::exception& error) = 0;

    // The main window's bounds (left, top, width, height) for the settings
    // file, or nothing while there is no main window.
    virtual std::optional<QRect> MainWindowBounds() const = 0;
    // Adds the small icon of the file to the tree image list; its index, or
    // -1 when the file has no icon. May throw when the icon cannot be read.
    virtual int AddFileIcon(const QString& fileName) = 0;
    // Whether a speech voice exists (without one the default reminder loses its speech).
    virtual bool HasSpeechVoice() const = 0;
    // The primary screen's size, for the default window size.
    virtual QSize PrimaryScreenSize() const = 0;
    // The folder of the program file, without a trailing separator.
    virtual QString ProgramFolder() const = 0;
};
