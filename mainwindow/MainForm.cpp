#include "mainwindow/MainForm.h"

#include "data/NexusDbHandler.h"
#include "dialogs/ReminderDialog.h"
#include "library/core/Folders.h"
#include "library/ui/AppFolder.h"
#include "library/ui/CommonModule.h"
#include "library/ui/FileIcons.h"
#include "library/ui/HelpContext.h"
#include "library/ui/SingleInstance.h"
#include "library/ui/SpeechVoice.h"
#include "library/ui/TextMemo.h"
#include "library/ui/WindowPlacement.h"
#include "mainwindow/ColumnPositions.h"
#include "mainwindow/CommandIcons.h"
#include "mainwindow/DeferredRebuild.h"
#include "mainwindow/PointerHold.h"
#include "library/ui/MessageBoxes.h"
#include "mainwindow/SplashForm.h"
#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TaskTreeModel.h"
#include "mainwindow/TaskTreeView.h"
#include "mainwindow/ToolBarStyle.h"
#include "library/ui/WaitCursor.h"
#include "mainwindow/VantrelApplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <malloc.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString AppTitle = u"Vantrel"_s;
const QString ErrorCaption = u"Application Error"_s;
const QString DatabaseInUseText = u"Cannot open the database. You should close the application\n"
                                  "There is probably another copy of Vyk already running."_s;
// Where the database handler's error text names the statement that failed.
const QString StatementLine = u"\nStatement: "_s;
constexpr QSize DesignedClientSize(697, 561);
constexpr QSize SmallestSize(600, 400);
constexpr int MenuBarHeight = 24;
// How often a start without a notification area asks whether one has come.
constexpr int NotificationAreaWaitMs = 5000;
constexpr std::array<int, TTodoMainForm::StatusPanelCount> StatusPanelWidths = {180, 100, 80, 150};

// The first of the families that the machine has, so the layout does not
// depend on how the font system substitutes a missing one.
QFont FontOf(const QStringList& families, int pixelSize)
{
    const auto installed = std::find_if(families.begin(), families.end(),
                                        [](const QString& family) { return QFontDatabase::hasFamily(family); });
    QFont font(installed != families.end() ? *installed : families.last());
    font.setPixelSize(pixelSize);
    return font;
}

int HelpContextOf(const QAction* action)
{
    return action ? action->property("helpContext").toInt() : 0;
}

} // namespace

TTodoMainForm::TTodoMainForm(TMainFormSetup setup)
    : FSetup(std::move(setup))
{
    setObjectName(u"TodoMainForm"_s);
    setWindowTitle(AppTitle);
    setWindowIcon(QApplication::windowIcon());
    setFont(FontOf({u"MS Sans Serif"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s}, 11));
    setMinimumSize(SmallestSize);
    resize(DesignedClientSize);
    setProperty("helpContext", HelpContext);

    CreateActions();
    CreateMenus();
    CreateLayout();
    ConnectActions();
    ConnectDialogCommands();
    FPointerHold = new TPointerHold(*this);
    FDeferredRefresh = new TDeferredRebuild([this] { return RebuildMustWait(); },
                                            [this] {
                                                Guarded([this] {
                                                    if (!FTodoApp || !VTree)
                                                        return;
                                                    RefreshTreeKeepingCurrent();
                                                    UpdateActionsAndStatusBar();
                                                });
                                            },
                                            this);
    FDeferredCheckedRows = new TDeferredRebuild([this] { return RebuildMustWait(); },
                                                [this] {
                                                    Guarded([this] {
                                                        if (FTodoApp && VTree)
                                                            ShowCheckedRows();
                                                    });
                                                },
                                                this);
}

TTodoMainForm::~TTodoMainForm()
{
    // The error handler must not outlive the window it shows its boxes on.
    TVantrelApplication::SetErrorHandler({});
    if (FTodoApp)
        Guarded([this] { SaveColumnPositions(); });
    FreeApplicationObject();
}

void TTodoMainForm::FreeApplicationObject()
{
    // Nothing may rebuild the tree from here on.
    delete FDeferredRefresh;
    FDeferredRefresh = nullptr;
    delete FDeferredCheckedRows;
    FDeferredCheckedRows = nullptr;
    // The tree reads the options and the lookup tables of the application
    // object at every paint; it goes first.
    // A tree being destroyed still sends events, its own, its viewport's and
    // its parent's; the window's event filter must see no tree by then.
    delete std::exchange(VTree, nullptr);
    delete FTreeModel;
    FTreeModel = nullptr;
    FTodoApp.reset();
}

// --- construction --------------------------------------------------------------------

void TTodoMainForm::CreateActions()
{
    struct TActionDef {
        QAction* TTodoMainForm::*Field;
        const char* Name;
        const char* Caption;
        // The caption in the menu where it differs (the underlined letter).
        const char* MenuCaption;
        // A short hint, a bar, then the long hint for the status bar; or one hint for both.
        const char* Hint;
        QKeyCombination Shortcut;
        int HelpContext;
        // An index into the command images; -1 for none.
        int Image;
        bool Checkable;
    };
    constexpr QKeyCombination None = QKeyCombination(Qt::Key_unknown);
    static const TActionDef defs[] = {
        {&TTodoMainForm::acFilePrint, "acFilePrint", "&Print...", nullptr, "Print To-Do list", Qt::CTRL | Qt::Key_P, 14, 2, false},
        {&TTodoMainForm::acFileExport, "acFileExport", "&Export...", nullptr, "Export tasks", None, 16, 21, false},
        {&TTodoMainForm::acFileExit, "acFileExit", "E&xit", nullptr, "Exit|Exit Vantrel", None, 0, 7, false},
        {&TTodoMainForm::acEditUndoDelete, "acEditUndoDelete", "&Undo Delete", nullptr, "Undo Delete|Restores last deleted Task", Qt::CTRL | Qt::Key_Z, 0, 17, false},
        {&TTodoMainForm::acViewTemplates, "acViewTemplates", "&View Templates", nullptr, "View Templates", None, 0, -1, true},
        {&TTodoMainForm::acViewArchived, "acViewArchived", "View only Archived Tasks", "V&iew only Archived Tasks", "View only Archived Tasks", None, 0, -1, true},
        {&TTodoMainForm::acByNone, "acByNone", "By None (All)", "&By None (All)", "No tab pages are displayed", None, 0, 24, true},
        {&TTodoMainForm::acByCategory, "acByCategory", "By Category", "B&y Category", "Divide over tab pages by Category", None, 0, 23, true},
        {&TTodoMainForm::acByResource, "acByResource", "By Resource", nullptr, "Divide over tab pages by Resource", None, 0, 13, true},
        {&TTodoMainForm::acByType, "acByType", "By Type", "By &Type", "Divide over tab pages by Type", None, 0, 25, true},
        {&TTodoMainForm::acByStatus, "acByStatus", "By Status", "By &Status", "Divide over tab pages by Status", None, 0, 22, true},
        {&TTodoMainForm::acByPriority, "acByPriority", "By Priority", "By &Priority", "Divide over tab pages by Priority", None, 0, 21, true},
        {&TTodoMainForm::acSearchFindTree, "acSearchFindTree", "&Find...", nullptr, "Find|Find the specified text", Qt::CTRL | Qt::Key_F, 0, 11, false},
        {&TTodoMainForm::acSearchFindNextTree, "acSearchFindNextTree", "Search &Again", nullptr, "Search Again|Repeat the last search", QKeyCombination(Qt::Key_F3), 0, 12, false},
        {&TTodoMainForm::acAddTodo, "acAddTodo", "&Add Task...", nullptr, "Add Task", QKeyCombination(Qt::Key_F4), 12, 0, false},
        {&TTodoMainForm::acEditTodo, "acEditTodo", "&Edit Task...", nullptr, "Edit Task", QKeyCombination(Qt::Key_F5), 12, 15, false},
        {&TTodoMainForm::acDeleteTodo, "acDeleteTodo", "&Delete Task", nullptr, "Delete Task", QKeyCombination(Qt::Key_Delete), 1, 1, false},
        {&TTodoMainForm::acReleaseFromParent, "acReleaseFromParent", "Release from Parent", "Release &from Parent", nullptr, None, 12, -1, false},
        {&TTodoMainForm::acArchiveTask, "acArchiveTask", "Archive Task", "A&rchive Task", nullptr, None, 12, 14, false},
        {&TTodoMainForm::acRestoreArchived, "acRestoreArchived", "Restore Archived Task", "Rest&ore Archived Task", "Restore Archived Task", None, 12, -1, false},
        {&TTodoMainForm::acEditCategory, "acEditCategory", "Edit &Categories...", nullptr, "Edit Categories", QKeyCombination(Qt::Key_F6), 7, 23, false},
        {&TTodoMainForm::acEditResource, "acEditResource", "Edit Resources...", "E&dit Resources...", "Edit Resources", QKeyCombination(Qt::Key_F7), 7, 13, false},
        {&TTodoMainForm::acEditType, "acEditType", "Edit Types...", "Ed&it Types...", "Edit Types", None, 7, 25, false},
        {&TTodoMainForm::acEditStatus, "acEditStatus", "Edit Status...", "Edit &Status...", "Edit Status", None, 7, 22, false},
        {&TTodoMainForm::acEditPriorities, "acEditPriorities", "Edit Priorities...", "Edit &Priorities...", "EditPriorities", None, 7, 21, false},
        {&TTodoMainForm::acCreateTemplate, "acCreateTemplate", "Create Template", nullptr, nullptr, None, 12, -1, false},
        {&TTodoMainForm::acArchiveTasks, "acArchiveTasks", "Archive &Tasks", nullptr, "Archive completed Tasks", QKeyCombination(Qt::Key_F8), 12, 14, false},
        {&TTodoMainForm::acEditTodoFilter, "acEditTodoFilter", "Edit &Filter...", nullptr, "Edit Filter", QKeyCombination(Qt::Key_F10), 15, 4, false},
        {&TTodoMainForm::acFilterOnOff, "acFilterOnOff", "Filter is ON", "F&ilter is ON", nullptr, None, 0, -1, true},
        {&TTodoMainForm::acEditTodoOptions, "acEditTodoOptions", "&Options...", nullptr, "Edit Options", QKeyCombination(Qt::Key_F12), 13, 3, false},
        {&TTodoMainForm::acSortTodo, "acSortTodo", "&Sort..", nullptr, "Sort To-Do list", QKeyCombination(Qt::Key_F11), 33, 5, false},
        {&TTodoMainForm::acHelpContents, "acHelpContents", "&Contents", nullptr, "Help Contents", None, 0, 6, false},
        {&TTodoMainForm::acWebLink, "acWebLink", "acWebLink", nullptr, nullptr, None, 0, 18, false},
        {&TTodoMainForm::acHelpAbout, "acHelpAbout", "&About..", nullptr, nullptr, None, 0, 16, false},
        {&TTodoMainForm::acRestoreFromTray, "acRestoreFromTray", "&Restore", nullptr, "Restore the window", None, 1, 50, false},
        {&TTodoMainForm::acTrayExit, "acTrayExit", "&Exit", nullptr, "Exit Vantrel", None, 0, 17, false},
        {&TTodoMainForm::FExitButtonAction, "FExitButtonAction", "&Exit", nullptr, "Exit|Exit Vantrel", None, 0, 7, false},
    };

    for (const TActionDef& def : defs) {
        auto* const action = new QAction(this);
        this->*def.Field = action;
        action->setObjectName(QLatin1String(def.Name));
        const QString caption = QString::fromUtf8(def.Caption);
        action->setText(def.MenuCaption ? QString::fromUtf8(def.MenuCaption) : caption);
        // Toolbar buttons show the action's own caption without an underlined
        // letter: Alt with a letter belongs to the menus.
        action->setIconText(QString(caption).remove(QLatin1Char('&')));
        if (def.Hint) {
            const QStringList parts = QString::fromUtf8(def.Hint).split(QLatin1Char('|'));
            action->setToolTip(parts.first());
            action->setStatusTip(parts.last());
        } else {
            action->setToolTip(QString(caption).remove(QLatin1Char('&')));
        }
        if (def.Shortcut.key() != Qt::Key_unknown)
            action->setShortcut(QKeySequence(def.Shortcut));
        action->setProperty("helpContext", def.HelpContext);
        action->setIcon(CommandIcon(def.Image));
        action->setCheckable(def.Checkable);
        // The commands of the later menus are not available yet; the window
        // enables what it can run.
        action->setEnabled(false);
    }

    for (QAction* const action : {acFileExit, FExitButtonAction, acByNone, acByCategory, acByResource, acByType, acByStatus,
                                  acByPriority, acRestoreFromTray, acTrayExit})
        action->setEnabled(true);
    acFilterOnOff->setChecked(true);
    // The toolbar buttons of the filter switch and the groupings show their
    // state as a pressed picture; their menu items show a tick, which a menu
    // item with a picture goes without.
    for (QAction* const action :
         {acFilterOnOff, acByNone, acByCategory, acByResource, acByType, acByStatus, acByPriority})
        action->setIconVisibleInMenu(false);

    FToolButtonActions = {nullptr,       acAddTodo,        acDeleteTodo, acFilePrint,   acEditTodoOptions,
                          acEditTodoFilter, acSortTodo,    acHelpContents, FExitButtonAction,     acSearchFindTree,
                          acEditTodo,    acFilterOnOff,    acByNone,     acByCategory,  acByResource,
                          acByType,      acByStatus,       acByPriority};
}

void TTodoMainForm::CreateMenus()
{
    QMenuBar* const bar = menuBar();
    bar->setObjectName(u"ActionMainMenuBar"_s);
    bar->setFont(FontOf({u"Tahoma"_s, u"DejaVu Sans"_s}, 11));
    bar->setFixedHeight(MenuBarHeight);
    bar->setStyleSheet(u"QMenuBar { border-bottom: 1px solid palette(mid); }"_s);

    const auto addMenu = [this, bar](const QString& title, std::initializer_list<QAction*> actions) {
        QMenu* const menu = bar->addMenu(title);
        for (QAction* const action : actions) {
            if (action)
                menu->addAction(action);
            else
                menu->addSeparator();
        }
        menu->installEventFilter(this);
        return menu;
    };
    addMenu(u"&File"_s, {acFilePrint, acFileExport, nullptr, acFileExit});
    addMenu(u"&Edit"_s, {acEditUndoDelete});
    addMenu(u"&View"_s, {acViewTemplates, acViewArchived, nullptr, acByNone, acByCategory, acByResource, acByType,
                         acByStatus, acByPriority, nullptr, acSearchFindTree, acSearchFindNextTree});
    addMenu(u"&Actions"_s, {acAddTodo, acEditTodo, acDeleteTodo, acReleaseFromParent, nullptr, acArchiveTask,
                            acRestoreArchived, nullptr, acEditCategory, acEditResource, acEditType, acEditStatus,
                            acEditPriorities, nullptr, acCreateTemplate, acArchiveTasks});
    addMenu(u"F&ilter"_s, {acEditTodoFilter, acFilterOnOff});
    addMenu(u"&Tools"_s, {acEditTodoOptions, acSortTodo});
    addMenu(u"&Help"_s, {acHelpContents, nullptr, acWebLink, nullptr, acHelpAbout});

    VTreePopupMenu = new QMenu(this);
    VTreePopupMenu->setObjectName(u"VTreePopupMenu"_s);
    VTreePopupMenu->addAction(acAddTodo);
    VTreePopupMenu->addAction(acEditTodo);
    VTreePopupMenu->addAction(acDeleteTodo);
    VTreePopupMenu->addSeparator();
    VTreePopupMenu->addAction(acReleaseFromParent);
    VTreePopupMenu->addAction(acRestoreArchived);
    VTreePopupMenu->addAction(acArchiveTask);
    VTreePopupMenu->installEventFilter(this);
}

void TTodoMainForm::CreateLayout()
{
    ToolBar = addToolBar(u"ToolBar"_s);
    ToolBar->setObjectName(u"ToolBar"_s);
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar->setIconSize(QSize(24, 24));
    // The bar's style lives as long as the window.
    auto* const toolBarStyle = new TToolBarStyle;
    toolBarStyle->setParent(this);
    ToolBar->setStyle(toolBarStyle);

    auto* const central = new QWidget(this);
    central->setObjectName(u"TabControlArea"_s);
    FTabLayout = new QVBoxLayout(central);
    FTabLayout->setContentsMargins(0, 0, 0, 0);
    FTabLayout->setSpacing(0);

    TabControl = new TTaskTabBar(central);
    TabControl->setObjectName(u"TabControl"_s);
    TabControl->setDrawBase(true);
    TabControl->setExpanding(false);
    TabControl->setIconSize(QSize(16, 16));
    TabControl->hide();

    pnlHolder = new QWidget(central);
    pnlHolder->setObjectName(u"pnlHolder"_s);
    auto* const holderLayout = new QVBoxLayout(pnlHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    RzSplitter = new QSplitter(Qt::Vertical, pnlHolder);
    RzSplitter->setObjectName(u"RzSplitter"_s);
    RzSplitter->setHandleWidth(3);
    RzSplitter->setChildrenCollapsible(false);
    RzSplitter->installEventFilter(this);
    // A share the user drags the bar to is kept from then on.
    connect(RzSplitter, &QSplitter::splitterMoved, this, [this] { FSplitterPercent = SplitterPercent(*RzSplitter); });
    holderLayout->addWidget(RzSplitter);

    pnlNotes = new QFrame(RzSplitter);
    pnlNotes->setObjectName(u"pnlNotes"_s);
    pnlNotes->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlNotes->setMinimumHeight(100);
    auto* const notesLayout = new QVBoxLayout(pnlNotes);
    notesLayout->setContentsMargins(1, 1, 1, 1);
    meNotes = new TTextMemo(pnlNotes);
    meNotes->setObjectName(u"meNotes"_s);
    meNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meNotes->setTabChangesFocus(true);
    notesLayout->addWidget(meNotes);
    RzSplitter->addWidget(pnlNotes);

    FTabLayout->addWidget(pnlHolder, 1);
    PlaceTabControl(true);
    setCentralWidget(central);

    QStatusBar* const bar = statusBar();
    bar->setObjectName(u"StatusBar"_s);
    for (int panel = 0; panel < StatusPanelCount; ++panel) {
        auto* const label = new QLabel(bar);
        label->setObjectName(u"StatusPanel%1"_s.arg(panel));
        // A panel widens beyond its width when its text needs it, as the
        // task counts of a large list do; the last one reaches to the right edge.
        label->setMinimumWidth(StatusPanelWidths[static_cast<std::size_t>(panel)]);
        const bool last = panel == StatusPanelCount - 1;
        bar->addWidget(label, last ? 1 : 0);
        FStatusPanels[static_cast<std::size_t>(panel)] = label;
    }
}

void TTodoMainForm::PlaceTabControl(bool atBottom)
{
    FTabLayout->removeWidget(TabControl);
    FTabLayout->insertWidget(atBottom ? 1 : 0, TabControl);
    TabControl->setShape(atBottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
}

void TTodoMainForm::CreateTree()
{
    TTaskTreeContext context;
    context.Todos = [this]() -> TTodoHandler* { return FTodoApp ? FTodoApp->FTodos.get() : nullptr; };
    context.Options = [this]() -> const TTdAppOptions& {
        static const TTdAppOptions defaults;
        return FTodoApp ? FTodoApp->FOptions->Options : defaults;
    };
    context.Lookups = {FTodoApp->Categories.get(), FTodoApp->Resources.get(), FTodoApp->Types.get(),
                       FTodoApp->Priorities.get(), FTodoApp->Status.get()};
    context.AssociationImageIndex = [this](const TTodo& todo) { return FTodoApp->GetAssociationImageIndex(todo); };
    context.SetOptions = [this](const TTdAppOptions& options) { FTodoApp->SetOptions(options); };
    context.HandleError = [this](const std::exception_ptr& error) { ReportError(error); };

    FTreeModel = new TTaskTreeModel(std::move(context), this);
    VTree = new TTaskTreeView(*FTreeModel);
    VTree->setObjectName(u"VTree"_s);
    VTree->setMinimumHeight(100);
    VTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Titles are renamed in place, outside the archive view.
    FTreeModel->SetTitleEditable(true);
    RzSplitter->insertWidget(0, VTree);
    RzSplitter->setStretchFactor(0, 1);
    VTree->viewport()->installEventFilter(this);

    connect(VTree, &TTaskTreeView::FocusedTodoChanged, this,
            [this](TTodo* todo) { Guarded([this, todo] { VTreeFocusChanged(todo); }); });
    connect(VTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { VTreePopupMenu->popup(VTree->viewport()->mapToGlobal(pos)); });
    ConnectTreeCommands();
    ConnectFindNotesAndMouse();
}

void TTodoMainForm::CreateTrayIcon()
{
    const bool available = FSetup.SystemTrayAvailable ? FSetup.SystemTrayAvailable()
                                                       : QSystemTrayIcon::isSystemTrayAvailable();
    if (!available)
        return;
    FTrayIcon = new QSystemTrayIcon(windowIcon(), this);
    FTrayIcon->setObjectName(u"FTrayIcon"_s);
    FTrayIcon->setToolTip(u"Vantrel - manage your tasks"_s);
    auto* const menu = new QMenu(this);
    menu->addAction(acRestoreFromTray);
    menu->addAction(acTrayExit);
    // F1 on a command of this menu opens its help, as in the window's menus.
    menu->installEventFilter(this);
    FTrayIcon->setContextMenu(menu);
    connect(FTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        Guarded([this, reason] {
            const bool restore = reason == QSystemTrayIcon::DoubleClick ||
                                 (reason == QSystemTrayIcon::Trigger && FTodoApp && Options().TrayClickRestores);
            if (restore)
                RestoreFromTray();
        });
    });
}

void TTodoMainForm::ConnectCommand(QAction* action, std::function<void()> command)
{
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] { RunCommand(command); });
}

void TTodoMainForm::ConnectActions()
{
    const auto on = [this](QAction* action, std::function<void()> handler) { ConnectCommand(action, std::move(handler)); };
    on(acFileExit, [this] {
        // Exit ends the program; only the close box hides the window in the notification area.
        const QScopedValueRollback exiting(FExitRequested, true);
        close();
    });
    on(FExitButtonAction, [this] { acFileExit->trigger(); });
    on(acRestoreFromTray, [this] { RestoreFromTray(); });
    on(acTrayExit, [this] { ExitFromTray(); });
    auto* const help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { Guarded([] { ShowHelpContext(HelpContext); }); });

    const std::pair<QAction*, std::int32_t> groupings[] = {
        {acByNone, GroupMode::None},         {acByStatus, GroupMode::Status}, {acByPriority, GroupMode::Priority},
        {acByCategory, GroupMode::Category}, {acByResource, GroupMode::Resource}, {acByType, GroupMode::Type},
    };
    for (const auto& [action, mode] : groupings) {
        // Clang before 16 cannot capture a structured binding itself.
        on(action, [this, mode = mode] {
            // The check marks follow the mode, also when the mode stays.
            SetGroupBy(mode);
            UpdateActionsAndStatusBar();
        });
    }

    TabControl->SetDropTest([this](int tabIndex) { return TabControlDragOver(tabIndex); });
    connect(TabControl, &QTabBar::currentChanged, this, [this] { Guarded([this] { TabControlChange(); }); });
    connect(TabControl, &TTaskTabBar::TaskDropped, this, [this](std::int32_t taskID, int tabIndex) {
        // The drop handler of the tab bar is still running: the pages are
        // rebuilt once it has returned.
        QTimer::singleShot(0, this, [this, taskID, tabIndex] {
            RunCommand([this, taskID, tabIndex] { TabControlDragDrop(taskID, tabIndex); });
        });
    });
    ConnectTaskCommands();
}

// --- start-up ---------------------------------------------------------------------

TTodoMainForm::TStartResult TTodoMainForm::FormCreate()
{
    TStartResult result = TStartResult::Failed;
    std::exception_ptr failure;
    {
        const TWaitCursor waitCursor;
        CreateSplash(SplashForm);
        try {
            result = StartUp();
        } catch (...) {
            failure = std::current_exception();
        }
        SplashForm.reset();
    }
    if (failure) {
        ReportError(failure);
        result = TStartResult::Failed;
    }
    if (result != TStartResult::Started) {
        // Nothing of a failed start-up is stored: the settings file stays as it was.
        FreeApplicationObject();
        return result;
    }
    FStarted = true;
    if (!FDatabaseFolderMsg.isEmpty())
        ShowMessageBox({this, AppTitle, FDatabaseFolderMsg, QMessageBox::Information, QMessageBox::Ok});
    if (!FBackupFailureMsg.isEmpty())
        ShowErrorBox(this, ErrorCaption, u"Backup failure: "_s + FBackupFailureMsg);
    return result;
}

TTodoMainForm::TStartResult TTodoMainForm::StartUp()
{
    ::SetSplashStatus(*SplashForm, u"Loading "_s + AppTitle + u"..."_s);
    InitFolders(QLatin1String(CompanyName), AppTitle, QString());
    FTabImages.clear();
    CreateTrayIcon();
    acWebLink->setText(u"Visit Dunmoor on the Internet"_s);
    acWebLink->setIconText(acWebLink->text());
    acWebLink->setToolTip(acWebLink->text());

    // A second copy ends here, before it touches the settings or the database.
    if (FSetup.SingleInstance) {
        FInstanceGuard = new TSingleInstanceGuard(AppDataFolder, AppTitle, this);
        switch (CheckSingleInstance(*FInstanceGuard, AppTitle)) {
        case TInstanceCheck::Continue: break;
        case TInstanceCheck::EndThisCopy: return TStartResult::AnotherCopyRuns;
        case TInstanceCheck::LockRefused: return TStartResult::Failed;
        }
        // Until the start-up is done the window is not whole (and stays
        // hidden when it fails): only a box it shows meanwhile comes forward.
        connect(FInstanceGuard, &TSingleInstanceGuard::ActivationRequested, this, [this] {
            Guarded([this] {
                if (!FStarted) {
                    BringWindowToFront(QApplication::activeModalWidget());
                    return;
                }
                // A screen may have gone since the window was last placed.
                KeepOnScreens(*this);
                BringWindowToFront(this);
            });
        });
    }

    TVantrelApplication::SetErrorHandler([this](const std::exception& error) { ReportError(error); });
    FTodoApp = TTodoAppHandler::Create(*this, FSetup.Services);
    // A rebuild the timer asked for while the user was busy gets another chance at every pass.
    connect(FTodoApp->FTimer.get(), &QTimer::timeout, FDeferredRefresh, &TDeferredRebuild::Retry);

    ApplyWindowBounds();
    ApplyNotificationArea();
    CreateTree();
    ApplyColumnPositions();
    ApplyOptions();
    BuildTabs();
    // Every start fits the columns to their content, whatever the option
    // says; with the option on, the rebuild has just done so.
    if (!Options().AutoFitColumns)
        VTree->FitColumns();
    SelectFirstRow();
    UpdateActionsAndStatusBar();
    // Loading the tasks and building the tree freed much on the way (rows as
    // read, tables outgrown); the allocator would keep those pages for good.
    malloc_trim(0);
    return TStartResult::Started;
}

void TTodoMainForm::ApplyWindowBounds()
{
    const TTdAppOptions& options = Options();
    resize(options.Width, options.Height);
    if (options.Left != -1 && options.Top != -1) {
        move(options.Left, options.Top);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // A place kept from a screen that is no longer attached.
    KeepOnScreens(*this);
}

void TTodoMainForm::ApplyNotificationArea()
{
    const TTdAppOptions& options = Options();
    FHideOnClose = false;
    FHideOnMinimize = false;
    FStartHidden = false;
    if (!FTrayIcon) {
        if (options.UseSystemTray)
            WaitForNotificationArea();
        return;
    }
    if (options.UseSystemTray) {
        FHideOnClose = true;
        if (options.MinimizeOnStart) {
            FHideOnMinimize = true;
            FStartHidden = true;
        }
        FTrayIcon->show();
    } else {
        FTrayIcon->hide();
    }
}

void TTodoMainForm::WaitForNotificationArea()
{
    // Started before the desktop's panel, the program gets its icon once
    // the panel is there; the window stays as it was shown.
    auto* const wait = new QTimer(this);
    wait->setObjectName(u"FNotificationAreaWait"_s);
    wait->setInterval(NotificationAreaWaitMs);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        Guarded([this, wait] {
            if (!FTodoApp)
                return;
            CreateTrayIcon();
            if (!FTrayIcon)
                return;
            wait->stop();
            wait->deleteLater();
            ApplyNotificationArea();
        });
    });
    wait->start();
}

void TTodoMainForm::ShowAtStart()
{
    if (!FStartHidden)
        show();
}

void TTodoMainForm::SelectFirstRow()
{
    // The first row that the filter lets through: a hidden row is never selected.
    for (int row = 0; row < FTreeModel->rowCount(); ++row) {
        const QModelIndex index = FTreeModel->index(row, 0);
        if (VTree->IsShown(index)) {
            VTree->SelectTodo(FTreeModel->TodoOfIndex(index));
            return;
        }
    }
}

void TTodoMainForm::SelectLastRow(GVTree::TFocus focus)
{
    const int roots = FTreeModel->rowCount();
    if (roots == 0)
        return;
    QModelIndex last = FTreeModel->index(roots - 1, 0);
    while (const int children = FTreeModel->rowCount(last))
        last = FTreeModel->index(children - 1, 0, last);
    VTree->SelectTodo(FTreeModel->TodoOfIndex(last), focus);
}

std::optional<int> StartUpExitCode(TTodoMainForm::TStartResult result)
{
    switch (result) {
    case TTodoMainForm::TStartResult::Started: return std::nullopt;
    case TTodoMainForm::TStartResult::AnotherCopyRuns: return 0;
    case TTodoMainForm::TStartResult::Failed: break;
    }
    return 1;
}

// --- errors ------------------------------------------------------------------------

void TTodoMainForm::AppException(const std::exception& E)
{
    // A box would wait for a user who has logged out, and hold up the end.
    if (FSessionEnding) {
        qWarning("%s", E.what());
        return;
    }
    // A database held by another copy gets the notice that says what to do,
    // followed by the lock file and its holder, in case no copy is to be seen.
    QString error = QString::fromUtf8(E.what());
    // A database error ends in the statement that failed, a run of names and
    // commas too long for the box: it goes to the box's details.
    QString statement;
    if (const qsizetype start = error.indexOf(StatementLine); start >= 0) {
        statement = error.mid(start + 1);
        error.truncate(start);
    }
    const QString text = dynamic_cast<const EDatabaseInUse*>(&E) ? DatabaseInUseText + u"\n\n"_s + error : error;
    ShowErrorBox(this, ErrorCaption, text, statement);
}

void TTodoMainForm::Guarded(const std::function<void()>& action) noexcept
{
    try {
        action();
    } catch (const std::exception& error) {
        ReportError(error);
    } catch (...) {
        ReportError(std::runtime_error("An unexpected error occurred."));
    }
}

void TTodoMainForm::RunCommand(const std::function<void()>& command) noexcept
{
    Guarded([this, &command] {
        // A command that acted first would read a half-typed task, or free
        // the task the typing is for before the typing reached it.
        FinishUserInput();
        command();
    });
}

void TTodoMainForm::ReportError(const std::exception& error) noexcept
{
    try {
        AppException(error);
    } catch (...) {
        // Not even the message box could be shown; the program goes on.
    }
}

void TTodoMainForm::ReportError(const std::exception_ptr& error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ReportError(e);
    } catch (...) {
        ReportError(std::runtime_error("An unexpected error occurred."));
    }
}

// --- the window's own events ------------------------------------------------------

void TTodoMainForm::closeEvent(QCloseEvent* event)
{
    if (!FExitRequested && FHideOnClose && FTrayIcon && FTrayIcon->isVisible()) {
        event->ignore();
        // What is being typed is stored before the window goes into the notification area.
        Guarded([this] { FinishUserInput(); });
        hide();
        return;
    }
    // Notes that cannot be stored keep the window open.
    bool mayClose = false;
    Guarded([this, &mayClose] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    emit FormClosed();
}

void TTodoMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && FHideOnMinimize && FTrayIcon &&
        FTrayIcon->isVisible()) {
        // Hiding inside the state change would confuse the window system.
        QTimer::singleShot(0, this, [this] { hide(); });
    }
}

bool TTodoMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (TreeAndNotesEvent(watched, event))
        return true;
    if (event->type() == QEvent::ToolTip && ToolTipsHidden(watched))
        return true;
    if (watched == RzSplitter && event->type() == QEvent::Resize && RzSplitter->height() > 0) {
        FSplitterSized = true;
        // The panes keep their shares when the window changes its size.
        if (FSplitterPercent >= 0)
            SetSplitterPercent(*RzSplitter, FSplitterPercent);
        return false;
    }
    if (auto* const menu = qobject_cast<QMenu*>(watched)) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            Guarded([this, menu] { ShowHelpForMenu(*menu); });
            return true;
        }
        return false;
    }
    if (VTree && watched == VTree->viewport()) {
        // A task dragged out of the tree can be dropped on a tab page.
        if (event->type() == QEvent::MouseMove) {
            const auto* const move = static_cast<QMouseEvent*>(event);
            // A drag starts only with Ctrl held, so a plain drag still selects rows.
            if ((move->buttons() & Qt::LeftButton) && FPressed.StartsDrag && !FDragNode &&
                (move->position().toPoint() - FPressed.Position).manhattanLength() >=
                    QApplication::startDragDistance()) {
                FPressed.StartsDrag = false;
                if (TTodo* const todo = StillListed(FPressed.Todo)) {
                    StartTreeDrag(*todo);
                    return true;
                }
            }
        } else if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                   event->type() == QEvent::Drop) {
            return VTreeDragEvent(*static_cast<QDropEvent*>(event));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TTodoMainForm::StartTreeDrag(TTodo& todo)
{
    auto* const drag = new QDrag(VTree);
    drag->setMimeData(NewTaskMimeData(todo.ID));
    FDragNode = &todo;
    // The rows stay as they are until the drop: it lands where the user aims.
    FPointerHold->RunHeld([drag] { drag->exec(Qt::MoveAction); });
    FDragNode = nullptr;
}

void TTodoMainForm::ShowHelpForMenu(const QMenu& menu)
{
    const int context = HelpContextOf(menu.activeAction());
    ShowHelpContext(context > 0 ? context : HelpContext);
}

void TTodoMainForm::RestoreFromTray()
{
    BringWindowToFront(this);
}

void TTodoMainForm::ExitFromTray()
{
    // The window's close query does not run here, so what is being typed is stored now.
    if (!ConfirmQuit())
        return;
    FinishUserInput();
    emit FormClosed();
}

bool TTodoMainForm::RebuildMustWait() const
{
    // A menu's command acts on the row the menu was opened for, a click on
    // the row that was under the pointer, and keys typed into the notes pane
    // go on into the task they were typed for. An empty, read-only pane takes
    // no typing, so its focus holds nothing back.
    return FDragNode || TitleBeingEdited() || (FNotesActive && FNotesTodo) || FPointerHold->IsHeld() ||
           QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}

bool TTodoMainForm::TitleBeingEdited() const
{
    return InPlaceEditor() != nullptr;
}

QWidget* TTodoMainForm::InPlaceEditor() const
{
    return VTree ? VTree->InPlaceEditor() : nullptr;
}

TTdAppOptions& TTodoMainForm::Options() const
{
    if (!FTodoApp || !FTodoApp->FOptions)
        throw std::logic_error("the options are read before the application object exists");
    return FTodoApp->FOptions->Options;
}

// --- ITodoAppHost ----------------------------------------------------------------------

void TTodoMainForm::SetSplashStatus(const QString& text)
{
    if (SplashForm)
        ::SetSplashStatus(*SplashForm, text);
}

void TTodoMainForm::BackupFailureMsg(const QString& message)
{
    FBackupFailureMsg = message;
}

void TTodoMainForm::DatabaseFolderMsg(const QString& message)
{
    FDatabaseFolderMsg = message;
}

void TTodoMainForm::RefreshTree()
{
    if (FDeferredRefresh)
        FDeferredRefresh->Request();
}

void TTodoMainForm::ShowReminder(TTodoHandler& handler, TTodo& todo, std::int32_t defaultMinutes)
{
    ::ShowReminder(handler, todo, defaultMinutes, [this](const std::exception& error) { AppException(error); });
    if (VTree)
        VTree->viewport()->update();
}

void TTodoMainForm::HandleError(const std::exception& error)
{
    AppException(error);
}

std::optional<QRect> TTodoMainForm::MainWindowBounds() const
{
    if (!FStarted)
        return std::nullopt;
    // A maximised or minimised window stores the bounds it comes back to.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        const QRect normal = normalGeometry();
        if (normal.isValid())
            return normal;
    }
    return QRect(pos(), size());
}

int TTodoMainForm::AddFileIcon(const QString& fileName)
{
    TCommonModule* const images = TCommonModule::Instance();
    if (!images)
        return -1;
    QIcon small;
    GetFileIcons(fileName, nullptr, &small);
    if (small.isNull())
        return -1;
    const int index = images->VTreeImages.AddIcon(small);
    // An icon file on a share that stops answering would hold the window up
    // for good: its own picture follows when read, the type's shows meanwhile.
    if (IsIconFileName(fileName))
        FIconFileReader.Read(fileName, [this, index](const QList<QImage>& pictures) {
            ShowIconFilePicture(index, pictures);
        });
    return index;
}

void TTodoMainForm::ShowIconFilePicture(int index, const QList<QImage>& images)
{
    TCommonModule* const module = TCommonModule::Instance();
    QIcon small;
    GetIconFileIcons(images, nullptr, &small);
    if (!module || small.isNull())
        return;
    module->VTreeImages.ReplaceIcon(index, small);
    if (VTree)
        VTree->viewport()->update();
}

bool TTodoMainForm::HasSpeechVoice() const
{
    return SapiVoice() != nullptr;
}

QSize TTodoMainForm::PrimaryScreenSize() const
{
    const QScreen* const screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : DesignedClientSize;
}

QString TTodoMainForm::ProgramFolder() const
{
    return GVcl::GetAppFolder();
}

QString TTodoMainForm::StatusText(int panel) const
{
    return panel >= 0 && panel < StatusPanelCount ? FStatusPanels[static_cast<std::size_t>(panel)]->text() : QString();
}
