/*
 * Shared setup for the report dialog tests. ReportFixture builds a handler from a fake host and
 * fake services and adds a "Home" category. It then builds four tasks into Tasks with fixed dates,
 * all under a pinned clock, and Rows hands them to a test in tree order. Options turns a list of
 * column codes into print options. FakePrinterCatalogue answers printer, paper and source queries
 * from its Printers list and builds QPrinter objects that write PDF. It records in Created each
 * name it built one for, so a test can check which printer a preview or print asked for.
 */
#pragma once

#include "data/TodoAppHandler.h"
#include "dialogs/ReportModel.h"
#include "dialogs/ReportPrinters.h"
#include "dialogs/ReportRows.h"
#include "library/core/Clock.h"
#include "library/ui/CommonModule.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/support/TaskBuilder.h"
#include "tests/support/TestDates.h"

#include <QPrinter>

#include <memory>
#include <vector>

// A started application object with its lookup tables, the shared images,
// a pinned clock and a few tasks as the main window's tree would show them:
//
//   1 "Buy milk"          done (OK), urgent, category "Home", red flag, link, due 10 March 12:00
//   2   "--Pick cheese"   child of 1, open, notes on two lines, no due date
//   3 "Pay rent %DUEDATE%" recurring template, reminder by speech
//   4 "Call Anna"         made from a template, green and blue flags, type "Call"
struct ReportFixture {
    ReportFixture()
    {
        // Host gets its Program path from Folders before Host is passed to Create, so the handler
        // is made with it already in place.
        Host.Program = Folders.Program();
        App = TTodoAppHandler::Create(Host, Services.Services());
        // The ID handed back by Add is kept so Milk's category can refer to the category just
        // added.
        HomeID = App->Categories->Add(QStringLiteral("Home"), 8).ID;

        Milk = TaskBuilder()
                   .title(QStringLiteral("Buy milk"))
                   .status(TodoStatus::OK)
                   .priority(5)
                   .category(HomeID)
                   .percent(100)
                   .created(At(2026, 3, 1, 9, 30))
                   .due(At(2026, 3, 10, 12, 0))
                   .with([](TTodo& t) {
                       t.Changed = At(2026, 3, 2, 8, 15);
                       t.Completed = At(2026, 3, 3, 17, 45);
                       t.RedFlag = true;
                       t.Association = QStringLiteral("/home/me/shopping");
                       t.ResID = 1;
                   })
                   .child(TaskBuilder()
                              .title(QStringLiteral("Pick cheese"))
                              .status(TodoStatus::Open)
                              .priority(2)
                              .created(At(2026, 3, 4, 10, 0))
                              .notes(QStringLiteral("Ask for Gouda\r\nor Edam"))
                              .with([](TTodo& t) {
                                  t.Changed = At(2026, 3, 4, 10, 0);
                                  t.Due = TDateTime();
                              }))
                   .build(Tasks);
        // Cheese is looked up by its title in Tasks, which relies on no other built task carrying
        // the same title.
        Cheese = Tasks.findByTitle(QStringLiteral("Pick cheese"));
        Rent = TaskBuilder()
                   .title(QStringLiteral("Pay rent %DUEDATE%"))
                   .asTemplate()
                   .status(TodoStatus::Created)
                   .priority(3)
                   .created(At(2026, 2, 1, 8, 0))
                   .due(At(2026, 4, 1, 9, 0))
                   .with([](TTodo& t) {
                       t.Changed = At(2026, 2, 1, 8, 0);
                       t.SetReminderActivated(true);
                       t.ReminderType = 3;
                       t.Reminder = At(2026, 3, 31, 18, 0);
                   })
                   .build(Tasks);
        Anna = TaskBuilder()
                   .title(QStringLiteral("Call Anna"))
                   .status(TodoStatus::Created)
                   .priority(4)
                   .created(At(2026, 3, 5, 7, 0))
                   .due(At(2026, 3, 6, 7, 0))
                   .with([](TTodo& t) {
                       t.Changed = At(2026, 3, 5, 7, 0);
                       t.SetFromTemplate(true);
                       t.GreenFlag = true;
                       t.BlueFlag = true;
                       t.TypID = 2;
                   })
                   .build(Tasks);
    }

    // The second value is 1 only for Cheese, the child of Milk, and the order matches the tree
    // listed above the struct.
    std::vector<TReportRow> Rows() const { return {{Milk, 0}, {Cheese, 1}, {Rent, 0}, {Anna, 0}}; }

    // Every column available, white rows, a 10 mm gap and the given columns.
    static TTdAppOptions Options(std::initializer_list<int> columns)
    {
        TTdAppOptions options;
        options.UseGreenFlag = options.UseBlueFlag = true;
        // The whole PrintColumn array is zeroed first, so every slot after the listed codes stays
        // 0.
        options.PrintColumn.fill(0);
        std::size_t place = 0;
        for (const int code : columns)
            options.PrintColumn[place++] = static_cast<std::uint8_t>(code);
        return options;
    }

    // Pinned at 8 March 12:00, so Milk's due date falls two days ahead and Anna's due date of 6
    // March already lies in the past. As the first member it is set up before any other member and
    // torn down last.
    Clock::Pinned Now{At(2026, 3, 8, 12, 0)};
    AppFolders Folders;
    FakeAppHost Host;
    FakeAppServices Services;
    // Declared after Host and Services, so it is destroyed before the objects it was created from.
    std::unique_ptr<TTodoAppHandler> App;
    TCommonModule Images;
    TaskOwner Tasks;
    std::int32_t HomeID = 0;
    TTodo* Milk = nullptr;
    TTodo* Cheese = nullptr;
    TTodo* Rent = nullptr;
    TTodo* Anna = nullptr;
};

// Printers as a test wants them: every printer writes PDF into a file of
// the test's choosing, so previews and prints run without a print system.
class FakePrinterCatalogue : public IPrinterCatalogue {
public:
    struct Printer {
        QString Name;
        QList<QPageSize> Papers;
        QList<TPaperSource> Sources;
    };

    // Each entry is a printer with its own paper sizes and sources, and lookups by name take the
    // first entry with that name.
    std::vector<Printer> Printers;
    // Returned as set, even when no entry in Printers has this name.
    QString DefaultName;
    // Every printer made here writes to this one file, so a later job writes over the PDF of an
    // earlier one.
    QString OutputFile;
    // Mutable so the const CreatePrinter can append to it, and only names that matched a printer
    // are appended.
    mutable std::vector<QString> Created;

    QStringList PrinterNames() const override
    {
        QStringList names;
        for (const Printer& printer : Printers)
            names << printer.Name;
        return names;
    }
    QString DefaultPrinterName() const override { return DefaultName; }
    // An unknown name yields an empty list rather than a failure, and PaperSources behaves the
    // same way.
    QList<QPageSize> PaperSizes(const QString& name) const override
    {
        const Printer* const printer = find(name);
        return printer ? printer->Papers : QList<QPageSize>();
    }
    QList<TPaperSource> PaperSources(const QString& name) const override
    {
        const Printer* const printer = find(name);
        return printer ? printer->Sources : QList<TPaperSource>();
    }
    std::unique_ptr<QPrinter> CreatePrinter(const QString& name) const override
    {
        // No printer is built and nothing is recorded when the name is not in Printers.
        if (!find(name))
            return nullptr;
        Created.push_back(name);
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(OutputFile);
        // The document name comes from PrintJobName, so tests see the same job name the real code
        // path uses.
        printer->setDocName(QLatin1String(PrintJobName));
        return printer;
    }

private:
    // The pointer points into Printers, so it is used only within the calling method and must not
    // be kept across changes to that vector.
    const Printer* find(const QString& name) const
    {
        for (const Printer& printer : Printers)
            if (printer.Name == name)
                return &printer;
        return nullptr;
    }
};
