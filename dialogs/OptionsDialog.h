#pragma once

#include "data/AppOptions.h"

#include <QDialog>
#include <QHash>
#include <QIcon>

#include <array>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TGlyphListBox;
class TOptionsRadioGroup;
class TOptionsSampleTree;
class TPathLabel;
class TTodoAppHandler;
class TUpDownEdit;

// The modal "Edit Options" dialog: most of the program's settings on six
// pages (General, Toolbar, Tab Filter, Fields, List, Defaults). It edits its
// own copy of the options; the font and colour buttons change that copy at
// once, every other control is read back by GetOptions, which also takes the
// switched-off task fields out of the filter, the sort levels and the print
// columns.
class TTdOptionDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 13;
    static constexpr int PageCount = 6;
    enum TPage { tsGeneral = 0, tsToolbar = 1, tsTabFilter = 2, tsFields = 3, tsList = 4, tsDefaults = 5 };
    // The help context of each page, by page index.
    static constexpr std::array<int, PageCount> PageHelpContexts = {34, 45, 2, 47, 48, 51};
    static constexpr QSize ClientSize{582, 580};

    // Reads the five lookup tables and the tasks shown (for the date bounds
    // of the purge) from AppHandler, which must outlive the dialog. PageIndex
    // is the page shown first.
    TTdOptionDialog(const TTdAppOptions& Options, TTodoAppHandler& AppHandler, int PageIndex);

    // The dialog's copy with every field of the dialog taken from the
    // controls, then purged.
    TTdAppOptions GetOptions() const;
    // The page shown last.
    int LastPageIndex() const { return FPageIndex; }

protected:
    void showEvent(QShowEvent* event) override;
    // Every way of closing passes here (OK, Cancel, Escape, the close box).
    void done(int result) override;
    // The dialog sees the keys of its controls before they do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the pages (OptionsDialogPages.cpp).
    QWidget* MakeGeneralPage();
    QWidget* MakeToolbarPage();
    QWidget* MakeTabFilterPage();
    QWidget* MakeFieldsPage();
    QWidget* MakeListPage();
    QWidget* MakeDefaultsPage();
    QCheckBox* MakeCheck(const char* name, const QString& text, QWidget* parent);
    // A check box that is always ticked and never enabled.
    QCheckBox* MakeFixedCheck(const char* name, const QString& text, QWidget* parent);
    QPushButton* MakeFontButton(const char* name, QWidget* parent);
    QPushButton* MakeColorButton(const char* name, QWidget* parent);
    QCheckBox* Box(const char* name) const;

    void FormShow();
    void LoadToolbarLists();
    void UpdateStatus();
    void UpdateFieldsPage();
    void UpdateTabFilter();
    void UpdateToolbarPage();

    void ChangeDone();
    void chkUseSystemTrayClick();
    void chkSpecialDbLocationClick();
    void chkAutoBackupClick();
    void rbTabPositionClick();
    void cmbHeaderStyleChange();
    void PageControlChange();
    void CmdHelpClick();

    void PickRowFont(TTdFontSettings TTdAppOptions::*font);
    void PickRowColor(TColor TTdAppOptions::*color);
    void CmdSelNotesBoxFontClick();
    void CmdSelNotesBoxColorClick();
    void CmdSelColHeaderFontClick();
    void CmdSelGridColorClick();
    void ShowNotesSample();

    void CmdSelectDefaultReminderPathClick();
    void CmdSelBackupFolderClick();
    void CmdSelDatabaseFolderClick();
    void ChooseFolder(const QString& prompt, QLineEdit& edit);

    // Moves the current entry of from to the end of to, where it becomes
    // current; from's entry at the same place (or the one before) becomes current.
    void MoveToolbarEntry(TGlyphListBox& from, TGlyphListBox& to);
    void CmdSelectClick();
    void CmdDeSelectClick();
    void CmdMoveUpClick();
    void CmdMoveDownClick();

    bool FormCloseQuery();
    void FormKeyDown(const QKeyEvent& event);

    TTdAppOptions FOptions;
    TTodoAppHandler& FAppHandler;
    int FPageIndex;
    // Whether the change handlers act: false while the controls load and
    // while UpdateStatus runs.
    bool FShown = false;
    // FormShow has run: the controls load once, at the first show.
    bool FLoaded = false;
    std::array<QIcon, ToolBarButtonCount> FGlyphs;

    QHash<QString, QCheckBox*> m_boxes;

    QTabWidget* PageControl = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdHelp = nullptr;

    // General
    QLineEdit* txtDatabaseFolder = nullptr;
    QPushButton* CmdSelDatabaseFolder = nullptr;
    TPathLabel* lblTheDefFolder = nullptr;
    QLineEdit* txtBackupFolder = nullptr;
    QPushButton* CmdSelBackupFolder = nullptr;
    QLabel* pnlNotes = nullptr;
    QPushButton* CmdSelNotesFont = nullptr;
    QPushButton* CmdSelNotesColor = nullptr;

    // Toolbar
    QLabel* lblAllButtons = nullptr;
    QLabel* lblSelButtons = nullptr;
    TGlyphListBox* FAllButtons = nullptr;
    TGlyphListBox* FSelButtons = nullptr;
    QPushButton* CmdSelect = nullptr;
    QPushButton* CmdDeSelect = nullptr;
    QPushButton* CmdMoveUp = nullptr;
    QPushButton* CmdMoveDown = nullptr;

    // Tab Filter
    TOptionsRadioGroup* rbTabFilter = nullptr;
    TOptionsRadioGroup* rbTabPosition = nullptr;

    // List
    TOptionsSampleTree* VTree = nullptr;
    QComboBox* cmbHeaderStyle = nullptr;

    // Defaults
    QComboBox* cmbDefaultStatus = nullptr;
    QComboBox* cmbDefaultPriority = nullptr;
    QComboBox* cmbDefaultType = nullptr;
    QComboBox* cmbDefaultCategory = nullptr;
    QComboBox* cmbDefaultResource = nullptr;
    TUpDownEdit* txtDefaultDueDateDelta = nullptr;
    QComboBox* cmbDefaultDueHour = nullptr;
    TUpDownEdit* txtReminderDateDelta = nullptr;
    QLineEdit* txtDefaultReminderPath = nullptr;
    QPushButton* CmdSelectDefaultReminderPath = nullptr;
    TUpDownEdit* txtDays = nullptr;
    TUpDownEdit* txtHours = nullptr;
    TUpDownEdit* txtMinutes = nullptr;
};

// The whole use of the dialog: shows it modally on a copy of Options,
// starting on page PageIndex. On OK, Options takes the edited record,
// PageIndex the page shown last, and the result is true; otherwise both
// stay as they were.
bool ExecuteTdOptionDialog(TTdAppOptions& Options, TTodoAppHandler& AppHandler, int& PageIndex);
