#pragma once

#include "data/AppOptions.h"
#include "dialogs/ReportPrinters.h"
#include "dialogs/ReportRows.h"

#include <QDialog>
#include <QList>

#include <array>
#include <functional>
#include <stdexcept>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TTodoAppHandler;

// A number field of the wizard whose text is not a whole number.
class EPrintWizardNumberError : public std::runtime_error {
public:
    EPrintWizardNumberError(const QString& text, QLineEdit* field);
    QLineEdit* Field() const { return m_field; }

private:
    QLineEdit* m_field;
};

// The modal "Print To-Do list" wizard: printer, paper, layout, fonts, row
// colours and the printed columns, a preview of the report built from the
// main window's visible rows, and printing from that preview. It edits its
// own copy of the options; the caller gets the whole record back through
// GetOptions when the wizard ends with Close.
class TPrintWizardDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 14;
    static constexpr std::array<int, 6> PageHelpContexts{52, 53, 54, 55, 57, 60};

    TPrintWizardDialog(const TTdAppOptions& Options, const TTodoAppHandler& AppHandler, const IReportRowSource& Tree,
                       const IPrinterCatalogue& Printers);

    // The dialog's copy with the print settings taken from the controls.
    // Throws EPrintWizardNumberError ("'x' is not a valid integer value")
    // when a number field does not hold a whole number.
    TTdAppOptions GetOptions();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPrinterPage();
    void BuildPaperPage();
    void BuildLayoutPage();
    void BuildFontsPage();
    void BuildColorsPage();
    void BuildColumnsPage();
    void BuildButtons();

    void FormShow();
    void UpdateStatus();
    void RemoveUnusedColumns();
    void FillPaperLists();
    void lbPrintersClick();
    void rbPortraitClick();
    void rbLandscapeClick();
    void CmdSelectClick();
    void CmdDeSelectClick();
    void CmdUpClick();
    void CmdDownClick();
    void CmdHeaderFontClick();
    void CmdNormalFontClick();
    void CmdNotesFontClick();
    void CmdSelOddColorClick();
    void CmdSelEvenColorClick();
    void CmdHelpClick();
    void CmdCloseClick();
    void CmdPreviewClick();
    void FocusHelp();
    void UpdateFontPanels();
    void ShowNumberError(const EPrintWizardNumberError& error);
    TReportPageSetup PageSetup() const;

    bool FShown = false;
    bool FUpdating = false;
    const TTodoAppHandler& FAppHandler;
    TTdAppOptions FOptions;
    const IReportRowSource& FTree;
    const IPrinterCatalogue& FPrinters;
    // The papers of the printer shown, one for each entry of the size list.
    QList<QPageSize> FPaperSizes;
    QList<TPaperSource> FPaperSources;

    QTabWidget* PageControl = nullptr;
    QWidget* tsPrinter = nullptr;
    QWidget* tsPaper = nullptr;
    QWidget* tsLayout = nullptr;
    QWidget* tsFonts = nullptr;
    QWidget* tsColors = nullptr;
    QWidget* tsColumns = nullptr;

    QListWidget* lbPrinters = nullptr;
    QLabel* lblMessage1 = nullptr;

    QListWidget* lbPaperSources = nullptr;
    QComboBox* cmbPaperSizes = nullptr;
    QRadioButton* rbPortrait = nullptr;
    QRadioButton* rbLandscape = nullptr;
    QLabel* imgPortrait = nullptr;
    QLabel* imgLandScape = nullptr;
    QLabel* lblMessage2 = nullptr;

    QCheckBox* chkUseMargins = nullptr;
    std::array<QLabel*, 4> lblMargins{};
    QLineEdit* txtLeft = nullptr;
    QLineEdit* txtRight = nullptr;
    QLineEdit* txtTop = nullptr;
    QLineEdit* txtBottom = nullptr;
    QLabel* lblExtraGap = nullptr;
    QLineEdit* txtExtraGap = nullptr;
    QLabel* lblMaxWidthTitle = nullptr;
    QLineEdit* txtMaxWidthTitle = nullptr;

    QLabel* pnlHeaderFont = nullptr;
    QLabel* pnlNormalFont = nullptr;
    QLabel* pnlNotesFont = nullptr;
    QPushButton* CmdHeaderFont = nullptr;
    QPushButton* CmdNormalFont = nullptr;
    QPushButton* CmdNotesFont = nullptr;

    QLabel* pnlBackColorOdd = nullptr;
    QLabel* pnlBackColorEven = nullptr;
    QPushButton* CmdSelOddColor = nullptr;
    QPushButton* CmdSelEvenColor = nullptr;

    QLabel* lblVisibleColumns = nullptr;
    QListWidget* lbVisibleColumns = nullptr;
    QLabel* lblSelectedColumns = nullptr;
    QListWidget* lbSelectedColumns = nullptr;
    QPushButton* CmdSelect = nullptr;
    QPushButton* CmdDeSelect = nullptr;
    QPushButton* CmdMoveUp = nullptr;
    QPushButton* CmdMoveDown = nullptr;

    QPushButton* CmdClose = nullptr;
    QPushButton* CmdPreview = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdHelp = nullptr;
};

// Runs the wizard modally on Options with the rows of the main window's task
// tree. Close copies the whole edited record into Options and gives true;
// Cancel, Escape and the close box give false and leave Options alone.
// Without a printer catalogue the desktop's printers are offered.
bool ExecutePrintWizardDialog(TTdAppOptions& Options, const TTodoAppHandler& AppHandler,
                              const IReportRowSource& Tree, const IPrinterCatalogue* Printers = nullptr);

// The wizard's messages (a number field that holds no whole number, a
// preview that failed), replaceable so tests never block. Returns the one it
// replaces; an empty function restores the message box.
using TPrintWizardMessage = std::function<void(QWidget* parent, const QString& text)>;
TPrintWizardMessage SetPrintWizardMessage(TPrintWizardMessage message);
