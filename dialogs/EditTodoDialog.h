#pragma once

#include "library/core/DateTime.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;
class TAuxHandler;
class TDatePicker;
class TLimitedMemo;
class TTimePicker;
class TTodo;
class TTodoAppHandler;
class TUpDownButtons;
struct TTdAppOptions;

// The task editor: the modal dialog in which the user fills in a new task or
// recurring template, changes an existing one, or looks at an archived task
// without changing it. It edits the task it is given in place and only on OK;
// it never writes to the database (the caller stores the task). Fields that
// the options switch off are hidden and the rest close the gaps.
class TEditTodoDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 12;
    // Pages in their fixed order; a page that does not apply is hidden, never removed.
    enum TPage : int { GeneralPage = 0, RecurringPage = 1, ReminderPage = 2, LinkPage = 3 };
    static constexpr std::array<int, 4> PageHelpContexts{46, 63, 61, 62};
    static constexpr int DesignedWidth = 609;
    static constexpr int DesignedHeight = 461;
    // The sizes the title font steps through with the up-down buttons.
    static constexpr std::array<int, 6> TitleFontSizes{8, 10, 12, 14, 18, 24};

    // Editable false shows the task read-only ("View Task"); IsNew gives the
    // caption of a task or template being created.
    TEditTodoDialog(TTodo& ATodo, TTodoAppHandler& AAppHandler, bool AEditable, bool AIsNew);
    ~TEditTodoDialog() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Escape, the window's close box and, read-only, the Close button.
    void reject() override;

private:
    // Construction (EditTodoDialog.cpp).
    void BuildGeneralPage(QWidget* page);
    void BuildRecurringPage(QWidget* page);
    void BuildReminderPage(QWidget* page);
    void BuildLinkPage(QWidget* page);
    void BuildButtons();
    void FitDateFields();
    void ConnectHandlers();
    void LayoutPanels();

    // Loading and the layout the options ask for (EditTodoLoad.cpp).
    void FormShow();
    void CloseFieldGaps();
    void LoadGeneralPage();
    void LoadReminderPage();
    void ApplyFieldVisibility();
    void ArrangeFlags();
    void LoadRecurringPage();
    void ShowReadOnly();
    void ShowTemplateReminderLine();
    void ShowPages();
    void ShedEmptyRows();

    // Editing rules (EditTodoRules.cpp).
    void ChangeDone();
    // The user's clicks on "Use reminder" and on the three type boxes.
    void chkUseReminderClick();
    void ReminderTypeClick();
    void cmbStatusChange();
    void cmbPercentChange();
    void chkUseDueDateClick();
    void txtShowFreqChange();
    void btnUpDownClick();
    void txtHeaderExit();
    void meNotesExit();
    void meNotesContentsChange(int position, int removed, int added);
    void CmdSelReminderPathClick();
    void CmdPlayClick();
    void CmdTestReminderClick();
    void CmdSelAssociationClick();
    void CmdSelectFolderClick();
    void CmdRunClick();
    void CmdHelpClick();
    void UpdateStatus();
    void UpdateCompletedLabel();
    void SetRecurKind(int Kind);
    void EnableDayControls(bool Enabled);
    void EnableWeekControls(bool Enabled);
    void EnableMonthControls(bool Enabled);
    // Offers a file in the chooser, starting at the edit's file, and puts the pick into edit.
    void PickFileInto(QLineEdit& edit);
    // Puts a chosen name into edit; nothing for none, and a message for a
    // name too long to store.
    void PutNameInto(QLineEdit& edit, const QString& name);
    bool HasDueDate() const;
    void ShowDue();
    void ShowProposedDue();
    // The title field grows with its font, as a single-line edit does.
    void SetTitleFontSize(int size);
    // A stored size off the steps counts as the step nearest to it.
    static int NearestTitleFontSize(int size);

    // Validation and saving (EditTodoSave.cpp).
    void CmdOKClick();
    void StoreTitleFontSize();
    // The message of the first recurrence check that fails; empty when all pass.
    QString RecurrenceError() const;
    void SaveInto(TTodo& todo) const;
    // wasOn: the task's reminder switch before this OK.
    void SaveReminder(TTodo& todo, bool wasOn) const;
    // 0 daily, 1 weekly, 2 monthly by the radio button checked; none when no button is.
    std::optional<std::int32_t> CheckedRecurKind() const;
    std::int32_t WeekdayMask() const;
    std::int32_t DayMask() const;

    TTdAppOptions& Options() const;
    // The status identifier of the item chosen in the status list.
    std::int32_t SelectedStatus() const;
    void SelectStatus(std::int32_t id);
    // The identifier of the item chosen in combo; fallback when none is chosen.
    static std::int32_t SelectedID(const TAuxHandler& handler, const QComboBox& combo, std::int32_t fallback);

    TTodoAppHandler& FAppHandler;
    TDateTime FCompleted;
    bool FUpdating = false;
    TTodo& FTodo;
    const bool FEditable;
    const bool FIsNew;
    int FUpDownPosition = 0;
    // "Use reminder" as the user last set it, also when it was refused for
    // want of something to play: the reminder's controls stay open until
    // the user answers the refusal.
    bool FReminderWanted = false;
    bool FShown = false;
    // The memo's text as loading left it: unchanged notes are saved as stored,
    // line ends included.
    QString FLoadedNotes;
    // The notes' first character was typed since the field was entered: only
    // such a character is capitalised when the field is left, so notes that
    // begin with a link stay as they are.
    bool FNotesStartTyped = false;

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsRecurring = nullptr;
    QWidget* tsReminder = nullptr;
    QWidget* tsAssociation = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdHelp = nullptr;

    // "General"
    QGroupBox* pnlInfo = nullptr;
    QLabel* lblCreated = nullptr;
    QLabel* lblTheCreated = nullptr;
    QLabel* lblChanged = nullptr;
    QLabel* lblTheChanged = nullptr;
    QLabel* lblRecurring = nullptr;
    QLabel* lblTheRecurring = nullptr;
    QLabel* lblCompletedDate = nullptr;
    QLabel* lblTheCompleted = nullptr;
    QLabel* lblHeader = nullptr;
    QLineEdit* txtHeader = nullptr;
    TUpDownButtons* btnUpDown = nullptr;
    QLabel* lblNotes = nullptr;
    TLimitedMemo* meNotes = nullptr;
    QLabel* lblStatus = nullptr;
    QComboBox* cmbStatus = nullptr;
    QLabel* lblPriority = nullptr;
    QComboBox* cmbPriority = nullptr;
    QLabel* lblType = nullptr;
    QComboBox* cmbType = nullptr;
    QLabel* lblCategory = nullptr;
    QComboBox* cmbCategory = nullptr;
    QLabel* lblResource = nullptr;
    QComboBox* cmbResource = nullptr;
    QCheckBox* chkUseDueDate = nullptr;
    QLabel* lblDateDue = nullptr;
    TDatePicker* txtDueDate = nullptr;
    QLabel* lblTimeDue = nullptr;
    TTimePicker* txtDueTime = nullptr;
    QLabel* lblPercent = nullptr;
    QComboBox* cmbPercent = nullptr;
    QCheckBox* chkRedFlag = nullptr;
    QLabel* imgRedFlag = nullptr;
    QCheckBox* chkGreenFlag = nullptr;
    QLabel* imgGreenFlag = nullptr;
    QCheckBox* chkBlueFlag = nullptr;
    QLabel* imgBlueFlag = nullptr;

    // "Recurring"
    QGroupBox* rgDeadline = nullptr;
    QRadioButton* rbEveryXDays = nullptr;
    QLabel* lblDayFreq1 = nullptr;
    QSpinBox* txtDayFreq = nullptr;
    QLabel* lblDayFreq2 = nullptr;
    QFrame* Bevel1 = nullptr;
    QRadioButton* rbEveryXWeeks = nullptr;
    QLabel* lblWeekFreq1 = nullptr;
    QSpinBox* txtWeekFreq = nullptr;
    QLabel* lblWeekFreq2 = nullptr;
    std::array<QCheckBox*, 7> chkWeekdays{}; // chkMonday ... chkSunday
    QFrame* Bevel2 = nullptr;
    QRadioButton* rbEveryXMonths = nullptr;
    QLabel* lblMonthFreq1 = nullptr;
    QSpinBox* txtMonthFreq = nullptr;
    QLabel* lblMonthFreq2 = nullptr;
    std::array<QCheckBox*, 31> chkDays{}; // chk1 ... chk31
    QGroupBox* gbSettings = nullptr;
    QLabel* lblRecurFirstDate = nullptr;
    TDatePicker* txtRecurFirstDate = nullptr;
    QLabel* lblRecurLastDate = nullptr;
    TDatePicker* txtRecurLastDate = nullptr;
    QLabel* lblShowFreq1 = nullptr;
    QSpinBox* txtShowFreq = nullptr;
    QLabel* lblShowFreq2 = nullptr;
    QCheckBox* chkOnlyOne = nullptr;

    // "Reminder"
    QCheckBox* chkUseReminder = nullptr;
    QGroupBox* gbReminderType = nullptr;
    QCheckBox* chkReminderBeep = nullptr;
    QCheckBox* chkReminderSound = nullptr;
    QCheckBox* chkReminderSpeech = nullptr;
    QPushButton* CmdTestReminder = nullptr;
    QLabel* lblReminderPath = nullptr;
    QLineEdit* txtReminderPath = nullptr;
    QToolButton* CmdSelReminderPath = nullptr;
    QToolButton* CmdPlay = nullptr;
    QLabel* lblReminderDate = nullptr;
    TDatePicker* txtReminderDate = nullptr;
    QLabel* lblReminderTime = nullptr;
    TTimePicker* txtReminderTime = nullptr;
    QLabel* lblTemplate1 = nullptr;
    QSpinBox* txtTemplateReminder = nullptr;
    QLabel* lblTemplate2 = nullptr;
    QLabel* lblReminderGiven = nullptr;

    // "Link"
    QLabel* lblAssociation = nullptr;
    QLineEdit* txtAssociation = nullptr;
    QToolButton* CmdSelAssociation = nullptr;
    QToolButton* CmdSelectFolder = nullptr;
    QToolButton* CmdRun = nullptr;
};

// Runs the task editor modally on Todo. True when the user left it with OK:
// the task has then been changed in place and the caller stores it. False
// leaves the task as it was; a read-only view always gives false.
bool ExecuteEditTodoDialog(TTodo& Todo, TTodoAppHandler& AppHandler, bool Editable, bool IsNew);
