#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The windows the options dialog opens besides its own: the exclamation
// message box, the folder browser and the file chooser. Each goes through a
// function that tests replace, so nothing waits for a user.
struct TOptionsDialogChoosers {
    // A message box with the caption "Message", the exclamation icon and OK.
    std::function<void(QWidget* parent, const QString& text)> ShowMessage;
    // The folder the user picks, starting at start; nothing when cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& prompt, const QString& start)>
        ChooseFolder;
    // The file the user picks, starting with fileName; nothing when cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& fileName, const QString& filter)>
        ChooseFile;
};

// Replaces the choosers and returns the previous ones; an empty member
// stands for the real window.
TOptionsDialogChoosers SetOptionsDialogChoosers(TOptionsDialogChoosers choosers);

// The choosers in force, each one filled.
TOptionsDialogChoosers OptionsDialogChoosers();

// Installs choosers for the lifetime of the object, then restores the previous ones.
class TScopedOptionsDialogChoosers {
public:
    explicit TScopedOptionsDialogChoosers(TOptionsDialogChoosers choosers)
        : m_previous(SetOptionsDialogChoosers(std::move(choosers)))
    {
    }
    ~TScopedOptionsDialogChoosers() { SetOptionsDialogChoosers(std::move(m_previous)); }
    TScopedOptionsDialogChoosers(const TScopedOptionsDialogChoosers&) = delete;
    TScopedOptionsDialogChoosers& operator=(const TScopedOptionsDialogChoosers&) = delete;

private:
    TOptionsDialogChoosers m_previous;
};
