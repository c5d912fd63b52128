#pragma once

#include "data/AppOptions.h"
#include "data/LookupKind.h"

#include <QDate>
#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TTodoAppHandler;

// The modal "Edit Filter" dialog: which statuses, priorities, types,
// categories and resources the task list lets through, four date ranges, the
// three flags and the notes. It edits its own copy of the options; only the
// filter fields change (never FilterOn), and the caller gets the whole record
// back through GetOptions. Groups of switched-off task fields are hidden and
// the others close up.
class TTdEditFilterDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 15;

    // Reads the five lookup tables and the date bounds of the tasks shown
    // (live or archived) from AppHandler, which must outlive the dialog.
    TTdEditFilterDialog(const TTdAppOptions& Options, TTodoAppHandler& AppHandler);

    // The dialog's copy with the filter fields taken from the controls.
    TTdAppOptions GetOptions() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One lookup field's box: "any", "only selected", for categories and
    // resources also "not selected", and the check list of the table's items.
    struct TLookupGroup {
        QGroupBox* Box = nullptr;
        QRadioButton* All = nullptr;
        QRadioButton* Selected = nullptr;
        QRadioButton* NotSelected = nullptr; // categories and resources only
        QListWidget* List = nullptr;
        // The choice and the ticks as loaded: a group the user leaves so
        // gives back the lists it was loaded from.
        QAbstractButton* LoadedChoice = nullptr;
        TCardinalDynArray LoadedTicks;
    };
    // One date range: its "Use" box and its two pickers with their labels.
    struct TDateRow {
        QCheckBox* Use = nullptr;
        QLabel* FirstLabel = nullptr;
        QLabel* LastLabel = nullptr;
        QDateEdit* First = nullptr;
        QDateEdit* Last = nullptr;
        // The box and the dates as loaded: a range the user leaves so keeps
        // the bounds it was loaded from, unset ones included.
        bool LoadedUse = false;
        QDate LoadedFirst;
        QDate LoadedLast;
    };
    class TModeGroup;

    TLookupGroup MakeLookupGroup(const QString& boxName, const QString& caption, const QString& choiceSuffix,
                                 const QStringList& choices, const QString& listName);
    TDateRow MakeDateRow(int row, const QString& useName, const QString& firstName, const QString& lastName,
                         const QString& what);
    TModeGroup* MakeModeGroup(const QString& name, const QString& caption, const QStringList& choices);

    void FitDates();
    void FormShow();
    void LayoutGroups();
    void LoadControls();
    void FillCheckList(TLookupGroup& group, TLookupKind kind);
    static bool LeftAsLoaded(const TLookupGroup& group);
    static bool LeftAsLoaded(const TDateRow& row);
    static void StoreRange(const TDateRow& row, TDateTime& first, TDateTime& last);
    void ChangeDone();
    void UpdateStatus();
    void CmdResetClick();
    void CmdHelpClick();

    TTodoAppHandler& FAppHandler;
    bool FUpdating = true;
    bool FShown = false;
    TTdAppOptions FOptions;

    TDateTime FDefFirstCreated;
    TDateTime FDefLastCreated;
    TDateTime FDefFirstDue;
    TDateTime FDefLastDue;
    TDateTime FDefFirstCompleted;
    TDateTime FDefLastCompleted;
    TDateTime FDefFirstReminder;
    TDateTime FDefLastReminder;

    TLookupGroup Categories;
    TLookupGroup Priorities;
    TLookupGroup Statuses;
    TLookupGroup Types;
    TLookupGroup Resources;

    QGroupBox* gbDateTime = nullptr;
    TDateRow CreatedDates;
    TDateRow DueDates;
    TDateRow CompletedDates;
    TDateRow ReminderDates;

    TModeGroup* rbRedFlagMode = nullptr;
    TModeGroup* rbNotesMode = nullptr;
    TModeGroup* rbGreenFlagMode = nullptr;
    TModeGroup* rbBlueFlagMode = nullptr;

    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdReset = nullptr;
    QPushButton* CmdHelp = nullptr;
};

// Runs the dialog modally on Options. On OK the whole edited record is copied
// into Options and the result is true; otherwise Options is left untouched.
bool ExecuteTdEditFilterDialog(TTdAppOptions& Options, TTodoAppHandler& AppHandler);
