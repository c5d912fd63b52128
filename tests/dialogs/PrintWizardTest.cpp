/*
 * Tests the print wizard dialog and its modal entry point ExecutePrintWizardDialog against a fake
 * printer catalogue. The catalogue holds a laser printer with three sizes and three sources, and a
 * PDF printer without sources that writes into a temporary folder. The PrintWizard fixture builds
 * dialogs with Show and reaches controls by object name. ExecutePrintWizard runs the modal wizard
 * and drives it from a zero-delay timer that fires once the modal loop is up; nested timers drive
 * the preview window the same way. Results are read from GetOptions, the options handed back,
 * recorded message boxes and help contexts, and the PDF text read back with pdftotext.
 */
#include "dialogs/PrintWizard.h"

#include "data/NexusDbHandler.h"
#include "data/PrintColumns.h"
#include "library/ui/ColorDialog.h"
#include "library/ui/GFont.h"
#include "library/ui/HelpContext.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/PreviewWindow.h"
#include "tests/dialogs/PdfText.h"
#include "tests/dialogs/ReportTestSupport.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using testing::ElementsAre;

namespace {

// Also the catalogue's default printer.
const QString Laser = QStringLiteral("Office Laser");
const QString PdfFile = QLatin1String(PdfPrinterName);
// Both message labels show this until a printer, a size and, where the printer offers any, a
// source are chosen.
const QString NotReady = QStringLiteral("You must first select a printer, a paper source and a size");

// The name Qt gives a standard page size; the wizard lists and stores paper names in this form.
QString PaperName(QPageSize::PageSizeId id)
{
    return QPageSize(id).name();
}

// Every switch on, the stored printer settings as a user left them.
TTdAppOptions ReadyOptions()
{
    // Starts from the fixture's options with the pcTitle and pcDone columns, then names a printer,
    // paper and source that the fake catalogue offers, so the wizard opens ready.
    TTdAppOptions options = ReportFixture::Options({pcTitle, pcDone});
    options.PrinterName = Laser;
    options.PaperName = PaperName(QPageSize::A4);
    options.BinName = QStringLiteral("Tray 1");
    options.MarginLeft = 12;
    options.MarginTop = 15;
    options.MarginRight = 10;
    options.MarginBottom = 20;
    return options;
}

// Widens each stored code to int, so gtest compares and prints numbers rather than the characters
// that std::uint8_t values would show.
std::vector<int> Codes(const TTdAppOptions& options)
{
    std::vector<int> codes;
    for (const std::uint8_t code : options.PrintColumn)
        codes.push_back(code);
    return codes;
}

// The expected form of PrintColumn: the given codes, then zeros up to PrintColumnKindCount places.
// For example, {pcTitle, pcDone} gives two codes followed by PrintColumnKindCount - 2 zeros. It
// equals Codes only when PrintColumn holds that many places.
std::vector<int> CodesThenZeros(std::initializer_list<int> codes)
{
    std::vector<int> all(codes);
    all.resize(PrintColumnKindCount, 0);
    return all;
}

class PrintWizard : public testing::Test, protected ReportFixture {
protected:
    PrintWizard()
    {
        // The laser's third size has a name padded with blanks and a control character, and its
        // second source is all blanks. Tests use this to see the wizard trim names and drop blank
        // sources. The PDF printer has no sources at all.
        Printers.Printers = {
            {Laser,
             {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter),
              QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QStringLiteral(" Card\x01 "))},
             {{QStringLiteral("Tray 1"), QPrinter::Upper},
              {QStringLiteral("  \t"), QPrinter::Middle},
              {QStringLiteral("Manual feed "), QPrinter::Manual}}},
            {PdfFile, {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5)}, {}},
        };
        Printers.DefaultName = Laser;
        // Preview prints land in the fixture's temporary folder, which is removed with the
        // fixture.
        Printers.OutputFile = Output.filePath(QStringLiteral("preview.pdf"));
        // Records the context number of every help request instead of showing help. The destructor
        // clears the handler, so nothing later calls into this fixture's members.
        SetHelpHandler([this](int context) { HelpContexts.push_back(context); });
    }
    ~PrintWizard() override
    {
        SetHelpHandler({});
    }

    // Each call builds a new shown dialog over the fixture's app, row tree and catalogue;
    // assigning the result to an existing pointer destroys the earlier dialog.
    std::unique_ptr<TPrintWizardDialog> Show(const TTdAppOptions& options)
    {
        auto dialog = std::make_unique<TPrintWizardDialog>(options, *App, Tree, Printers);
        dialog->show();
        return dialog;
    }

    template <typename Widget>
    static Widget& Find(QWidget& dialog, const char* name)
    {
        // A missing control fails the check with its name. EXPECT_NE lets the test go on, so
        // callers must only ask for names the dialog has.
        auto* const widget = dialog.findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    static QListWidget& List(QWidget& d, const char* name) { return Find<QListWidget>(d, name); }
    static QPushButton& Button(QWidget& d, const char* name) { return Find<QPushButton>(d, name); }
    static QComboBox& Sizes(QWidget& d) { return Find<QComboBox>(d, "cmbPaperSizes"); }

    static QStringList Items(const QListWidget& list)
    {
        QStringList items;
        for (int row = 0; row < list.count(); ++row)
            items << list.item(row)->text();
        return items;
    }
    static QStringList Items(const QComboBox& list)
    {
        QStringList items;
        for (int row = 0; row < list.count(); ++row)
            items << list.itemText(row);
        return items;
    }
    static QString Current(const QListWidget& list)
    {
        return list.currentItem() ? list.currentItem()->text() : QStringLiteral("<none>");
    }
    static void Choose(QListWidget& list, const QString& text)
    {
        const auto found = list.findItems(text, Qt::MatchExactly);
        // ASSERT_FALSE returns from Choose only; the calling test goes on after the recorded
        // failure.
        ASSERT_FALSE(found.isEmpty()) << text;
        list.setCurrentItem(found.first());
    }

    // Which of the named controls can be used, by name.
    static std::map<std::string, bool> Enabled(QWidget& dialog, std::initializer_list<const char*> names)
    {
        std::map<std::string, bool> enabled;
        for (const char* name : names)
            enabled[name] = Find<QWidget>(dialog, name).isEnabled();
        return enabled;
    }

    static QString Message(QWidget& dialog, const char* label) { return Find<QLabel>(dialog, label).text(); }

    // Holds preview.pdf; the folder and its files go when the fixture is destroyed.
    QTemporaryDir Output;
    TReportRowList Tree{Rows()};
    FakePrinterCatalogue Printers;
    // The text of every message box the code under test asks for, in order.
    std::vector<QString> Messages;
    // Answers each box with Ok without showing it, so modal runs never wait for a click.
    TScopedMessageBoxFunction MessageRecorder{[this](const TMessageRequest& message) {
        Messages.push_back(message.Text);
        return QMessageBox::Ok;
    }};
    std::vector<int> HelpContexts;
};

TEST_F(PrintWizard, ColumnListsOfferTheFieldsInUseAndKeepTheStoredOrder)
{
    TTdAppOptions options = ReadyOptions();
    options.PrintColumn = {};
    // Stores four codes and leaves every later place 0, with Notes third rather than last.
    for (std::size_t place = 0; const int code : {pcTitle, pcDone, pcNotes, pcCategoryImage})
        options.PrintColumn[place++] = static_cast<std::uint8_t>(code);
    auto dialog = Show(options);
    EXPECT_EQ(Items(List(*dialog, "lbSelectedColumns")),
              (QStringList{"Title", "OK", "Notes", "Category image"}))
        << "the stored order stands, even with Notes not last";
    QStringList available;
    // Codes run from 1 to PrintColumnKindCount and captions are indexed by code - 1; the available
    // list keeps code order, minus the selected codes.
    for (int code = 1; code <= PrintColumnKindCount; ++code)
        if (code != pcTitle && code != pcDone && code != pcNotes && code != pcCategoryImage)
            available << PrintColumnCaptions[static_cast<std::size_t>(code - 1)];
    EXPECT_EQ(Items(List(*dialog, "lbVisibleColumns")), available);
    // Each entry carries its code.
    for (QListWidget* list : {&List(*dialog, "lbVisibleColumns"), &List(*dialog, "lbSelectedColumns")})
        for (int row = 0; row < list->count(); ++row) {
            // The item's Qt::UserRole data holds the column code that the caption is checked
            // against.
            const int code = list->item(row)->data(Qt::UserRole).toInt();
            ASSERT_TRUE(IsPrintColumnCode(code));
            EXPECT_EQ(PrintColumnCaptions[static_cast<std::size_t>(code - 1)], list->item(row)->text());
        }

    // Columns of fields switched off are neither offered nor kept.
    options.UseNotes = false;
    options.UseCategory = false;
    dialog = Show(options);
    EXPECT_EQ(Items(List(*dialog, "lbSelectedColumns")), (QStringList{"Title", "OK"}));
    const QStringList offered = Items(List(*dialog, "lbVisibleColumns"));
    for (const char* gone : {"Notes", "Category image", "Category text"})
        EXPECT_FALSE(offered.contains(QLatin1String(gone))) << gone;
    // Of all the columns, the two selected ones and the three switched off ones are missing from
    // this list, hence minus 5.
    EXPECT_EQ(offered.size(), PrintColumnKindCount - 5);
    // The codes written back leave out the two dropped columns.
    EXPECT_EQ(Codes(dialog->GetOptions()), CodesThenZeros({pcTitle, pcDone}));
}

TEST_F(PrintWizard, WithoutAPrinterOnlyThePrinterListAndTheButtonsCanBeUsed)
{
    TTdAppOptions options = ReadyOptions();
    options.PrinterName.clear();
    // Margins are switched on, so the margin fields being disabled shows that the missing printer
    // alone turns them off.
    options.UseMargins = true;
    auto dialog = Show(options);

    EXPECT_EQ(Message(*dialog, "lblMessage1"), NotReady);
    EXPECT_EQ(Message(*dialog, "lblMessage2"), NotReady);
    EXPECT_EQ(Current(List(*dialog, "lbPrinters")), QStringLiteral("<none>"));
    const std::map<std::string, bool> expected = {
        {"lbPrinters", true},        {"CmdClose", true},          {"CmdCancel", true},
        {"CmdHelp", true},           {"CmdPreview", false},       {"lbPaperSources", false},
        {"cmbPaperSizes", false},    {"rbPortrait", false},       {"rbLandscape", false},
        {"chkUseMargins", false},    {"txtLeft", false},          {"lblLeft", false},
        {"txtExtraGap", false},      {"txtMaxWidthTitle", false}, {"CmdHeaderFont", false},
        {"CmdSelOddColor", false},   {"lbVisibleColumns", false}, {"lbSelectedColumns", false},
        {"CmdSelect", false},        {"CmdDeSelect", false},      {"CmdMoveUp", false},
        {"CmdMoveDown", false},      {"lblVisibleColumns", false}};
    std::map<std::string, bool> actual;
    for (const auto& [name, on] : expected)
        actual[name] = Find<QWidget>(*dialog, name.c_str()).isEnabled();
    EXPECT_EQ(actual, expected);
    // The paper lists show the default printer's papers in the meantime.
    EXPECT_EQ(Items(List(*dialog, "lbPaperSources")), (QStringList{"Tray 1", "Manual feed"}));
}

TEST_F(PrintWizard, ChoosingPrinterSizeAndSourceMakesTheWizardReady)
{
    TTdAppOptions options = ReadyOptions();
    options.PrinterName.clear();
    // With all three names empty, nothing is chosen when the dialog opens.
    options.PaperName.clear();
    options.BinName.clear();
    auto dialog = Show(options);
    QListWidget& printers = List(*dialog, "lbPrinters");
    QListWidget& sources = List(*dialog, "lbPaperSources");
    EXPECT_EQ(Items(printers), (QStringList{Laser, PdfFile}));

    Choose(printers, Laser);
    // Names are trimmed of blanks and control characters; blank sources go.
    EXPECT_EQ(Items(sources), (QStringList{"Tray 1", "Manual feed"}));
    // The custom size " Card\x01 " is listed trimmed, as "Card".
    EXPECT_EQ(Items(Sizes(*dialog)),
              (QStringList{PaperName(QPageSize::A4), PaperName(QPageSize::Letter), QStringLiteral("Card")}));
    EXPECT_TRUE(Sizes(*dialog).isEnabled());
    EXPECT_EQ(Message(*dialog, "lblMessage2"), NotReady);

    // Index 1 is Letter.
    Sizes(*dialog).setCurrentIndex(1);
    EXPECT_EQ(Message(*dialog, "lblMessage1"), NotReady) << "a printer with sources needs one chosen";
    Choose(sources, QStringLiteral("Manual feed"));
    EXPECT_EQ(Message(*dialog, "lblMessage1"), QString());
    EXPECT_TRUE(Button(*dialog, "CmdPreview").isEnabled());
    EXPECT_TRUE(Find<QWidget>(*dialog, "lbVisibleColumns").isEnabled());

    // A printer without sources is ready as soon as a size is chosen.
    Choose(printers, PdfFile);
    EXPECT_TRUE(Items(sources).isEmpty());
    EXPECT_EQ(Items(Sizes(*dialog)), (QStringList{PaperName(QPageSize::A4), PaperName(QPageSize::A5)}));
    // Switching printers leaves no size chosen, even though the new list also holds A4.
    EXPECT_EQ(Sizes(*dialog).currentIndex(), -1);
    EXPECT_FALSE(Button(*dialog, "CmdPreview").isEnabled());
    Sizes(*dialog).setCurrentIndex(1);
    EXPECT_TRUE(Button(*dialog, "CmdPreview").isEnabled());

    const TTdAppOptions result = dialog->GetOptions();
    EXPECT_EQ(result.PrinterName, PdfFile);
    EXPECT_EQ(result.PaperName, PaperName(QPageSize::A5));
    // A printer without sources writes an empty source name.
    EXPECT_EQ(result.BinName, QString());
}

TEST_F(PrintWizard, StoredNamesAreFoundAgainOrLeaveTheirListWithoutChoice)
{
    auto dialog = Show(ReadyOptions());
    EXPECT_EQ(Current(List(*dialog, "lbPrinters")), Laser);
    EXPECT_EQ(Sizes(*dialog).currentText(), PaperName(QPageSize::A4));
    EXPECT_EQ(Current(List(*dialog, "lbPaperSources")), QStringLiteral("Tray 1"));
    EXPECT_EQ(Message(*dialog, "lblMessage1"), QString());

    struct Case {
        const char* name;
        std::function<void(TTdAppOptions&)> change;
    };
    // Each case spoils one stored name and keeps the other two valid, so the one unknown name
    // alone must block the wizard.
    const Case cases[] = {
        {"printer gone", [](TTdAppOptions& o) { o.PrinterName = QStringLiteral("Old Inkjet"); }},
        {"paper gone", [](TTdAppOptions& o) { o.PaperName = QStringLiteral("Folio"); }},
        {"source gone", [](TTdAppOptions& o) { o.BinName = QStringLiteral("Tray 9"); }},
    };
    for (const Case& c : cases) {
        TTdAppOptions options = ReadyOptions();
        c.change(options);
        // Replacing the pointer destroys the earlier dialog before the next case is checked.
        dialog = Show(options);
        EXPECT_EQ(Message(*dialog, "lblMessage1"), NotReady) << c.name;
        EXPECT_FALSE(Button(*dialog, "CmdPreview").isEnabled()) << c.name;
    }
}

TEST_F(PrintWizard, NotesStaysTheLastColumnOnceTheWizardIsUp)
{
    TTdAppOptions options = ReadyOptions();
    // Only two places are filled, and the rest of PrintColumn becomes 0.
    options.PrintColumn = {pcTitle, pcNotes};
    auto dialog = Show(options);
    QListWidget& available = List(*dialog, "lbVisibleColumns");
    QListWidget& selected = List(*dialog, "lbSelectedColumns");

    Choose(available, QStringLiteral("ID"));
    const int idRow = available.currentRow();
    // The new column is inserted before Notes and becomes current in the selected list.
    QTest::mouseClick(&Button(*dialog, "CmdSelect"), Qt::LeftButton);
    EXPECT_EQ(Items(selected), (QStringList{"Title", "ID", "Notes"}));
    EXPECT_EQ(Current(selected), QStringLiteral("ID"));
    EXPECT_EQ(available.currentRow(), idRow) << "the entry after it takes its place";

    const auto moves = [&](const QString& current) {
        Choose(selected, current);
        return std::pair(Button(*dialog, "CmdMoveUp").isEnabled(), Button(*dialog, "CmdMoveDown").isEnabled());
    };
    // Notes cannot move, ID cannot move down past Notes, and Title, being first, cannot move up.
    EXPECT_EQ(moves("Notes"), std::pair(false, false));
    EXPECT_EQ(moves("ID"), std::pair(true, false));
    EXPECT_EQ(moves("Title"), std::pair(false, true));

    // A removed column goes to the end of the available list.
    Choose(selected, QStringLiteral("Title"));
    QTest::mouseClick(&Button(*dialog, "CmdDeSelect"), Qt::LeftButton);
    EXPECT_EQ(Items(available).last(), QStringLiteral("Title"));
    EXPECT_EQ(Current(available), QStringLiteral("Title"));
    EXPECT_EQ(Current(selected), QStringLiteral("ID"));
    Choose(selected, QStringLiteral("Notes"));
    QTest::mouseClick(&Button(*dialog, "CmdDeSelect"), Qt::LeftButton);
    EXPECT_EQ(Current(selected), QStringLiteral("ID")) << "the one before the removed last entry";
    // ID is current again, so this click removes the last selected column.
    QTest::mouseClick(&Button(*dialog, "CmdDeSelect"), Qt::LeftButton);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(selected.currentRow(), -1);
    // Preview needs at least one column.
    EXPECT_FALSE(Button(*dialog, "CmdPreview").isEnabled());
    EXPECT_FALSE(Button(*dialog, "CmdDeSelect").isEnabled());
    EXPECT_EQ(Codes(dialog->GetOptions()), CodesThenZeros({}));

    // The last available column taken leaves the one before it current.
    while (available.count() > 1) {
        available.setCurrentRow(0);
        QTest::mouseClick(&Button(*dialog, "CmdSelect"), Qt::LeftButton);
    }
    available.setCurrentRow(0);
    QTest::mouseClick(&Button(*dialog, "CmdSelect"), Qt::LeftButton);
    EXPECT_EQ(available.currentRow(), -1);
    EXPECT_FALSE(Button(*dialog, "CmdSelect").isEnabled());
    // Every column is now selected, and Notes was kept last throughout.
    const std::vector<int> all = Codes(dialog->GetOptions());
    EXPECT_EQ(std::count(all.begin(), all.end(), 0), 0) << "32 columns fill every place";
    EXPECT_EQ(all.back(), pcNotes);
}

TEST_F(PrintWizard, OrientationShowsItsPicture)
{
    TTdAppOptions options = ReadyOptions();
    // 1 checks rbLandscape, as the next checks show; 0 is portrait.
    options.Orientation = 1;
    auto dialog = Show(options);
    auto& portrait = Find<QLabel>(*dialog, "imgPortrait");
    auto& landscape = Find<QLabel>(*dialog, "imgLandScape");
    EXPECT_TRUE(Find<QRadioButton>(*dialog, "rbLandscape").isChecked());
    EXPECT_EQ(std::pair(portrait.isHidden(), landscape.isHidden()), std::pair(true, false));
    QTest::mouseClick(&Find<QRadioButton>(*dialog, "rbPortrait"), Qt::LeftButton);
    EXPECT_EQ(std::pair(portrait.isHidden(), landscape.isHidden()), std::pair(false, true));
    EXPECT_EQ(dialog->GetOptions().Orientation, 0);
}

TEST_F(PrintWizard, FontAndColourButtonsEditTheCopyAndShowIt)
{
    auto dialog = Show(ReadyOptions());
    EXPECT_EQ(Find<QLabel>(*dialog, "pnlHeaderFont").text(), QStringLiteral("Times New Roman, 12 pt"));
    EXPECT_EQ(Find<QLabel>(*dialog, "pnlNotesFont").text(), QStringLiteral("Times New Roman, 8 pt"));
    EXPECT_TRUE(Find<QLabel>(*dialog, "pnlHeaderFont").font().bold());
    EXPECT_FALSE(Button(*dialog, "CmdNormalFont").icon().isNull());
    EXPECT_FALSE(Button(*dialog, "CmdSelEvenColor").icon().isNull());

    // The font pickers below return these settings instead of opening a dialog.
    const TFontSettings chosen{QStringLiteral("DejaVu Sans"), 11, false, true, false, false, 0x0000FF};
    GFont::ScopedFontPicker fonts([&](const TFontSettings&, QFontDialog::FontDialogOptions) { return chosen; });
    // Every colour pick returns this colour without opening a dialog.
    GVcl::ScopedColorPicker colours([](const QColor&) { return QColor(0x80, 0xC0, 0xFF); });
    QTest::mouseClick(&Button(*dialog, "CmdNormalFont"), Qt::LeftButton);
    QTest::mouseClick(&Button(*dialog, "CmdSelEvenColor"), Qt::LeftButton);

    auto& normal = Find<QLabel>(*dialog, "pnlNormalFont");
    EXPECT_EQ(normal.text(), QStringLiteral("DejaVu Sans, 11 pt"));
    EXPECT_TRUE(normal.font().italic());
    EXPECT_EQ(Find<QLabel>(*dialog, "pnlBackColorEven").palette().color(QPalette::Window), QColor(0x80, 0xC0, 0xFF));
    const TTdAppOptions result = dialog->GetOptions();
    EXPECT_EQ(result.PrintNormalFont, chosen);
    // The colour comes back with red in the low byte and blue in the high one: red 0x80, green
    // 0xC0 and blue 0xFF give 0xFFC080.
    EXPECT_EQ(result.BackColorEven, 0xFFC080);
    // The odd-row colour was not touched, so it keeps its stored value.
    EXPECT_EQ(result.BackColorOdd, 0xFFFFFF);
}

TEST_F(PrintWizard, HelpFollowsThePageAndTheControlInFocus)
{
    auto dialog = Show(ReadyOptions());
    auto& pages = Find<QTabWidget>(*dialog, "PageControl");
    // Clicking Help on each of the six pages in turn records one context per page.
    for (int page = 0; page < pages.count(); ++page) {
        pages.setCurrentIndex(page);
        QTest::mouseClick(&Button(*dialog, "CmdHelp"), Qt::LeftButton);
    }
    EXPECT_THAT(HelpContexts, ElementsAre(52, 53, 54, 55, 57, 60));

    HelpContexts.clear();
    // The window must be active for F1 to reach the focused control.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    const std::pair<int, const char*> controls[] = {
        {1, "cmbPaperSizes"}, {1, "rbLandscape"}, {1, "lbPaperSources"}, {2, "chkUseMargins"}, {2, "txtExtraGap"},
        {0, "lbPrinters"}};
    // F1 gives the focused control's own context, or the page's context when the control has none.
    // The two Layout controls answer with the Layout page's 54, and lbPrinters with the Printer
    // page's 52.
    for (const auto& [page, name] : controls) {
        pages.setCurrentIndex(page);
        QWidget& control = Find<QWidget>(*dialog, name);
        control.setFocus();
        QTest::keyClick(&control, Qt::Key_F1);
    }
    EXPECT_THAT(HelpContexts, ElementsAre(130, 120, 195, 54, 54, 52));
}

// Drives the modal wizard that ExecutePrintWizardDialog runs.
class ExecutePrintWizard : public PrintWizard {
protected:
    bool Execute(TTdAppOptions& options, const std::function<void(TPrintWizardDialog&)>& use)
    {
        // driven tells whether use actually ran, so tests can tell a skipped run from one where
        // nothing changed.
        driven = false;
        // The timer fires inside ExecutePrintWizardDialog's modal loop. The captured references
        // stay valid because Execute has not returned yet.
        QTimer::singleShot(0, [&] {
            auto* const dialog = qobject_cast<TPrintWizardDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                // Any other modal window is closed, so the modal call returns rather than waiting
                // forever.
                if (QWidget* const other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            // Records whether a busy cursor was still set while the wizard was up.
            cursorWhileUp = QApplication::overrideCursor() != nullptr;
            driven = true;
            use(*dialog);
        });
        return ExecutePrintWizardDialog(options, *App, Tree, &Printers);
    }

    static void Close(TPrintWizardDialog& dialog) { QTest::mouseClick(&Button(dialog, "CmdClose"), Qt::LeftButton); }

    // How many pages the preview showed before and after its Print button.
    struct TPreviewPages {
        int Before = 0;
        int After = 0;
    };

    // Opens the preview from the wizard and presses its Print button, with
    // printDialog making the print dialog's choices.
    TPreviewPages PrintFromPreview(TTdAppOptions& options, PreviewPrinting::TPrintDialog printDialog)
    {
        // Replaces the print dialog for this run and clears it again afterwards, so later tests
        // get the default.
        PreviewPrinting::SetPrintDialog(std::move(printDialog));
        TPreviewPages pages;
        EXPECT_TRUE(Execute(options, [&](TPrintWizardDialog& dialog) {
            // Queued before Preview is clicked, this fires inside the preview's modal loop. It
            // counts the pages, presses Print, counts them again and closes the preview. The
            // wizard is then closed with Close.
            QTimer::singleShot(0, [&] {
                auto* const preview = qobject_cast<TFrPreviewDialog*>(QApplication::activeModalWidget());
                if (!preview)
                    return;
                pages.Before = preview->PreviewPanel()->pageCount();
                QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("btnPrint")), Qt::LeftButton);
                pages.After = preview->PreviewPanel()->pageCount();
                preview->close();
            });
            QTest::mouseClick(&Button(dialog, "CmdPreview"), Qt::LeftButton);
            Close(dialog);
        }));
        PreviewPrinting::SetPrintDialog({});
        return pages;
    }

    bool driven = false;
    // Starts true, so only a run that saw no override cursor clears it.
    bool cursorWhileUp = true;
};

TEST_F(ExecutePrintWizard, CloseWritesThePrintSettingsFromTheControls)
{
    const TTdAppOptions stored = ReadyOptions();
    TTdAppOptions options = stored;
    // Closing at once, with every control as loaded, must give back exactly the stored options.
    EXPECT_TRUE(Execute(options, Close));
    ASSERT_TRUE(driven);
    EXPECT_TRUE(options == stored) << "nothing changed comes back as it was";
    EXPECT_FALSE(cursorWhileUp);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const TFontSettings chosen{QStringLiteral("DejaVu Serif"), 9, true, false, false, false, 0};
    GFont::ScopedFontPicker fonts([&](const TFontSettings&, QFontDialog::FontDialogOptions) { return chosen; });
    EXPECT_TRUE(Execute(options, [](TPrintWizardDialog& dialog) {
        QTest::mouseClick(&Find<QRadioButton>(dialog, "rbLandscape"), Qt::LeftButton);
        // Margins are off in the stored options, so this click turns them on.
        QTest::mouseClick(&Find<QCheckBox>(dialog, "chkUseMargins"), Qt::LeftButton);
        Find<QLineEdit>(dialog, "txtLeft").setText(QStringLiteral("25"));
        Find<QLineEdit>(dialog, "txtExtraGap").setText(QStringLiteral("4"));
        Find<QLineEdit>(dialog, "txtMaxWidthTitle").setText(QStringLiteral("80"));
        Choose(List(dialog, "lbPaperSources"), QStringLiteral("Manual feed"));
        Sizes(dialog).setCurrentIndex(1);
        Choose(List(dialog, "lbVisibleColumns"), QStringLiteral("Priority image"));
        QTest::mouseClick(&Button(dialog, "CmdSelect"), Qt::LeftButton);
        QTest::mouseClick(&Button(dialog, "CmdHeaderFont"), Qt::LeftButton);
        Close(dialog);
    }));
    EXPECT_EQ(options.Orientation, 1);
    EXPECT_TRUE(options.UseMargins);
    // Only the left margin was edited; top, right and bottom keep the stored 15, 10 and 20.
    EXPECT_EQ((std::vector<int>{options.MarginLeft, options.MarginTop, options.MarginRight, options.MarginBottom}),
              (std::vector<int>{25, 15, 10, 20}));
    EXPECT_EQ(options.ExtraGap, 4);
    EXPECT_EQ(options.MaxWidthTitle, 80);
    EXPECT_EQ(options.BinName, QStringLiteral("Manual feed"));
    // Index 1 of the laser's sizes is Letter.
    EXPECT_EQ(options.PaperName, PaperName(QPageSize::Letter));
    EXPECT_EQ(Codes(options), CodesThenZeros({pcTitle, pcDone, pcPriorityImage}));
    EXPECT_EQ(options.PrintHeaderFont, chosen);
    // A setting the wizard does not show passes through unchanged.
    EXPECT_EQ(options.FilterStatus, stored.FilterStatus);
}

TEST_F(ExecutePrintWizard, CancelEscapeAndCloseBoxLoseEveryChange)
{
    const std::pair<const char*, std::function<void(TPrintWizardDialog&)>> closes[] = {
        {"Cancel", [](TPrintWizardDialog& d) { QTest::mouseClick(&Button(d, "CmdCancel"), Qt::LeftButton); }},
        {"Escape", [](TPrintWizardDialog& d) { QTest::keyClick(&List(d, "lbPrinters"), Qt::Key_Escape); }},
        {"close box", [](TPrintWizardDialog& d) { d.close(); }},
    };
    // Every font pick makes the font 30 pt, so an edit that leaked through would show in the
    // options.
    GFont::ScopedFontPicker fonts([](const TFontSettings& font, QFontDialog::FontDialogOptions) {
        TFontSettings bigger = font;
        bigger.Size = 30;
        return std::optional(bigger);
    });
    for (const auto& [name, close] : closes) {
        TTdAppOptions options = ReadyOptions();
        // Clang before 16 cannot capture a structured binding itself.
        EXPECT_FALSE(Execute(options, [&, &close = close](TPrintWizardDialog& dialog) {
            QTest::mouseClick(&Button(dialog, "CmdNotesFont"), Qt::LeftButton);
            // An empty number field would be refused on Close; no close here may check it.
            Find<QLineEdit>(dialog, "txtLeft").clear();
            close(dialog);
        })) << name;
        ASSERT_TRUE(driven) << name;
        EXPECT_TRUE(options == ReadyOptions()) << name;
    }
    // No close path checked the emptied field, so no message box was asked for.
    EXPECT_TRUE(Messages.empty());
}

TEST_F(ExecutePrintWizard, ANumberFieldWithoutAWholeNumberKeepsTheWizardOpen)
{
    TTdAppOptions options = ReadyOptions();
    bool stayedOpen = false;
    bool focused = false;
    int pageShown = -1;
    EXPECT_TRUE(Execute(options, [&](TPrintWizardDialog& dialog) {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QLineEdit& gap = Find<QLineEdit>(dialog, "txtExtraGap");
        // A lone minus sign is not a whole number.
        gap.setText(QStringLiteral("-"));
        Find<QLineEdit>(dialog, "txtRight").setText(QStringLiteral("7"));
        // The refused Close leaves the wizard up, focuses the bad field and shows page 2, the
        // Layout page.
        Close(dialog);
        stayedOpen = dialog.isVisible();
        focused = gap.hasFocus();
        pageShown = Find<QTabWidget>(dialog, "PageControl").currentIndex();
        // The preview does not start either.
        QTest::mouseClick(&Button(dialog, "CmdPreview"), Qt::LeftButton);
        gap.setText(QStringLiteral("5"));
        Close(dialog);
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focused);
    EXPECT_EQ(pageShown, 2);
    // One message comes from the refused Close and one from the refused Preview.
    EXPECT_EQ(Messages, (std::vector<QString>{"'-' is not a valid integer value", "'-' is not a valid integer value"}));
    // No printer was ever created, so the preview did not start.
    EXPECT_TRUE(Printers.Created.empty());
    EXPECT_EQ(options.ExtraGap, 5);
    // The right margin, typed before the refused Close, is kept in the final result.
    EXPECT_EQ(options.MarginRight, 7);
}

TEST_F(ExecutePrintWizard, PreviewShowsTheReportAndKeepsThePreviewWindowsSizeAndZoom)
{
    TTdAppOptions options = ReadyOptions();
    // The stored size and zoom the preview must open with; resizing and zoom to width must then be
    // written back.
    options.PreviewWindowWidth = 520;
    options.PreviewWindowHeight = 380;
    options.PreviewZoomMode = 1;
    int pages = 0;
    QSize openedAt;
    bool printShown = false;
    EXPECT_TRUE(Execute(options, [&](TPrintWizardDialog& dialog) {
        QTimer::singleShot(0, [&] {
            auto* const preview = qobject_cast<TFrPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            openedAt = preview->size();
            pages = preview->PreviewPanel()->pageCount();
            printShown = preview->findChild<QPushButton*>(QStringLiteral("btnPrint"))->isVisible();
            preview->resize(640, 500);
            QTest::mouseClick(preview->findChild<QToolButton*>(QStringLiteral("btnZoomToWidth")), Qt::LeftButton);
            preview->close();
        });
        QTest::mouseClick(&Button(dialog, "CmdPreview"), Qt::LeftButton);
        Close(dialog);
    }));
    // The preview created exactly one printer, for the chosen laser.
    EXPECT_EQ(Printers.Created, std::vector<QString>{Laser});
    EXPECT_EQ(openedAt, QSize(520, 380));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(printShown);
    EXPECT_EQ(options.PreviewWindowWidth, 640);
    EXPECT_EQ(options.PreviewWindowHeight, 500);
    // The zoom-to-width button stores mode 2 in place of the stored 1.
    EXPECT_EQ(options.PreviewZoomMode, 2);
    EXPECT_TRUE(Messages.empty());
}

// Margins the paper cannot hold are refused with a word before anything is
// printed, rather than dropped for the printer's own; margins that leave a
// strip of paper print in that strip.
TEST_F(ExecutePrintWizard, MarginsThatLeaveNoRoomOnThePaperAreRefused)
{
    const QString upright =
        QStringLiteral("The margins leave no room to print on the paper, which is 210 mm wide and 297 mm high.");
    const QString onItsSide =
        QStringLiteral("The margins leave no room to print on the paper, which is 297 mm wide and 210 mm high.");
    struct Case {
        const char* name;
        std::uint8_t orientation;
        std::vector<std::int32_t> margins; // left, top, right, bottom
        QString message;                   // empty: the preview opens
    };
    // Upright A4 is 210 by 297 mm. 250 + 10 exceeds 210, and 150 + 150 exceeds 297. On its side
    // the page is 210 mm high, so 105 + 105 leaves nothing, and exact fill counts as no room. 140
    // + 140 leaves 297 - 280 = 17 mm.
    const Case cases[] = {
        {"left margin wider than the paper", 0, {250, 10, 10, 10}, upright},
        {"top and bottom margins meet", 0, {10, 150, 10, 150}, upright},
        {"top and bottom margins meet on the paper's side", 1, {10, 105, 10, 105}, onItsSide},
        {"a strip of 17 mm between top and bottom", 0, {10, 140, 10, 140}, QString()},
    };
    for (const Case& c : cases) {
        Messages.clear();
        TTdAppOptions options = ReadyOptions();
        options.UseMargins = true;
        options.Orientation = c.orientation;
        options.MarginLeft = c.margins[0];
        options.MarginTop = c.margins[1];
        options.MarginRight = c.margins[2];
        options.MarginBottom = c.margins[3];
        int previewPages = -1;
        int pageShown = -1;
        EXPECT_TRUE(Execute(options, [&](TPrintWizardDialog& dialog) {
            // With &dialog as context, the timer is dropped once the wizard is gone. When the
            // preview is refused, it runs outside any preview and leaves previewPages at -1.
            QTimer::singleShot(0, &dialog, [&] {
                if (auto* const preview = qobject_cast<TFrPreviewDialog*>(QApplication::activeModalWidget())) {
                    previewPages = preview->PreviewPanel()->pageCount();
                    preview->close();
                }
            });
            QTest::mouseClick(&Button(dialog, "CmdPreview"), Qt::LeftButton);
            // Read right after the refused preview, to see which page the refusal showed.
            pageShown = Find<QTabWidget>(dialog, "PageControl").currentIndex();
            Close(dialog);
        })) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(Messages.empty()) << c.name;
            EXPECT_GT(previewPages, 0) << c.name;
        } else {
            EXPECT_EQ(Messages, std::vector<QString>{c.message}) << c.name;
            EXPECT_EQ(previewPages, -1) << c.name << ": nothing to preview or print";
            EXPECT_EQ(pageShown, 2) << c.name << ": the Layout page, where the margins are";
        }
    }
}

// The print dialog may turn a page the wizard let through into one without
// room: whichever way it does, the print is refused with the wizard's word
// before anything reaches the paper, and the preview shows the pages it
// showed; a change that leaves room prints.
TEST_F(ExecutePrintWizard, APageThePrintDialogLeavesWithoutRoomIsRefused)
{
    const auto noRoom = [](int width, int height) {
        return QStringLiteral("The margins leave no room to print on the paper, which is %1 mm wide and %2 mm high.")
            .arg(width)
            .arg(height);
    };
    const auto margins = [](double top) {
        return [top](QPrinter& printer) {
            // setPageMargins returns whether the printer took the margins; the case then checks
            // that answer through taken.
            return printer.setPageMargins(QMarginsF(100, top, 105, 150), QPageLayout::Millimeter);
        };
    };
    struct Case {
        const char* name;
        std::function<bool(QPrinter&)> change; // false: the printer did not take it
        QString message;                       // empty: it prints
    };
    // Against 100 + 105 = 205 mm across and 140 + 150 = 290 mm down: on its side the page is only
    // 210 mm high; A5 is 148 mm wide; a top margin of 150 needs 300 of 297 mm; a top of 130 needs
    // 280 and leaves 17 mm.
    const Case cases[] = {
        {"turned on its side",
         [](QPrinter& printer) { return printer.setPageOrientation(QPageLayout::Landscape); }, noRoom(297, 210)},
        {"a narrower paper", [](QPrinter& printer) { return printer.setPageSize(QPageSize(QPageSize::A5)); },
         noRoom(148, 210)},
        {"a wider top margin", margins(150), noRoom(210, 297)},
        {"a narrower top margin", margins(130), QString()},
    };
    for (const Case& c : cases) {
        Messages.clear();
        // Removes the previous case's file, so the existence check below sees only this case.
        QFile::remove(Printers.OutputFile);
        // Fits the upright A4 page with a strip of 5 by 7 mm.
        TTdAppOptions options = ReadyOptions();
        options.UseMargins = true;
        options.MarginLeft = 100;
        options.MarginRight = 105;
        options.MarginTop = 140;
        options.MarginBottom = 150;
        bool taken = false;
        const TPreviewPages shown = PrintFromPreview(options, [&](QPrinter& printer, QWidget*) {
            taken = c.change(printer);
            // true accepts the dialog, so the print goes ahead with whatever change was made.
            return true;
        });
        ASSERT_TRUE(taken) << c.name;
        ASSERT_GT(shown.Before, 0) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(Messages.empty()) << c.name;
            const TPdfText pdf = ReadPdfText(Printers.OutputFile);
            ASSERT_TRUE(pdf.Error.isEmpty()) << c.name << ": " << pdf.Error.toStdString();
            EXPECT_TRUE(pdf.Texts().contains(QStringLiteral("Buy"))) << c.name;
        } else {
            EXPECT_EQ(Messages, std::vector<QString>{c.message}) << c.name;
            EXPECT_FALSE(QFile::exists(Printers.OutputFile)) << c.name << ": not one blank page";
            EXPECT_EQ(shown.After, shown.Before) << c.name;
        }
    }
}

// A page layout changed in the print dialog takes effect before anything is
// printed: every row reaches the paper, and nothing lands below its bottom.
TEST_F(ExecutePrintWizard, PrintingAfterThePrintDialogChangedThePaperPrintsEveryRowOnTheNewPage)
{
    std::vector<TReportRow> rows = Rows();
    // The words pdftotext reads from the fixture's rows, followed by each errand as two words,
    // "Errand" and its number.
    QStringList titles{"Buy", "milk", "--Pick", "cheese", "Pay", "rent", "%DUEDATE%", "Call", "Anna"};
    for (int number = 1; number <= 80; ++number) {
        const QString title = QStringLiteral("Errand %1").arg(number);
        rows.push_back({TaskBuilder().title(title).build(Tasks), 0});
        titles << QStringLiteral("Errand") << QString::number(number);
    }
    Tree = TReportRowList(rows);
    TTdAppOptions options = ReadyOptions(); // A4 portrait
    const TPreviewPages shown = PrintFromPreview(options, [](QPrinter& printer, QWidget*) {
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    EXPECT_TRUE(Messages.empty());

    const TPdfText pdf = ReadPdfText(Printers.OutputFile);
    ASSERT_TRUE(pdf.Error.isEmpty()) << pdf.Error.toStdString();
    // Eighty extra rows cannot fit on one landscape Letter page.
    ASSERT_GE(pdf.Pages.size(), 2u);
    for (const QSizeF& page : pdf.Pages) {
        // Letter on its side is 11 by 8.5 inches, that is 792 by 612 points.
        EXPECT_NEAR(page.width(), 792, 1) << "Letter on its side";
        EXPECT_NEAR(page.height(), 612, 1);
    }
    QStringList printed;
    for (const TPdfWord& word : pdf.Words) {
        const QSizeF page = pdf.Pages[static_cast<std::size_t>(word.Page)];
        EXPECT_LE(word.Box.bottom(), page.height()) << word.Text.toStdString() << " on page " << word.Page + 1;
        EXPECT_LE(word.Box.right(), page.width()) << word.Text.toStdString();
        // The header words repeat on every page, so they are left out of the row order check.
        if (word.Text != QLatin1String("Title") && word.Text != QLatin1String("OK"))
            printed << word.Text;
    }
    EXPECT_EQ(printed, titles) << "every row once, in order";
    EXPECT_EQ(pdf.Texts().count(QStringLiteral("Title")), static_cast<qsizetype>(pdf.Pages.size()))
        << "the header heads every page";
    EXPECT_GT(shown.After, shown.Before) << "the preview shows the new, shorter pages";
    // The preview after printing shows exactly the pages that were printed.
    EXPECT_EQ(shown.After, static_cast<int>(pdf.Pages.size()));
}

// Copies chosen in the print dialog of the preview reach the PDF file, page
// by page when not collated; the preview goes on showing each page once.
TEST_F(ExecutePrintWizard, CopiesChosenInThePrintDialogReachThePdfFile)
{
    std::vector<TReportRow> rows = Rows();
    for (int number = 1; number <= 80; ++number)
        rows.push_back({TaskBuilder().title(QStringLiteral("Errand %1").arg(number)).build(Tasks), 0});
    Tree = TReportRowList(rows);
    TTdAppOptions options = ReadyOptions();
    const TPreviewPages shown = PrintFromPreview(options, [](QPrinter& printer, QWidget*) {
        printer.setCopyCount(2);
        printer.setCollateCopies(false);
        return true;
    });
    EXPECT_TRUE(Messages.empty());

    const TPdfText pdf = ReadPdfText(Printers.OutputFile);
    ASSERT_TRUE(pdf.Error.isEmpty()) << pdf.Error.toStdString();
    ASSERT_GE(shown.Before, 2);
    // Two uncollated copies print each preview page twice, doubling the page count.
    ASSERT_EQ(pdf.Pages.size(), 2u * static_cast<std::size_t>(shown.Before));
    std::vector<QStringList> pages(pdf.Pages.size());
    for (const TPdfWord& word : pdf.Words)
        pages[static_cast<std::size_t>(word.Page)] << word.Text;
    // Pages come in pairs, each page printed twice in a row.
    for (std::size_t page = 0; page < pages.size(); page += 2) {
        EXPECT_FALSE(pages[page].isEmpty());
        EXPECT_EQ(pages[page], pages[page + 1]) << "page " << page / 2 + 1 << " twice in a row";
    }
    // Page 1 and page 2 differ, so matching pairs are not just identical pages throughout.
    EXPECT_NE(pages[0], pages[2]);
    EXPECT_EQ(shown.After, shown.Before);
}

// Whatever the print dialog leaves as its output file, a file of the
// database is refused before anything is printed: the database stays whole.
TEST_F(ExecutePrintWizard, NothingIsPrintedIntoTheDatabase)
{
    TTdAppOptions options = ReadyOptions();
    // Points the options at the fixture's live database folder, with backups in the same place.
    options.DatabaseFolder = App->FNexusDb->Folder();
    options.BackupFolder = options.DatabaseFolder;
    const QString database = QDir(options.DatabaseFolder).filePath(QLatin1String(DbFile::Database));
    const QFileInfo before(database);
    ASSERT_TRUE(before.exists());
    // The print dialog leaves the database file itself as the output file.
    const TPreviewPages shown = PrintFromPreview(options, [&database](QPrinter& printer, QWidget*) {
        printer.setOutputFileName(database);
        return true;
    });

    ASSERT_EQ(Messages.size(), 1u);
    // The refusal names the database path in the platform's separators.
    EXPECT_TRUE(Messages.front().contains(QDir::toNativeSeparators(database))) << Messages.front().toStdString();
    const QFileInfo after(database);
    // Size and modification time unchanged show that nothing was written to the file.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lastModified(), before.lastModified());
    // SQLite's integrity check answers "ok" for an intact database.
    TDbQuery check = App->FNexusDb->Query(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check.Next());
    EXPECT_EQ(check.ColumnString(0), QStringLiteral("ok"));
    EXPECT_EQ(shown.After, shown.Before);
}

// Millimetres are never negative and never longer than the field takes.
TEST_F(PrintWizard, NumberFieldsTakeNoNegativeValues)
{
    TTdAppOptions options = ReadyOptions();
    options.UseMargins = true;
    // Stored negative values must show as 0.
    options.ExtraGap = -50;
    options.MarginTop = -5;
    auto dialog = Show(options);
    EXPECT_EQ(Find<QLineEdit>(*dialog, "txtExtraGap").text(), QStringLiteral("0")) << "a stored -50 shows as 0";
    EXPECT_EQ(Find<QLineEdit>(*dialog, "txtTop").text(), QStringLiteral("0"));
    EXPECT_EQ(Find<QLineEdit>(*dialog, "txtMaxWidthTitle").text(), QStringLiteral("1000"));

    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
    };
    // A typed minus sign or plus sign is dropped, as in "1-5" becoming 15. Margin fields take
    // three digits (12345 becomes 123), and txtMaxWidthTitle takes four (1234).
    const Case cases[] = {
        {"txtLeft", "-50", "50"},        {"txtRight", "-7", "7"},          {"txtTop", "1-5", "15"},
        {"txtBottom", "12345", "123"},   {"txtExtraGap", "-50", "50"},     {"txtExtraGap", "+4", "4"},
        {"txtMaxWidthTitle", "-12345", "1234"},
    };
    for (const Case& c : cases) {
        QLineEdit& field = Find<QLineEdit>(*dialog, c.field);
        field.clear();
        QTest::keyClicks(&field, QLatin1String(c.typed));
        EXPECT_EQ(field.text(), QLatin1String(c.shown)) << c.field << " typed " << c.typed;
    }
    const TTdAppOptions result = dialog->GetOptions();
    // Listed in the order of this vector, not the order the cases typed them.
    EXPECT_EQ((std::vector<int>{result.MarginLeft, result.MarginRight, result.MarginTop, result.MarginBottom,
                                result.ExtraGap, result.MaxWidthTitle}),
              (std::vector<int>{50, 7, 15, 123, 4, 1234}));
}

// Each page shows its controls whole: inside the page and the window, captions
// and values not cut, none on top of another, also with every switch on.
TEST_F(PrintWizard, EveryPageShowsItsControlsWhole)
{
    TTdAppOptions options = ReadyOptions();
    // Five columns with margins on fill the pages as fully as the checks need.
    options.PrintColumn = {pcPriorityImage, pcTitle, pcDateDue, pcDone, pcNotes};
    options.UseMargins = true;
    auto dialog = Show(options);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print To-Do list"));
    auto& pages = Find<QTabWidget>(*dialog, "PageControl");
    QStringList captions;
    for (int page = 0; page < pages.count(); ++page)
        captions << pages.tabText(page);
    EXPECT_EQ(captions, (QStringList{"Printer", "Paper", "Layout", "Fonts", "Colors", "Columns"}));
    // LayoutFaults reports any control cut off, outside its page or window, or overlapping
    // another; an empty list passes.
    EXPECT_THAT(LayoutFaults::OfEveryPage(*dialog, pages), testing::IsEmpty());
    EXPECT_THAT(LayoutFaults::OfTabs(*pages.tabBar()), testing::IsEmpty());
}

} // namespace
