#pragma once

#include <QString>

#include <functional>

class IAlertOutput;
class QWidget;

// The desktop edges of the task editor: its file and folder
// choosers and the sound devices of its "Test" button. Each is replaceable so
// tests never block on a native window or make a sound; an empty function
// (or a null output) restores the desktop's own.
namespace EditTodoPlatform {

// Gives the chosen file's full name, or an empty text when the user cancelled.
using FileChooser = std::function<QString(QWidget* parent, const QString& startFile, const QString& filter)>;
// Gives the chosen folder, or an empty text when the user cancelled.
using FolderChooser = std::function<QString(QWidget* parent)>;

void setFileChooser(FileChooser chooser);
void setFolderChooser(FolderChooser chooser);
// The output is not owned and must outlive its use.
void setAlertOutput(IAlertOutput* output);

// A plain message through the program's message box: no icon, one OK button.
void ShowMessage(QWidget* parent, const QString& caption, const QString& text);
QString ChooseFile(QWidget* parent, const QString& startFile, const QString& filter);
QString ChooseFolder(QWidget* parent);
// Runs action with the replaced output, or with the desktop's (system beep,
// sound files, the program's speech voice) built for the call.
void WithAlertOutput(const std::function<void(IAlertOutput&)>& action);

} // namespace EditTodoPlatform
