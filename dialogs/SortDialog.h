#pragma once

#include "data/AppOptions.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The modal "Sort options" dialog: up to three sort levels of the task list,
// each a list column and a direction. It edits its own copy of the options;
// only the six sort fields change, and the caller gets the whole record back
// through GetOptions.
class TTdEditSortDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 33;
    static constexpr int LevelCount = 3;

    explicit TTdEditSortDialog(const TTdAppOptions& Options);

    // The dialog's copy with the six sort fields taken from the controls.
    TTdAppOptions GetOptions() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ChangeDone();
    void UpdateStatus();
    void CmdResetClick();
    void CmdHelpClick();

    TTdAppOptions FOptions;
    bool FUpdating = false;
    bool FShown = false;

    std::array<QLabel*, LevelCount> lblSortColumn{};
    std::array<QComboBox*, LevelCount> cmbSortElement{};
    std::array<QCheckBox*, LevelCount> chkSortAsc{};
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdReset = nullptr;
    QPushButton* CmdHelp = nullptr;
};

// Runs the dialog modally on Options. On OK the whole edited record is copied
// into Options and the result is true; otherwise Options is left untouched.
bool ExecuteTdEditSortDialog(TTdAppOptions& Options);
