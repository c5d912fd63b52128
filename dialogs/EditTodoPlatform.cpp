/*
 * Keeps process-wide hooks for choosing files and folders and for playing alerts, and falls back
 * to the desktop's own when a hook is empty or null. The setters store into function-local statics
 * that ChooseFile, ChooseFolder and WithAlertOutput read on every call, so a replacement takes
 * effect at the next call.
 */
#include "dialogs/EditTodoPlatform.h"

#include "library/ui/AlertOutput.h"
#include "library/ui/FileChooser.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/SpeechVoice.h"

#include <QDir>
#include <QMessageBox>

#include <utility>

namespace EditTodoPlatform {
namespace {

FileChooser& fileChooser()
{
    // Made on first use and empty until a setter fills it.
    static FileChooser chooser;
    return chooser;
}

FolderChooser& folderChooser()
{
    static FolderChooser chooser;
    return chooser;
}

IAlertOutput*& alertOutput()
{
    static IAlertOutput* output = nullptr;
    return output;
}

} // namespace

void setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

void setAlertOutput(IAlertOutput* output)
{
    alertOutput() = output;
}

void ShowMessage(QWidget* parent, const QString& caption, const QString& text)
{
    ShowMessageBox({parent, caption, text, QMessageBox::NoIcon, QMessageBox::Ok});
}

QString ChooseFile(QWidget* parent, const QString& startFile, const QString& filter)
{
    // Only a non-empty function replaces the desktop chooser.
    if (const FileChooser& chooser = fileChooser())
        return chooser(parent, startFile, filter);
    return ::FileChooser::OpenFile({parent, QStringLiteral("Open"), startFile, filter});
}

QString ChooseFolder(QWidget* parent)
{
    if (const FolderChooser& chooser = folderChooser())
        return chooser(parent);
    // Any folder may be chosen; browsing starts where the user's own files are.
    return ::FileChooser::Folder({parent, QStringLiteral("Select a folder"), QDir::homePath(), {}});
}

void WithAlertOutput(const std::function<void(IAlertOutput&)>& action)
{
    if (IAlertOutput* const output = alertOutput()) {
        action(*output);
        return;
    }
    // Built for this call alone and destroyed when it returns, so action must not keep a reference
    // to it.
    TAlertOutput desktop(
        [](const QString& text) {
            // Without a speech voice the text is dropped; the second function reports whether
            // speech is available.
            if (TSapiVoice* const voice = SapiVoice())
                voice->Say(text);
        },
        [] { return SapiVoice() != nullptr; });
    action(desktop);
}

} // namespace EditTodoPlatform
