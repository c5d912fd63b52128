#pragma once

#include "library/ui/FileChooser.h"

#include <QString>

#include <functional>

class QWidget;

// One "save as" question as a command asks it. Every save-file chooser of
// the main window goes through ChooseSaveFile, so tests answer it without a
// dialog.
struct TSaveFileRequest {
    QWidget* Parent = nullptr;
    QString Caption;
    // The folder the chooser opens in.
    QString Directory;
    // The file name offered, without its folder.
    QString FileName;
    // Qt's name-filter form: "Text files (*.txt)".
    QString Filter;
    // Added to a typed name that has no suffix of its own.
    QString DefaultSuffix;
    // Files the command does not write: the real chooser refuses them before
    // it asks about replacing a file, and stays open.
    FileChooser::TRefusal Refusal = {};
};

// The chosen file's full path, or empty when the user cancelled. The real
// chooser asks before a file is overwritten.
using TSaveFileChooser = std::function<QString(const TSaveFileRequest&)>;

QString ChooseSaveFile(const TSaveFileRequest& request);

// Replaces the chooser behind ChooseSaveFile and returns the previous one;
// an empty function restores the real chooser.
TSaveFileChooser SetSaveFileChooser(TSaveFileChooser chooser);

// Installs a chooser for the lifetime of the object.
class TScopedSaveFileChooser {
public:
    explicit TScopedSaveFileChooser(TSaveFileChooser chooser) : m_previous(SetSaveFileChooser(std::move(chooser))) {}
    ~TScopedSaveFileChooser() { SetSaveFileChooser(std::move(m_previous)); }
    TScopedSaveFileChooser(const TScopedSaveFileChooser&) = delete;
    TScopedSaveFileChooser& operator=(const TScopedSaveFileChooser&) = delete;

private:
    TSaveFileChooser m_previous;
};
