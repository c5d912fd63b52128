#pragma once

#include "data/TodoAppHandler.h"
#include "data/TodoAppHost.h"
#include "library/ui/GVTree.h"
#include "library/ui/IconFileReader.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QVector>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDropEvent;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QSystemTrayIcon;
class QToolBar;
class QVBoxLayout;
class TDeferredRebuild;
class TKeyPreview;
class TPointerHold;
class TFindDialog;
class TSingleInstanceGuard;
class TSplashForm;
class TTaskTabBar;
class TTaskTreeModel;
class TTaskTreeView;
class TTodo;

// What the main window takes from its surroundings; tests replace the
// services and the platform edge.
struct TMainFormSetup {
    TTodoAppServices Services;
    // Whether start-up ends this copy when another one runs.
    bool SingleInstance = false;
    // Whether the desktop has a notification area; empty asks the desktop.
    std::function<bool()> SystemTrayAvailable;
};

// The main window: menus, toolbar, tab pages, the task tree with the notes
// pane below it, the status bar and the notification-area icon. It creates
// and owns the application object and is its host.
class TTodoMainForm : public QMainWindow, public ITodoAppHost {
    Q_OBJECT

public:
    static constexpr int HelpContext = 1;
    static constexpr int StatusPanelCount = 4;
    // The toolbar button codes of the options, 1 to 17.
    static constexpr int ToolButtonCount = 17;

    enum class TStartResult {
        Started,
        // Another copy runs; it was asked to come forward and this one ends.
        AnotherCopyRuns,
        // The start-up failed; the user has seen why.
        Failed,
    };

    explicit TTodoMainForm(TMainFormSetup setup);
    // Stores the column positions and frees the application object, which
    // writes the settings file.
    ~TTodoMainForm() override;

    // The start-up: splash window, folders, single-instance check, the
    // application object, bounds, notification area, options and tab pages.
    TStartResult FormCreate();
    // Shows the window after a start-up, unless it starts in the notification area.
    void ShowAtStart();
    // Ends the program in order when the desktop session ends: a title
    // being edited in place and the notes being typed are stored and
    // FormClosed is sent, without the quit question; from here on errors,
    // such as settings that cannot be written, go to the log instead of a
    // message box.
    void EndSession();
    // The session manager asks for a save that need not end the login (a
    // checkpoint, or a logout that may yet be cancelled): what is being
    // typed is stored, as for the end, and the program goes on.
    void SaveSession();

    // The application's error handler: shows the error and goes on.
    void AppException(const std::exception& E);

    TTodoAppHandler* TodoApp() const { return FTodoApp.get(); }
    TTaskTreeView* Tree() const { return VTree; }
    TTaskTabBar* Tabs() const { return TabControl; }
    QSystemTrayIcon* TrayIcon() const { return FTrayIcon; }
    QString StatusText(int panel) const;

    // --- grouping and tab pages -----------------------------------------
    void SetGroupBy(std::int32_t Mode);
    // Rebuilds the tab pages and the tree for the page that is then current:
    // the page of shownGroup when one is given and still there, else the
    // page at the position shown last.
    void BuildTabs(std::optional<std::int32_t> shownGroup = std::nullopt);
    void ReinitTree();
    // Rebuilds the tree's rows for the current page, in the order of the stored sort levels.
    void RefreshRootNodes();
    // The group identifier of the current page; -1 ungrouped or without a page.
    std::int32_t CurrentTabGroupID() const;
    // The user chose another page.
    void TabControlChange();
    // Whether a task dropped on that page may move into its group.
    bool TabControlDragOver(int tabIndex) const;
    // Moves the task into the group of the page it was dropped on.
    void TabControlDragDrop(std::int32_t taskID, int tabIndex);

    // --- display routines the commands share -----------------------------
    void ApplyOptions();
    void ApplyColumnPositions();
    void SaveColumnPositions();
    void SetFilterActionState(bool FilterIsOn);
    void UpdateActionsAndStatusBar();
    void VTreeFocusChanged(TTodo* todo);

    // --- keys and the about box (MainFormActions.cpp) ----------------------
    // Every key of the window comes here first and goes on to the focused
    // control: Ctrl+Left and Ctrl+Right switch the tab pages round.
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void acHelpAboutExecute();

    // --- task commands (MainFormCommands.cpp) -----------------------------
    // Opens the task editor on a new task (a recurring template with
    // AsTemplate) preset from the options and the current page; stores it on OK.
    void acAddTodoExecute(bool AsTemplate = false);
    void acEditTodoExecute();
    void acDeleteTodoExecute();
    void acEditUndoDeleteExecute();
    void acReleaseFromParentExecute();
    // The done box of the task's row was ticked (checked) or cleared.
    void VTreeChecked(TTodo& todo, bool checked);
    // The title of the task's row was edited in place.
    void VTreeNewText(TTodo& todo, const QString& NewText);
    // Whether the dragged task may be dropped on target; a null target is
    // the empty space below the rows.
    bool VTreeDragOver(const TTodo& dragged, const TTodo* target) const;
    // Hangs the dragged task under target, or makes it top-level without one.
    void VTreeDragDrop(TTodo& dragged, TTodo* target);
    // Focuses the row of the task; nothing when the task has no shown row.
    void FocusTodoByID(const TTodo* Todo);
    // The current task: the task of the current row, which is the highlighted
    // row, when it is shown; null when there is none.
    TTodo* FocusedTodo() const;

    // --- archive, templates and views (MainFormArchive.cpp) ---------------
    void acArchiveTaskExecute();
    void acArchiveTasksExecute();
    void acRestoreArchivedExecute();
    void acViewArchivedExecute();
    void acViewTemplatesExecute();
    void acCreateTemplateExecute();
    // --- find, notes pane and the tree's mouse ------------------------------
    // Selects the next shown task in tree order whose title or notes contain
    // Text, letters compared without regard to case; gives whether one was found.
    bool FindNext(const QString& Text);
    // The close query: the quit question, then the notes being typed are
    // stored. False keeps the window open.
    bool FormCloseQuery();
    // What a double click does on the task's cell in the column; no task is
    // the empty space below the rows.
    void NodeDoubleClicked(TTodo* todo, int column);

    // --- ITodoAppHost -----------------------------------------------------
    void SetSplashStatus(const QString& text) override;
    void BackupFailureMsg(const QString& message) override;
    void DatabaseFolderMsg(const QString& message) override;
    // Rebuilds after the timer pass added tasks. While the user edits a
    // title, types notes, clicks or drags a task or has a menu or a modal
    // window open, the rebuild waits until that has ended; the task current
    // then stays current (without one, the last row is selected).
    void RefreshTree() override;
    void ShowReminder(TTodoHandler& handler, TTodo& todo, std::int32_t defaultMinutes) override;
    void HandleError(const std::exception& error) override;
    std::optional<QRect> MainWindowBounds() const override;
    int AddFileIcon(const QString& fileName) override;
    bool HasSpeechVoice() const override;
    QSize PrimaryScreenSize() const override;
    QString ProgramFolder() const override;

signals:
    // The window was closed for good (not hidden in the notification area).
    void FormClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateLayout();
    void CreateTree();
    void CreateTrayIcon();
    void ConnectActions();
    void ApplyWindowBounds();
    void ApplyNotificationArea();
    // Gives the icon to a notification area that comes after the start.
    void WaitForNotificationArea();
    void ApplyToolBar();
    void ApplyNotesPane();
    void ApplySplitterPercent(int percent);
    void PlaceTabControl(bool atBottom);
    void SelectFirstRow();
    void SelectLastRow(GVTree::TFocus focus = GVTree::TFocus::Take);
    void RestoreFromTray();
    void ExitFromTray();
    void ShowHelpForMenu(const QMenu& menu);
    bool ToolTipsHidden(const QObject* watched) const;
    void StartTreeDrag(TTodo& todo);
    // Whether a rebuild now would pull rows from under the user.
    bool RebuildMustWait() const;
    bool TitleBeingEdited() const;
    // The editor of a title being edited in place, or null.
    QWidget* InPlaceEditor() const;
    // Connections of the task, archive and view commands (MainFormActions.cpp).
    void ConnectTaskCommands();
    void ConnectTreeCommands();
    // The find actions follow the find box and are set by UpdateFindActions.
    void UpdateActionStates();
    // A drag over or a drop on the tree's rows; true when handled.
    bool VTreeDragEvent(QDropEvent& event);
    // Helpers of the commands (MainFormCommands.cpp).
    bool ArchiveViewOn() const;
    // Asks the question of a command ("Message", Yes, No and Cancel, the
    // warning icon); true only for Yes.
    bool ConfirmCommand(const QString& text);
    // The same with the question followed by the title in double quotes and "?".
    bool ConfirmAboutTask(const QString& question, const QString& title);
    // The task of the row that follows the task's row in tree order, else of
    // the one before it; only rows the filter shows count. With
    // outsideSubtree the task's own descendants are passed over.
    TTodo* NeighbourOf(const TTodo& todo, bool outsideSubtree = false) const;
    // Makes the task current where its row is still shown, else the
    // neighbour taken before the rows changed.
    void SelectTodoOrNeighbour(const TTodo* todo, const TTodo* neighbour, GVTree::TFocus focus);
    // The task when it is still one of the list's, else null; a task that
    // left the list is never followed.
    TTodo* StillListed(TTodo* todo) const;
    // Writes the notes pane for the task (empty for none) without storing anything.
    void ShowNotesOf(TTodo* todo);
    // Rebuilds the rows at once after tasks were freed, then the pages.
    void RebuildAfterTasksLeft();
    // The timer's rebuild: pages and rows rebuilt, the current task kept.
    void RefreshTreeKeepingCurrent();
    // BuildTabs for work the user did not ask for just now: the page of the
    // group shown stays current, whatever pages come or go before it.
    void BuildTabsKeepingPage();
    int VisibleRowCount() const;
    TTdAppOptions& Options() const;
    // Runs an action of the window; an error goes to AppException and never
    // further.
    void Guarded(const std::function<void()>& action) noexcept;
    // The one entry of every command (menu, tool bar, context menu, key,
    // mouse): what the user is typing is finished before the command reads
    // the current row or changes a task; then the command runs guarded.
    void RunCommand(const std::function<void()>& command) noexcept;
    // Makes the action's command enter through RunCommand.
    void ConnectCommand(QAction* action, std::function<void()> command);
    void ReportError(const std::exception& error) noexcept;
    void ReportError(const std::exception_ptr& error) noexcept;
    TStartResult StartUp();
    void FreeApplicationObject();
    void ConnectFindNotesAndMouse();
    void acSearchFindTreeExecute();
    void FindDialogFind();
    void acSearchFindNextTreeExecute();
    void UpdateFindActions();
    void meNotesChange();
    void meNotesEnter();
    void meNotesExit();
    // Stores the notes typed into the pane for the task it shows, when they
    // differ from what the task holds. Every command, every path that
    // rebuilds or replaces the rows and every end calls it first. Gives
    // whether it wrote.
    bool StoreNotesBeingTyped();
    // The same before the pane turns to the task next; a failure is reported here.
    void StoreNotesOfTaskLeft(const TTodo* next) noexcept;
    // Commits a title being edited in place, carries out what the user did
    // on the rows that the model still holds back, and stores the notes
    // being typed: what the user has typed and sees is what is stored.
    // Every command, every rebuild of the rows and every end runs it first.
    void FinishUserInput();
    // The same while the session manager waits for the program: a failure
    // goes to the log, since nobody may be there to answer a message box.
    void FinishUserInputForSession(const char* moment) noexcept;
    // After the rows were rebuilt: the notes pane shows the current row's
    // task, or, without one, stays empty and read-only.
    void NotesFollowCurrentRow();
    // Asks "Quit Vantrel?" when the options say so; true when the program may end.
    bool ConfirmQuit();
    // The tree's keys and mouse buttons and the notes pane's focus; true when the event was used up.
    bool TreeAndNotesEvent(QObject* watched, QEvent* event);
    void ToggleFlag(TTodo& todo, int column);
    // Re-sorts the rows once no mouse button holds them: the press that ended
    // the typing lands on the row the user aimed at.
    void SortWhenFree();
    // The rows of the tasks whose done box changed, once the click is over
    // and the user types nowhere (see ShowCheckedRow).
    void ShowCheckedRows();
    // The row of a task whose done box changed: filtered, put in its sorted
    // place or dropped. The current task stays current; when the filter
    // hides it, the row next to it becomes current. The input focus stays
    // where it is.
    void ShowCheckedRow(TTodo& todo);
    void ApplyMenuStyle();
    void ApplyHeaderStyle();

    // --- dialog, print, export and help commands --------------------------
    void ConnectDialogCommands();
    void acSortTodoExecute();
    void acEditTodoFilterExecute();
    void acFilterOnOffExecute();
    void EditLookupList(TLookupKind kind);
    void acEditTodoOptionsExecute();
    void acFilePrintExecute();
    void acFileExportExecute();
    void acHelpContentsExecute();
    void acWebLinkExecute();
    void SwitchFilter();
    // The filter is on while no filter is defined: the switch turns it off.
    bool FilterOnWithNothingToFilter() const;
    // Rebuilds the tab pages and rows after the filter changed, keeping the selected task.
    void RebuildFilteredRows();
    // Filters, repaints and re-measures every row.
    void ReinitAllNodes();
    // Moves the database after the options named another folder, when the user agrees.
    void ChangeDatabaseFolder(const TDatabasePlace& old);
    // Shows the pictures read from a link's icon file in place of its type's picture at index.
    void ShowIconFilePicture(int index, const QList<QImage>& images);

    TMainFormSetup FSetup;
    TSingleInstanceGuard* FInstanceGuard = nullptr;
    std::unique_ptr<TSplashForm> SplashForm;
    std::unique_ptr<TTodoAppHandler> FTodoApp;
    // Image index of each tab page, parallel to the pages (lookup groupings only).
    QVector<int> FTabImages;
    QSystemTrayIcon* FTrayIcon = nullptr;
    QString FBackupFailureMsg;
    QString FDatabaseFolderMsg;
    // The start-up has finished: from now on the window's bounds are stored.
    bool FStarted = false;
    bool FHideOnClose = false;
    bool FHideOnMinimize = false;
    bool FStartHidden = false;
    // The task whose notes the notes pane shows, and the one being dragged.
    TTodo* FNotesTodo = nullptr;
    TTodo* FDragNode = nullptr;
    // What a mouse button pressed on the rows last went down on: the double
    // click and the drag that follow act on it, whatever the rows do meanwhile.
    struct TPressTarget {
        // The task under the pointer; none over the empty space below the rows.
        TTodo* Todo = nullptr;
        int Column = -1;
        QPoint Position;
        // The left button went down with Ctrl held on a row: moving starts a drag.
        bool StartsDrag = false;
        // Which press it was, as the pointer hold names it.
        std::uint64_t Press = 0;
    };
    TPressTarget FPressed;
    bool FNotesUpdating = false;
    // The pane holds notes typed for FNotesTodo and not stored yet. The task
    // itself keeps what is stored until they are; only its row shows them.
    bool FNotesTyped = false;
    // The notes pane has the input focus: closing the window stores the notes first.
    bool FNotesActive = false;
    // A double click on the tree waits for the release of its own press;
    // whatever else takes the pointer first ends it undone.
    std::optional<TPressTarget> FDoubleClicked;
    // The row of the last task found; none starts the next search at the
    // first row. A rebuild of the rows leaves an invalid index here.
    std::optional<QPersistentModelIndex> FFindNode;
    TFindDialog* FindDialog = nullptr;
    // The tree's share of the splitter in percent, kept whatever the window's
    // size; -1 until the options have set it.
    int FSplitterPercent = -1;
    // The splitter has had a height to share out: its panes show a share.
    bool FSplitterSized = false;
    // File > Exit is closing the window: the program ends, also with the
    // notification-area icon in use.
    bool FExitRequested = false;
    // The desktop session or a signal is ending the program: nobody is
    // there to answer a message box.
    bool FSessionEnding = false;
    std::int32_t FAddedCount = 0;
    std::int32_t FDeletedCount = 0;
    std::int32_t FArchivedCount = 0;
    TKeyPreview* FKeyPreview = nullptr;
    // The options dialog reopens on the page shown last, for this run only.
    int FOptionsPageIndex = 0;

    // The actions of the window, named as the commands know them.
    QAction* acFilePrint = nullptr;
    QAction* acFileExport = nullptr;
    QAction* acFileExit = nullptr;
    QAction* acEditUndoDelete = nullptr;
    QAction* acViewTemplates = nullptr;
    QAction* acViewArchived = nullptr;
    QAction* acByNone = nullptr;
    QAction* acByCategory = nullptr;
    QAction* acByResource = nullptr;
    QAction* acByType = nullptr;
    QAction* acByStatus = nullptr;
    QAction* acByPriority = nullptr;
    QAction* acSearchFindTree = nullptr;
    QAction* acSearchFindNextTree = nullptr;
    QAction* acAddTodo = nullptr;
    QAction* acEditTodo = nullptr;
    QAction* acDeleteTodo = nullptr;
    QAction* acReleaseFromParent = nullptr;
    QAction* acArchiveTask = nullptr;
    QAction* acRestoreArchived = nullptr;
    QAction* acEditCategory = nullptr;
    QAction* acEditResource = nullptr;
    QAction* acEditType = nullptr;
    QAction* acEditStatus = nullptr;
    QAction* acEditPriorities = nullptr;
    QAction* acCreateTemplate = nullptr;
    QAction* acArchiveTasks = nullptr;
    QAction* acEditTodoFilter = nullptr;
    QAction* acFilterOnOff = nullptr;
    QAction* acEditTodoOptions = nullptr;
    QAction* acSortTodo = nullptr;
    QAction* acHelpContents = nullptr;
    QAction* acWebLink = nullptr;
    QAction* acHelpAbout = nullptr;
    QAction* acRestoreFromTray = nullptr;
    QAction* acTrayExit = nullptr;
    // The toolbar's exit button carries a caption of its own.
    QAction* FExitButtonAction = nullptr;
    std::array<QAction*, ToolButtonCount + 1> FToolButtonActions{}; // by code; 0 unused
    QToolBar* ToolBar = nullptr;
    TTaskTabBar* TabControl = nullptr;
    QVBoxLayout* FTabLayout = nullptr;
    QWidget* pnlHolder = nullptr;
    QSplitter* RzSplitter = nullptr;
    TTaskTreeModel* FTreeModel = nullptr;
    TTaskTreeView* VTree = nullptr;
    QFrame* pnlNotes = nullptr;
    QPlainTextEdit* meNotes = nullptr;
    std::array<QLabel*, StatusPanelCount> FStatusPanels{};
    QMenu* VTreePopupMenu = nullptr;
    TDeferredRebuild* FDeferredRefresh = nullptr;
    // Tasks whose done box changed and whose rows wait for the user.
    std::vector<TTodo*> FCheckedTodos;
    TDeferredRebuild* FDeferredCheckedRows = nullptr;
    // Row moves wait while the user clicks the rows.
    TPointerHold* FPointerHold = nullptr;
    // Last, so pictures still being read are dropped before anything they would change goes.
    TIconFileReader FIconFileReader;
};

// The exit code of the program when its start-up ended so: 0 for a second
// copy, non-zero for a failure; none while the program runs on.
std::optional<int> StartUpExitCode(TTodoMainForm::TStartResult result);
