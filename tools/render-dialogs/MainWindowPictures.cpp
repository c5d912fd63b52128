/*
 * Makes the main window and printing pictures from one fixed set of sample tasks.
 * RenderMainWindowAndPrinting pins the clock, writes the tasks into the database once, and then
 * starts a new main form for each picture. Each start first writes a settings file built from
 * defaults plus that picture's change, so no setting carries over between pictures. Each form is
 * destroyed when its block ends. Archiving changes the database for good, so the archive picture
 * is taken last.
 */
#include "tools/render-dialogs/MainWindowPictures.h"

#include "data/AppOptions.h"
#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "data/PrintColumns.h"
#include "data/TodoAppHandler.h"
#include "data/TodoHandler.h"
#include "dialogs/PrintWizard.h"
#include "dialogs/ReportBuilder.h"
#include "dialogs/ReportPainter.h"
#include "dialogs/ReportPrintout.h"
#include "library/core/Clock.h"
#include "library/core/Folders.h"
#include "library/ui/CommonModule.h"
#include "library/ui/PreviewWindow.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/TaskTabBar.h"
#include "mainwindow/TaskTreeView.h"
#include "tools/render-dialogs/Renderer.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TOptionsChange = std::function<void(TTdAppOptions&)>;

// "Waiting" in the status list a new database starts with.
constexpr std::int32_t WaitingStatus = 4;

// Pictures are taken on Monday 14 December 2026 at ten, whenever the tool runs.
TDateTime Day(int days, int hour = 0)
{
    // Adds days to the fixed day and sets the hour, so Day(-10, 9) is ten days earlier at nine and
    // Day(0) is midnight on the day itself.
    return TDateTime::fromDateTime(QDate(2026, 12, 14).addDays(days), QTime(hour, 0));
}

void WriteSettings(const TOptionsChange& change)
{
    // Each call rebuilds the settings from SetDefaults, so a change made for one picture never
    // reaches the next one.
    TTdAppOptionsHandler settings(AppDataFolder + QLatin1String(SettingsFileName), {QSize(1280, 1024), DocumentsFolder});
    settings.SetDefaults();
    settings.Options.Converted = true;
    settings.Options.AutoBackup = false;
    settings.Options.Width = 900;
    settings.Options.Height = 560;
    // The change runs after the fixed size of 900 by 560 is set, so a picture can override the
    // size, as the smallest window does.
    if (change)
        change(settings.Options);
    const TTdAppOptions& o = settings.Options;
    // SaveToIni takes the place and size as separate arguments, read back from the options after
    // the change has run.
    settings.SaveToIni(o.Left, o.Top, o.Height, o.Width);
}

// Two categories and two people, a task with a subtask, a done task, one
// waiting, one flagged for tomorrow.
void WriteSampleTasks()
{
    TNexusDbHandler db(DocumentsFolder);
    // One handler per lookup kind, stored at the kind's integer value, so lookups[Category] below
    // addresses the categories; each handler is loaded before anything is added.
    std::vector<std::unique_ptr<TAuxHandler>> lookups;
    for (int kind = 0; kind < LookupKindCount; ++kind) {
        lookups.push_back(CreateLookupHandler(db, static_cast<TLookupKind>(kind)));
        lookups.back()->Load();
    }
    // Only the new entry's ID is kept; it fills the tasks' CatID and ResID below.
    const std::int32_t home = lookups[static_cast<int>(TLookupKind::Category)]->Add(QStringLiteral("Home"), 8).ID;
    const std::int32_t work = lookups[static_cast<int>(TLookupKind::Category)]->Add(QStringLiteral("Work"), 9).ID;
    const std::int32_t ann = lookups[static_cast<int>(TLookupKind::Resource)]->Add(QStringLiteral("Ann"), 0).ID;
    const std::int32_t bob = lookups[static_cast<int>(TLookupKind::Resource)]->Add(QStringLiteral("Bob"), 0).ID;

    TTodoHandler todos(db);
    // Loading first makes List().Count() include existing tasks, so the new SortIndex values
    // follow them.
    todos.LoadAll();
    const auto add = [&todos](const QString& title, std::int32_t category, std::int32_t person, std::int32_t priority,
                              std::int32_t status, TDateTime due, std::int32_t parent = 0) {
        TTodo* const task = todos.NewTodo();
        task->Title = title;
        task->CatID = category;
        task->ResID = person;
        task->PriorityID = priority;
        task->StatusID = status;
        task->Due = due;
        task->ParentID = parent;
        task->Created = task->Changed = Day(-10, 9);
        // SortIndex is the list length when the task is made, so the tasks sort in the order they
        // are added here.
        task->SortIndex = todos.List().Count();
        return task;
    };
    const auto insert = [&todos](TTodo* task) {
        // The ID returned after the insert into the live table is what later tasks use as
        // ParentID.
        todos.DbInsert(*task, QLatin1String(TodoTable::Live), true);
        return task->ID;
    };
    TTodo* const report = add(QStringLiteral("Write report"), work, ann, 4, TodoStatus::Open, Day(0, 18));
    report->Notes = QStringLiteral("Quarterly figures, due %DUEDATE%");
    report->Association = QStringLiteral("/home/ann/reports/q4.pdf");
    report->Percent = 40;
    const std::int32_t reportID = insert(report);
    // Takes reportID as ParentID, making this task the subtask of "Write report".
    TTodo* const figures = add(QStringLiteral("Collect figures"), work, bob, 3, TodoStatus::Created, Day(2), reportID);
    figures->RedFlag = true;
    insert(figures);
    TTodo* const milk = add(QStringLiteral("Buy milk"), home, ann, 2, TodoStatus::OK, Day(-4));
    milk->Percent = 100;
    milk->Completed = Day(-1, 17);
    insert(milk);
    // A default TDateTime gives this task no due date.
    insert(add(QStringLiteral("Call plumber"), home, bob, 5, WaitingStatus, TDateTime()));
    TTodo* const tyres = add(QStringLiteral("Change the winter tyres"), home, ann, 3, TodoStatus::Open, Day(1, 8));
    tyres->GreenFlag = true;
    insert(tyres);
}

// The main window started on the settings written with change, shown.
std::unique_ptr<TTodoMainForm> Start(const TOptionsChange& change)
{
    WriteSettings(change);
    // Backup and old-data conversion are stubs that do nothing, and the single-instance check is
    // off, so the form can be started again and again in one process.
    auto form = std::make_unique<TTodoMainForm>(TMainFormSetup{
        .Services = {.BackupDatabase = [](TNexusDbHandler&, TTdAppOptionsHandler&) { return QString(); },
                     .ConvertOldData = [](TNexusDbHandler&, const QString&) {}},
        .SingleInstance = false,
        .SystemTrayAvailable = [] { return false; },
    });
    // Any result other than Started gives null, and each caller then skips its picture.
    if (form->FormCreate() != TTodoMainForm::TStartResult::Started) {
        std::fprintf(stderr, "the main window did not start\n");
        return nullptr;
    }
    form->show();
    // Lets pending layout and paint events run before any picture is grabbed.
    QCoreApplication::processEvents();
    return form;
}

TTodo* TaskTitled(const TTodoMainForm& form, const QString& title)
{
    // Walks the loaded tasks in list order; the first with an equal title wins, and null means
    // none matched.
    for (const auto& todo : form.TodoApp()->FTodos->List().Tasks())
        if (todo->Title == title)
            return todo.get();
    return nullptr;
}

QAction& Command(const TTodoMainForm& form, const char* name)
{
    // Finds the action by its object name among the form's children.
    return *form.findChild<QAction*>(QLatin1String(name));
}

// A task found with the find box, its notes being typed, and the View menu
// dropped down: the window with the boxes drawn over it where they appear.
void RenderFindAndNotes(Renderer& out)
{
    const auto form = Start([](TTdAppOptions& o) {
        o.HeaderStyle = 1;
        o.DisplayNotes = true;
        o.DisplayGreenFlag = true;
    });
    if (!form)
        return;
    // Triggering the find command opens the find dialog, which is then found by its object name.
    Command(*form, "acSearchFindTree").trigger();
    auto* const find = form->findChild<QDialog*>(QStringLiteral("FindDialog"));
    find->findChild<QLineEdit*>(QStringLiteral("edFindText"))->setText(QStringLiteral("figures"));
    // Find next with "figures" moves the selection, so the notes box shows the notes of the task
    // that was found.
    find->findChild<QPushButton*>(QStringLiteral("btnFindNext"))->click();
    auto* const notes = form->findChild<QPlainTextEdit*>(QStringLiteral("meNotes"));
    notes->setFocus(Qt::OtherFocusReason);
    notes->moveCursor(QTextCursor::End);
    // The text goes after the existing notes, on a new line.
    notes->insertPlainText(QStringLiteral("\nAsk Bob for the sales numbers"));
    QCoreApplication::processEvents();

    // render draws only the form itself; the find dialog and the dropped menu are separate
    // windows, so they are grabbed and painted on top.
    QImage image(form->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    form->render(&image);
    QPainter painter(&image);
    // The dialog is drawn 20 pixels in from the right edge and 120 pixels down.
    painter.drawImage(image.width() - find->width() - 20, 120, find->grab().toImage());
    QAction* const viewMenu = form->menuBar()->actions().at(2);
    // adjustSize gives the menu, which was never shown, its proper size before it is grabbed.
    viewMenu->menu()->adjustSize();
    // The menu is drawn one pixel below the bottom-left corner of its menu bar item.
    painter.drawImage(form->menuBar()->actionGeometry(viewMenu).bottomLeft() + QPoint(0, 1),
                      viewMenu->menu()->grab().toImage());
    painter.end();
    // Closes the find dialog before the form is destroyed at the end of the function.
    find->reject();
    out.SaveImage(image, QStringLiteral("MainWindow-Find"));
}

// The column header in each of its four styles, one above the other.
void RenderHeaderStyles(Renderer& out)
{
    std::vector<QImage> looks;
    // HeaderStyle is read when a form starts, so each style needs a form of its own; if any start
    // fails, no sheet is saved.
    for (std::uint8_t style = 0; style <= 3; ++style) {
        const auto form = Start([style](TTdAppOptions& o) { o.HeaderStyle = style; });
        if (!form)
            return;
        looks.push_back(form->Tree()->header()->grab().toImage());
    }
    // The sheet is four times the first header's height, so all four headers are assumed to be
    // that tall.
    QImage sheet(looks.front().width(), 4 * looks.front().height(), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < looks.size(); ++i)
        painter.drawImage(0, static_cast<int>(i) * looks.front().height(), looks[i]);
    painter.end();
    out.SaveImage(sheet, QStringLiteral("HeaderStyles"));
}

// The print wizard's pages, the preview and the report's first page, made
// from the rows the window shows.
void RenderPrinting(Renderer& out, TTodoMainForm& form)
{
    const TTodoAppHandler& app = *form.TodoApp();
    // The row source reads the tree view itself: the task behind each index, its nesting level
    // from the task list, and whether its branch is open.
    const TTreeViewRowSource rows(
        *form.Tree(), [&form](const QModelIndex& index) { return form.Tree()->Model().TodoOfIndex(index); },
        [&app](const TTodo& todo) { return app.FTodos->NestingLevel(todo); },
        [&form](const QModelIndex& index) { return form.Tree()->IsBranchOpen(index); });
    TTdAppOptions options;
    app.GetOptions(options);
    // Ready to print, so that every page can be used.
    options.PrinterName = QLatin1String(PdfPrinterName);
    options.PaperName = QPageSize(QPageSize::A4).name();
    options.PrintColumn = {pcPriorityImage, pcTitle, pcDateDue, pcStatusText, pcDone, pcNotes};
    options.BackColorOdd = 0xE0FFFF;
    const TSystemPrinterCatalogue printers;
    {
        // The wizard lives only inside this block, so it is gone before the report is laid out.
        TPrintWizardDialog wizard(options, app, rows, printers);
        wizard.show();
        out.SavePages(wizard, *wizard.findChild<QTabWidget*>(QStringLiteral("PageControl")), QStringLiteral("PrintWizard"));
    }

    const std::unique_ptr<QPrinter> printer = printers.CreatePrinter(QLatin1String(PdfPrinterName));
    if (!printer) {
        std::fprintf(stderr, "no PDF printer to lay the report out for\n");
        return;
    }
    // Uses A4 portrait with a margin of 36 on each side; a false result means the printer cannot
    // take this setup.
    if (!ApplyPageSetup(*printer,
                        {QPageSize(QPageSize::A4), std::nullopt, QPageLayout::Portrait, QMargins(36, 36, 36, 36)})) {
        std::fprintf(stderr, "no room on A4 to lay the report out on\n");
        return;
    }
    // Only the rows the tree shows go into the report, so closed branches leave their subtasks
    // out.
    TPrintReport report(options, app, rows.VisibleRows(), &TCommonModule::Instance()->VTreeImages);
    TReportPrintout printout(report);
    // Saves the first laid-out page of the report.
    out.SaveImage(RenderReportPage(printout.Pages(*printer), 0, report.Metrics(), 150), QStringLiteral("Report-page1"));

    // The preview prints through the same printout, so it shows the pages of the saved report.
    TFrPreviewDialog preview(*printer, [&printout](QPrinter& target) { return printout.Print(target); }, true);
    preview.resize(700, 520);
    preview.ZoomMode = TFrPreviewDialog::ZoomPageWidth;
    preview.show();
    preview.activateWindow();
    out.Save(preview, QStringLiteral("Preview"));
}

} // namespace

void RenderMainWindowAndPrinting(Renderer& out)
{
    // The clock stays pinned until the function returns, so the dates relative to today match in
    // every picture.
    const Clock::Pinned today(Day(0, 10));
    // The tasks are written once; every later form reads the same database.
    WriteSampleTasks();
    if (const auto form = Start([](TTdAppOptions& o) {
            o.QuickFilterMode = GroupMode::Category;
            o.CurrentTabIndex = 1;
            o.DisplayDTCreated = true;
        })) {
        // Selecting "Write report" shows its notes, subtask and details in the picture.
        form->Tree()->SelectTodo(TaskTitled(*form, QStringLiteral("Write report")));
        out.Save(*form, QStringLiteral("MainWindow"));
    }
    if (const auto form = Start([](TTdAppOptions& o) {
            o.Width = 600;
            o.Height = 400;
            o.ButtonText = false;
        }))
        out.Save(*form, QStringLiteral("MainWindow-Smallest"));
    RenderFindAndNotes(out);
    RenderHeaderStyles(out);
    // An empty change gives the defaults plus the fixed window size.
    if (const auto form = Start({}))
        RenderPrinting(out, *form);
    // Last, since it moves the done task out of the sample tasks for good.
    if (const auto form = Start([](TTdAppOptions& o) { o.ConfirmArchive = false; })) {
        // Archives the done task, then switches the view to the archived tasks.
        Command(*form, "acArchiveTasks").trigger();
        Command(*form, "acViewArchived").trigger();
        out.Save(*form, QStringLiteral("MainWindow-Archive"));
    }
}
