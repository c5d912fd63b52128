/*
 * Runs the to-do list print wizard, a tabbed dialog where the user picks a printer, a paper
 * source, size and orientation, margins, fonts, row colours and the ordered columns, then previews
 * the printout or closes and keeps the choices. The constructor builds every page. The first show
 * fills the controls from FOptions, the dialog's own copy of the options, and GetOptions writes
 * the controls back into that copy, throwing EPrintWizardNumberError for a number field that holds
 * no whole number. UpdateStatus enables the controls according to whether a printer and paper are
 * chosen, and the FUpdating flag mutes it while code fills or moves list entries.
 * ExecutePrintWizardDialog copies the options back to the caller only when the dialog is accepted.
 */
#include "dialogs/PrintWizard.h"

#include "data/DatabaseOwnFiles.h"
#include "data/PrintColumns.h"
#include "dialogs/ReportBuilder.h"
#include "dialogs/ReportPrintout.h"
#include "library/ui/ColorConvert.h"
#include "library/ui/ColorDialog.h"
#include "library/ui/CommonModule.h"
#include "library/ui/DialogKeys.h"
#include "library/ui/GFont.h"
#include "library/ui/HelpContext.h"
#include "library/ui/ListBoxHelpers.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/PreviewWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Lower bound of the window size that showEvent fixes on first show.
constexpr int ClientWidth = 460;
constexpr int ClientHeight = 404;
constexpr int ButtonStripHeight = 40;
// Smallest height of a printer row, in pixels; a taller font raises it to the font height + 2.
constexpr int PrinterRowHeight = 16;
// Name of the dynamic property that holds a widget's help context number; FocusHelp reads it while
// walking up from the focused widget.
const char* const HelpContextProperty = "HelpContext";

// Shown on both the printer and the paper page until a printer and a paper are chosen.
const QString NotReadyMessage = QStringLiteral("You must first select a printer, a paper source and a size");

// Every error the wizard reports goes through one error box with the wizard's title.
void ShowMessage(QWidget* parent, const QString& text)
{
    ShowErrorBox(parent, QStringLiteral("Print To-Do list"), text);
}

// The hour-glass while the wizard works; the modal loops run with the normal cursor.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { Restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Restore pops the override cursor at most once. A message box or the preview loop can be
    // preceded by Restore and the destructor still runs afterwards; without the m_active flag that
    // would pop an override cursor set by someone else.
    void Restore()
    {
        if (std::exchange(m_active, false))
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_active = true;
};

// Paper and source names come from printer drivers: blanks and control
// characters around them carry no meaning.
QString TrimName(const QString& name)
{
    qsizetype first = 0;
    qsizetype last = name.size();
    // Any character at or below 0x20 counts as blank, so spaces, tabs and line breaks go: " Tray
    // 1\t" becomes "Tray 1". A name made only of such characters becomes empty.
    while (first < last && name.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && name.at(last - 1).unicode() <= 0x20)
        --last;
    return name.mid(first, last - first);
}

// Gives 0 when no row is current; otherwise the code stored with the current entry.
int CurrentCode(const QListWidget& list)
{
    return list.currentRow() < 0 ? 0 : GVcl::ListItemCode(list, list.currentRow()).toInt();
}

// The row must exist; it reads the code stored in the item's data.
int CodeAt(const QListWidget& list, int row)
{
    return GVcl::ListItemCode(list, row).toInt();
}

bool ListHoldsCode(const QListWidget& list, int code)
{
    for (int row = 0; row < list.count(); ++row)
        if (CodeAt(list, row) == code)
            return true;
    return false;
}

// After an entry left a list: the entry now at its place, or the one
// before it when it was the last.
void SelectNear(QListWidget& list, int row)
{
    // Example: removing row 3 of four entries leaves three, so row 3 is out of range and row 2
    // becomes current. An emptied list gets -1, which clears the current row.
    list.setCurrentRow(row < list.count() ? row : row - 1);
}

// Millimetres are never negative: a negative gap or margin would pull the
// columns over each other or off the paper. Margins and the gap take up to
// 999 mm, the title's largest width up to 9999 mm (its default is 1000).
constexpr int MarginDigits = 3;
constexpr int TitleWidthDigits = 4;

// The validator admits only digits, so no minus sign can be typed, and the max length caps the
// digit count. An empty text still passes; ReadNumber refuses it later.
QLineEdit* MakeNumberField(QWidget* parent, const char* name, int digits)
{
    auto* const field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setMaxLength(digits);
    field->setFixedWidth(64);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// A stored value outside the field's range shows as the nearest value it takes.
void ShowNumber(QLineEdit* field, std::int32_t value)
{
    // The largest value is as many nines as the field has digits: 999 for margins, 9999 for the
    // title width. Example: a stored -5 shows as 0 and a stored 12000 in a four-digit field shows
    // as 9999.
    int largest = 0;
    for (int digit = 0; digit < field->maxLength(); ++digit)
        largest = largest * 10 + 9;
    field->setText(QString::number(std::clamp(value, 0, largest)));
}

std::int32_t ReadNumber(QLineEdit* field)
{
    bool ok = false;
    // An empty or blank field fails toInt, so the error carries the text as typed and the field,
    // which ShowNumberError needs to bring the user back to it.
    const int value = field->text().trimmed().toInt(&ok);
    if (!ok)
        throw EPrintWizardNumberError(QStringLiteral("'%1' is not a valid integer value").arg(field->text()), field);
    return value;
}

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* MakeLabel(const QString& caption, const char* name, QWidget* parent)
{
    return Named(new QLabel(caption, parent), name);
}

QPushButton* MakeButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* const button = Named(new QPushButton(caption, parent), name);
    return button;
}

// Red, word-wrapped and empty until UpdateStatus gives it text.
QLabel* MakeMessageLabel(const char* name, QWidget* parent)
{
    auto* const label = MakeLabel(QString(), name, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

// A sample panel: a sunken box whose font or background shows a setting.
QLabel* MakeSamplePanel(const char* name, QWidget* parent)
{
    auto* const panel = MakeLabel(QString(), name, parent);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumHeight(48);
    // Without an auto-filled background the Window colour that SetPanelColor sets would not be
    // painted.
    panel->setAutoFillBackground(true);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return panel;
}

// A sheet of paper with a letter on it, upright or on its side.
QPixmap OrientationPicture(bool landscape)
{
    // The sheet swaps its sides for landscape. Centring in 48 px gives an offset of (48 - 32) / 2
    // = 8 for the short side. The extra 0.5 puts the 1 px outline on pixel centres, so its edges
    // stay sharp under antialiasing.
    const QSize sheet = landscape ? QSize(44, 32) : QSize(32, 44);
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page(QPointF((48 - sheet.width()) / 2.0 + 0.5, (48 - sheet.height()) / 2.0 + 0.5), sheet);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x40, 0x90));
    painter.drawText(page, Qt::AlignCenter, QStringLiteral("A"));
    return pixmap;
}

void SetPanelColor(QLabel& panel, TColor color)
{
    QPalette palette = panel.palette();
    const QColor background = BgrToQColor(color);
    palette.setColor(QPalette::Window, background);
    // The caption stays readable on dark colours too.
    palette.setColor(QPalette::WindowText, background.lightness() < 128 ? Qt::white : Qt::black);
    panel.setPalette(palette);
}

void SetHelpContext(QWidget* widget, int context)
{
    // A widget without this property reads as 0, which FocusHelp treats as having no help of its
    // own.
    widget->setProperty(HelpContextProperty, context);
}

QIcon TreeImageIcon(int index)
{
    // Without the common module the buttons get no icon but still work.
    const TCommonModule* const module = TCommonModule::Instance();
    return module ? module->VTreeImages.Icon(index) : QIcon();
}

} // namespace

// Keeps the field so the handler can switch to its page and focus it.
EPrintWizardNumberError::EPrintWizardNumberError(const QString& text, QLineEdit* field)
    : std::runtime_error(text.toStdString()), m_field(field)
{
}

// FOptions is initialised from the caller's options and edited in place by the pickers and by
// GetOptions; the caller's object changes only through ExecutePrintWizardDialog.
TPrintWizardDialog::TPrintWizardDialog(const TTdAppOptions& Options, const TTodoAppHandler& AppHandler,
                                       const IReportRowSource& Tree, const IPrinterCatalogue& Printers)
    : QDialog(nullptr), FAppHandler(AppHandler), FOptions(Options), FTree(Tree), FPrinters(Printers)
{
    FollowDesktopReturnKey(*this);
    setWindowTitle(QStringLiteral("Print To-Do list"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The wizard's own context is the last fallback of FocusHelp and of CmdHelpClick.
    SetHelpContext(this, HelpContext);

    PageControl = Named(new QTabWidget(this), "PageControl");
    BuildPrinterPage();
    BuildPaperPage();
    BuildLayoutPage();
    BuildFontsPage();
    BuildColorsPage();
    BuildColumnsPage();
    // Pages are listed in the order they were added as tabs, so PageHelpContexts[i] goes to tab i,
    // the same index CmdHelpClick looks up.
    QWidget* const pages[] = {tsPrinter, tsPaper, tsLayout, tsFonts, tsColors, tsColumns};
    for (std::size_t page = 0; page < PageHelpContexts.size(); ++page)
        SetHelpContext(pages[page], PageHelpContexts[page]);

    auto* const form = new QVBoxLayout(this);
    form->setContentsMargins(5, 5, 5, 0);
    form->setSpacing(0);
    form->addWidget(PageControl, 1);
    // BuildButtons appends its strip to layout(), so this vertical layout must already be
    // installed.
    BuildButtons();

    // F1 asks for help on the focused control; the Help button asks for help on the current page.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TPrintWizardDialog::FocusHelp);
}

void TPrintWizardDialog::BuildPrinterPage()
{
    tsPrinter = Named(new QWidget, "tsPrinter");
    PageControl->addTab(tsPrinter, QStringLiteral("Printer"));
    lbPrinters = Named(new QListWidget(tsPrinter), "lbPrinters");
    lbPrinters->setUniformItemSizes(true);
    auto* const caption = MakeLabel(QStringLiteral("Printers:"), "lblPrinters", tsPrinter);
    caption->setBuddy(lbPrinters);
    lblMessage1 = MakeMessageLabel("lblMessage1", tsPrinter);
    // Picking another printer refills the paper sources and sizes, unless FUpdating is set.
    connect(lbPrinters, &QListWidget::currentRowChanged, this, &TPrintWizardDialog::lbPrintersClick);

    auto* const layout = new QVBoxLayout(tsPrinter);
    layout->addWidget(caption);
    layout->addWidget(lbPrinters, 1);
    layout->addWidget(lblMessage1);
}

void TPrintWizardDialog::BuildPaperPage()
{
    tsPaper = Named(new QWidget, "tsPaper");
    PageControl->addTab(tsPaper, QStringLiteral("Paper"));

    auto* const gbPaperSource = Named(new QGroupBox(QStringLiteral("Paper source"), tsPaper), "gbPaperSource");
    lbPaperSources = Named(new QListWidget(gbPaperSource), "lbPaperSources");
    // Help contexts on single controls are what FocusHelp finds before it reaches the page's
    // context.
    SetHelpContext(lbPaperSources, 195);
    (new QVBoxLayout(gbPaperSource))->addWidget(lbPaperSources);

    auto* const gbSize = Named(new QGroupBox(QStringLiteral("Size"), tsPaper), "gbSize");
    cmbPaperSizes = Named(new QComboBox(gbSize), "cmbPaperSizes");
    // The combo's width comes from 12 characters instead of the longest paper name, which can be
    // very long.
    cmbPaperSizes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbPaperSizes->setMinimumContentsLength(12);
    SetHelpContext(cmbPaperSizes, 130);
    (new QVBoxLayout(gbSize))->addWidget(cmbPaperSizes);

    auto* const gbOrientation = Named(new QGroupBox(QStringLiteral("Orientation"), tsPaper), "gbOrientation");
    rbPortrait = Named(new QRadioButton(QStringLiteral("Portrait"), gbOrientation), "rbPortrait");
    rbLandscape = Named(new QRadioButton(QStringLiteral("Landscape"), gbOrientation), "rbLandscape");
    SetHelpContext(rbPortrait, 111);
    SetHelpContext(rbLandscape, 120);
    imgPortrait = MakeLabel(QString(), "imgPortrait", gbOrientation);
    imgPortrait->setPixmap(OrientationPicture(false));
    imgLandScape = MakeLabel(QString(), "imgLandScape", gbOrientation);
    imgLandScape->setPixmap(OrientationPicture(true));
    auto* const orientation = new QGridLayout(gbOrientation);
    orientation->addWidget(rbPortrait, 0, 0);
    orientation->addWidget(rbLandscape, 1, 0);
    // Both pictures share one place; only the chosen one shows.
    orientation->addWidget(imgPortrait, 0, 1, 2, 1, Qt::AlignCenter);
    orientation->addWidget(imgLandScape, 0, 1, 2, 1, Qt::AlignCenter);
    orientation->setColumnStretch(0, 1);

    lblMessage2 = MakeMessageLabel("lblMessage2", tsPaper);

    // Choosing a source or a size can make the wizard ready, so the status is worked out again.
    connect(lbPaperSources, &QListWidget::currentRowChanged, this, &TPrintWizardDialog::UpdateStatus);
    connect(cmbPaperSizes, &QComboBox::currentIndexChanged, this, &TPrintWizardDialog::UpdateStatus);
    // clicked fires only on user action, not on setChecked, so FormShow calls the picture handlers
    // itself.
    connect(rbPortrait, &QRadioButton::clicked, this, &TPrintWizardDialog::rbPortraitClick);
    connect(rbLandscape, &QRadioButton::clicked, this, &TPrintWizardDialog::rbLandscapeClick);

    auto* const layout = new QGridLayout(tsPaper);
    // Sources take the left column across two rows; size and orientation stack on the right; the
    // message spans the bottom row.
    layout->addWidget(gbPaperSource, 0, 0, 2, 1);
    layout->addWidget(gbSize, 0, 1);
    layout->addWidget(gbOrientation, 1, 1);
    layout->addWidget(lblMessage2, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
}

void TPrintWizardDialog::BuildLayoutPage()
{
    tsLayout = Named(new QWidget, "tsLayout");
    PageControl->addTab(tsLayout, QStringLiteral("Layout"));

    auto* const gbMargins = Named(new QGroupBox(QStringLiteral("Page margins"), tsLayout), "gbMargins");
    chkUseMargins = Named(new QCheckBox(QStringLiteral("Use margins"), gbMargins), "chkUseMargins");
    SetHelpContext(chkUseMargins, 54);
    txtLeft = MakeNumberField(gbMargins, "txtLeft", MarginDigits);
    txtRight = MakeNumberField(gbMargins, "txtRight", MarginDigits);
    txtTop = MakeNumberField(gbMargins, "txtTop", MarginDigits);
    txtBottom = MakeNumberField(gbMargins, "txtBottom", MarginDigits);
    // The labels follow the order left, right, top, bottom, the same as marginFields, so index i
    // pairs a label with its field.
    lblMargins = {MakeLabel(QStringLiteral("Left, mm:"), "lblLeft", gbMargins),
                  MakeLabel(QStringLiteral("Right, mm:"), "lblRight", gbMargins),
                  MakeLabel(QStringLiteral("Top, mm:"), "lblTop", gbMargins),
                  MakeLabel(QStringLiteral("Bottom, mm:"), "lblBottom", gbMargins)};
    QLineEdit* const marginFields[] = {txtLeft, txtRight, txtTop, txtBottom};
    auto* const margins = new QGridLayout(gbMargins);
    margins->addWidget(chkUseMargins, 0, 0, 1, 5);
    // Row 1 + i / 2 and column (i % 2) * 3 place Left and Right on row 1 and Top and Bottom on row
    // 2, each label followed by its field. Column 2 is an empty gap.
    for (int i = 0; i < 4; ++i) {
        lblMargins[static_cast<std::size_t>(i)]->setBuddy(marginFields[i]);
        margins->addWidget(lblMargins[static_cast<std::size_t>(i)], 1 + i / 2, (i % 2) * 3);
        margins->addWidget(marginFields[i], 1 + i / 2, (i % 2) * 3 + 1);
    }
    margins->setColumnMinimumWidth(2, 24);
    margins->setColumnStretch(5, 1);

    lblExtraGap = MakeLabel(QStringLiteral("Extra gap, mm:"), "lblExtraGap", tsLayout);
    txtExtraGap = MakeNumberField(tsLayout, "txtExtraGap", MarginDigits);
    lblExtraGap->setBuddy(txtExtraGap);
    lblMaxWidthTitle = MakeLabel(QStringLiteral("Title max width, mm:"), "lblMaxWidthTitle", tsLayout);
    txtMaxWidthTitle = MakeNumberField(tsLayout, "txtMaxWidthTitle", TitleWidthDigits);
    lblMaxWidthTitle->setBuddy(txtMaxWidthTitle);

    // The margin fields are enabled only while the box is checked and the wizard is ready.
    connect(chkUseMargins, &QCheckBox::toggled, this, &TPrintWizardDialog::UpdateStatus);

    auto* const others = new QGridLayout;
    others->addWidget(lblExtraGap, 0, 0);
    others->addWidget(txtExtraGap, 0, 1);
    others->addWidget(lblMaxWidthTitle, 1, 0);
    others->addWidget(txtMaxWidthTitle, 1, 1);
    others->setColumnStretch(2, 1);
    auto* const layout = new QVBoxLayout(tsLayout);
    layout->addWidget(gbMargins);
    layout->addSpacing(8);
    layout->addLayout(others);
    layout->addStretch(1);
}

void TPrintWizardDialog::BuildFontsPage()
{
    tsFonts = Named(new QWidget, "tsFonts");
    PageControl->addTab(tsFonts, QStringLiteral("Fonts"));
    pnlHeaderFont = MakeSamplePanel("pnlHeaderFont", tsFonts);
    pnlNormalFont = MakeSamplePanel("pnlNormalFont", tsFonts);
    pnlNotesFont = MakeSamplePanel("pnlNotesFont", tsFonts);
    CmdHeaderFont = MakeButton(QStringLiteral("Page Header Font..."), "CmdHeaderFont", tsFonts);
    CmdNormalFont = MakeButton(QStringLiteral("Normal Font..."), "CmdNormalFont", tsFonts);
    CmdNotesFont = MakeButton(QStringLiteral("Notes Font..."), "CmdNotesFont", tsFonts);
    connect(CmdHeaderFont, &QPushButton::clicked, this, &TPrintWizardDialog::CmdHeaderFontClick);
    connect(CmdNormalFont, &QPushButton::clicked, this, &TPrintWizardDialog::CmdNormalFontClick);
    connect(CmdNotesFont, &QPushButton::clicked, this, &TPrintWizardDialog::CmdNotesFontClick);

    auto* const layout = new QGridLayout(tsFonts);
    // Each sample panel sits beside the button that changes its font; the stretch row below keeps
    // the rows at the top.
    const std::pair<QLabel*, QPushButton*> rows[] = {
        {pnlHeaderFont, CmdHeaderFont}, {pnlNormalFont, CmdNormalFont}, {pnlNotesFont, CmdNotesFont}};
    int row = 0;
    for (const auto& [panel, button] : rows) {
        layout->addWidget(panel, row, 0);
        layout->addWidget(button, row, 1, Qt::AlignVCenter);
        ++row;
    }
    layout->setRowStretch(row, 1);
    layout->setVerticalSpacing(12);
}

void TPrintWizardDialog::BuildColorsPage()
{
    tsColors = Named(new QWidget, "tsColors");
    PageControl->addTab(tsColors, QStringLiteral("Colors"));
    pnlBackColorOdd = MakeSamplePanel("pnlBackColorOdd", tsColors);
    pnlBackColorOdd->setText(QStringLiteral("Odd-numbered rows"));
    pnlBackColorEven = MakeSamplePanel("pnlBackColorEven", tsColors);
    pnlBackColorEven->setText(QStringLiteral("Even-numbered rows"));
    CmdSelOddColor = MakeButton(QStringLiteral("Color..."), "CmdSelOddColor", tsColors);
    CmdSelEvenColor = MakeButton(QStringLiteral("Color..."), "CmdSelEvenColor", tsColors);
    connect(CmdSelOddColor, &QPushButton::clicked, this, &TPrintWizardDialog::CmdSelOddColorClick);
    connect(CmdSelEvenColor, &QPushButton::clicked, this, &TPrintWizardDialog::CmdSelEvenColorClick);

    auto* const layout = new QGridLayout(tsColors);
    layout->addWidget(pnlBackColorOdd, 0, 0);
    layout->addWidget(CmdSelOddColor, 0, 1, Qt::AlignVCenter);
    layout->addWidget(pnlBackColorEven, 1, 0);
    layout->addWidget(CmdSelEvenColor, 1, 1, Qt::AlignVCenter);
    layout->setRowStretch(2, 1);
    layout->setVerticalSpacing(12);
}

void TPrintWizardDialog::BuildColumnsPage()
{
    tsColumns = Named(new QWidget, "tsColumns");
    PageControl->addTab(tsColumns, QStringLiteral("Columns"));
    lbVisibleColumns = Named(new QListWidget(tsColumns), "lbVisibleColumns");
    lbSelectedColumns = Named(new QListWidget(tsColumns), "lbSelectedColumns");
    lblVisibleColumns = MakeLabel(QStringLiteral("Available columns:"), "lblVisibleColumns", tsColumns);
    lblVisibleColumns->setBuddy(lbVisibleColumns);
    lblSelectedColumns = MakeLabel(QStringLiteral("Selected columns:"), "lblSelectedColumns", tsColumns);
    lblSelectedColumns->setBuddy(lbSelectedColumns);

    // The column buttons show the style's standard arrows and explain themselves by tool tip.
    const auto glyphButton = [this](const char* name, QStyle::StandardPixmap glyph, const char* hint) {
        auto* const button = MakeButton(QString(), name, tsColumns);
        button->setIcon(style()->standardIcon(glyph));
        button->setToolTip(QLatin1String(hint));
        button->setFixedSize(32, 26);
        return button;
    };
    CmdSelect = glyphButton("CmdSelect", QStyle::SP_ArrowRight, "Add the column");
    CmdDeSelect = glyphButton("CmdDeSelect", QStyle::SP_ArrowLeft, "Remove the column");
    CmdMoveUp = glyphButton("CmdMoveUp", QStyle::SP_ArrowUp, "Move up");
    CmdMoveDown = glyphButton("CmdMoveDown", QStyle::SP_ArrowDown, "Move down");

    connect(lbVisibleColumns, &QListWidget::currentRowChanged, this, &TPrintWizardDialog::UpdateStatus);
    connect(lbSelectedColumns, &QListWidget::currentRowChanged, this, &TPrintWizardDialog::UpdateStatus);
    // A double-click moves an entry to the other list, just as the arrow buttons do.
    connect(lbVisibleColumns, &QListWidget::itemDoubleClicked, this, &TPrintWizardDialog::CmdSelectClick);
    connect(lbSelectedColumns, &QListWidget::itemDoubleClicked, this, &TPrintWizardDialog::CmdDeSelectClick);
    connect(CmdSelect, &QPushButton::clicked, this, &TPrintWizardDialog::CmdSelectClick);
    connect(CmdDeSelect, &QPushButton::clicked, this, &TPrintWizardDialog::CmdDeSelectClick);
    connect(CmdMoveUp, &QPushButton::clicked, this, &TPrintWizardDialog::CmdUpClick);
    connect(CmdMoveDown, &QPushButton::clicked, this, &TPrintWizardDialog::CmdDownClick);

    auto* const middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(CmdSelect);
    middle->addWidget(CmdDeSelect);
    middle->addStretch(1);
    auto* const moves = new QHBoxLayout;
    moves->addWidget(CmdMoveUp);
    moves->addWidget(CmdMoveDown);
    moves->addStretch(1);

    auto* const layout = new QGridLayout(tsColumns);
    layout->addWidget(lblVisibleColumns, 0, 0);
    // The available list spans two rows so it lines up with the selected list plus the row of move
    // buttons.
    layout->addWidget(lbVisibleColumns, 1, 0, 2, 1);
    layout->addLayout(middle, 1, 1);
    layout->addWidget(lblSelectedColumns, 0, 2);
    layout->addWidget(lbSelectedColumns, 1, 2);
    layout->addLayout(moves, 2, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
}

void TPrintWizardDialog::BuildButtons()
{
    auto* const strip = Named(new QWidget(this), "pnlButtons");
    strip->setFixedHeight(ButtonStripHeight);
    CmdClose = MakeButton(QStringLiteral("Close"), "CmdClose", strip);
    CmdPreview = MakeButton(QStringLiteral("Preview"), "CmdPreview", strip);
    CmdCancel = MakeButton(QStringLiteral("Cancel"), "CmdCancel", strip);
    CmdHelp = MakeButton(QStringLiteral("&Help"), "CmdHelp", strip);
    // Close is the default button, so Return takes the Close path with its number check.
    CmdClose->setDefault(true);
    connect(CmdClose, &QPushButton::clicked, this, &TPrintWizardDialog::CmdCloseClick);
    connect(CmdPreview, &QPushButton::clicked, this, &TPrintWizardDialog::CmdPreviewClick);
    // Cancel rejects, and ExecutePrintWizardDialog then leaves the caller's options untouched.
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, &TPrintWizardDialog::CmdHelpClick);

    auto* const buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    for (QPushButton* const button : {CmdClose, CmdPreview, CmdCancel, CmdHelp})
        buttons->addWidget(button);
    // layout() here is the vertical form layout from the constructor, so the strip lands below the
    // tabs.
    layout()->addWidget(strip);
}

void TPrintWizardDialog::showEvent(QShowEvent* event)
{
    // FShown makes the sizing and filling happen on the first show only; FormShow sets it.
    if (!FShown) {
        // The window keeps the designed size unless the desktop's fonts need more room.
        setFixedSize(minimumSizeHint().expandedTo(QSize(ClientWidth, ClientHeight)));
        FormShow();
    }
    QDialog::showEvent(event);
}

// The whole fill runs with FUpdating set and FShown still false, so the many selection signals it
// raises neither refill the paper lists nor run UpdateStatus. Once FShown is set, a single
// UpdateStatus at the end sets every control at once.
void TPrintWizardDialog::FormShow()
{
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        for (QPushButton* const button : {CmdHeaderFont, CmdNormalFont, CmdNotesFont})
            button->setIcon(TreeImageIcon(TreeImage::FontButton));
        for (QPushButton* const button : {CmdSelOddColor, CmdSelEvenColor})
            button->setIcon(TreeImageIcon(TreeImage::ColorButton));

        // Every column kind goes into the available list with code = position + 1, and
        // RemoveUnusedColumns then drops the kinds PrintColumnInUse rejects for these options.
        for (int code = 1; code <= PrintColumnKindCount; ++code)
            GVcl::ListAddItem(*lbVisibleColumns, PrintColumnCaptions[static_cast<std::size_t>(code - 1)], code);
        RemoveUnusedColumns();
        // The stored order stands, whatever it says about Notes; columns of
        // switched-off fields are dropped.
        for (const std::uint8_t code : FOptions.PrintColumn) {
            // A 0 marks an empty slot; GetOptions zero-fills the array before storing.
            if (code == 0)
                continue;
            // Each stored code is moved over through CmdSelectClick in stored order. A code
            // already moved, or removed as unused, is no longer found and is skipped, so a
            // duplicate is added only once. The Notes-last move there is skipped because FShown is
            // still false.
            for (int row = 0; row < lbVisibleColumns->count(); ++row) {
                if (CodeAt(*lbVisibleColumns, row) == code) {
                    lbVisibleColumns->setCurrentRow(row);
                    CmdSelectClick();
                    break;
                }
            }
        }

        for (const QString& name : FPrinters.PrinterNames()) {
            QListWidgetItem* const item = GVcl::ListAddItem(*lbPrinters, name, name);
            // Each printer row is at least PrinterRowHeight high, or the font height + 2 when that
            // is larger.
            item->setSizeHint(QSize(0, std::max(PrinterRowHeight, lbPrinters->fontMetrics().height() + 2)));
        }
        // The stored printer is chosen only on an exact name match. An empty or unknown name
        // leaves no printer chosen, and the wizard stays not ready until the user picks one.
        const auto stored = lbPrinters->findItems(FOptions.PrinterName, Qt::MatchExactly);
        lbPrinters->setCurrentRow(FOptions.PrinterName.isEmpty() || stored.isEmpty() ? -1
                                                                                     : lbPrinters->row(stored.first()));

        // Only 0 and 1 check a button. Any other value leaves both unchecked; the landscape
        // picture then shows, and GetOptions stores 1.
        rbPortrait->setChecked(FOptions.Orientation == 0);
        rbLandscape->setChecked(FOptions.Orientation == 1);
        chkUseMargins->setChecked(FOptions.UseMargins);
        ShowNumber(txtLeft, FOptions.MarginLeft);
        ShowNumber(txtTop, FOptions.MarginTop);
        ShowNumber(txtRight, FOptions.MarginRight);
        ShowNumber(txtBottom, FOptions.MarginBottom);
        if (!rbPortrait->isChecked())
            rbLandscapeClick();
        else
            rbPortraitClick();
        ShowNumber(txtExtraGap, FOptions.ExtraGap);
        ShowNumber(txtMaxWidthTitle, FOptions.MaxWidthTitle);

        PageControl->setCurrentIndex(0);
        SetPanelColor(*pnlBackColorEven, FOptions.BackColorEven);
        SetPanelColor(*pnlBackColorOdd, FOptions.BackColorOdd);
        UpdateFontPanels();
        // Runs after the printer row is set, because it reads the current printer.
        FillPaperLists();
    }
    FShown = true;
    UpdateStatus();
}

void TPrintWizardDialog::RemoveUnusedColumns()
{
    // Walks backwards so that taking an item out does not shift rows still to be checked; takeItem
    // hands the item over, hence the delete.
    for (int row = lbVisibleColumns->count() - 1; row >= 0; --row)
        if (!PrintColumnInUse(FOptions, CodeAt(*lbVisibleColumns, row)))
            delete lbVisibleColumns->takeItem(row);
}

void TPrintWizardDialog::FillPaperLists()
{
    // Restores the previous value on return, so a call made while FUpdating is already set leaves
    // it set.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    // With no printer chosen, the lists show what the default printer offers.
    const QString printer = lbPrinters->currentRow() < 0 ? FPrinters.DefaultPrinterName()
                                                         : lbPrinters->currentItem()->text();

    lbPaperSources->clear();
    FPaperSources.clear();
    // Sources whose names are blank after trimming are skipped. FPaperSources keeps each trimmed
    // name with its code for PageSetup to look up.
    for (const TPaperSource& source : FPrinters.PaperSources(printer)) {
        const QString name = TrimName(source.Name);
        if (name.isEmpty())
            continue;
        FPaperSources.push_back({name, source.Code});
        lbPaperSources->addItem(name);
    }
    const auto bin = lbPaperSources->findItems(FOptions.BinName, Qt::MatchExactly);
    lbPaperSources->setCurrentRow(bin.isEmpty() ? -1 : lbPaperSources->row(bin.first()));

    cmbPaperSizes->clear();
    // Every size is added, none skipped, so combo index i matches FPaperSizes[i]; PageSetup relies
    // on this. The stored paper and source names are matched exactly against the trimmed names.
    FPaperSizes = FPrinters.PaperSizes(printer);
    for (const QPageSize& size : FPaperSizes)
        cmbPaperSizes->addItem(TrimName(size.name()));
    // A stored empty name chose nothing, whatever the printer calls its papers.
    cmbPaperSizes->setCurrentIndex(
        FOptions.PaperName.isEmpty() ? -1 : cmbPaperSizes->findText(FOptions.PaperName, Qt::MatchExactly));
}

void TPrintWizardDialog::lbPrintersClick()
{
    // Ignored while the lists are filled by code; FormShow calls FillPaperLists itself.
    if (FUpdating)
        return;
    FillPaperLists();
    UpdateStatus();
}

// Ready means a printer row is chosen and a paper size is chosen, and also a source unless the
// printer lists none. Example: a printer with no named sources is ready as soon as a size is
// chosen.
void TPrintWizardDialog::UpdateStatus()
{
    if (!FShown || FUpdating)
        return;
    // Flags the update as running, so signals raised while controls change cannot re-enter it.
    const QScopedValueRollback<bool> updating(FUpdating, true);

    const bool printerChosen = GVcl::ListHasSelection(*lbPrinters);
    const bool paperChosen = GVcl::ListHasItemIndex(*cmbPaperSizes) &&
                             (!GVcl::ListHasItems(*lbPaperSources) || GVcl::ListHasSelection(*lbPaperSources));
    const bool ready = printerChosen && paperChosen;

    // Margins can only be typed while the rest of the page can be used too.
    const bool margins = ready && chkUseMargins->isChecked();
    for (QLabel* const label : lblMargins)
        label->setEnabled(margins);
    for (QLineEdit* const field : {txtLeft, txtRight, txtTop, txtBottom})
        field->setEnabled(margins);

    // The paper controls need only a printer; everything on the later pages needs full readiness.
    for (QWidget* const control : std::initializer_list<QWidget*>{lbPaperSources, cmbPaperSizes, rbPortrait,
                                                                  rbLandscape})
        control->setEnabled(printerChosen);
    for (QWidget* const control : std::initializer_list<QWidget*>{
             chkUseMargins, lblExtraGap, txtExtraGap, lblMaxWidthTitle, txtMaxWidthTitle, CmdHeaderFont,
             CmdNormalFont, CmdNotesFont, CmdSelOddColor, CmdSelEvenColor, lblVisibleColumns, lblSelectedColumns,
             lbVisibleColumns, lbSelectedColumns})
        control->setEnabled(ready);

    const QListWidget& selected = *lbSelectedColumns;
    CmdSelect->setEnabled(ready && GVcl::ListHasSelection(*lbVisibleColumns));
    CmdDeSelect->setEnabled(ready && GVcl::ListHasSelection(selected));
    // Notes never moves up, so nothing can be moved below it.
    CmdMoveUp->setEnabled(ready && GVcl::ListCanMoveUp(selected) && CurrentCode(selected) != pcNotes);
    // Move down is refused for the entry just above a trailing Notes. Example: for [Title, Date,
    // Notes] with Date current, row 1 equals count - 2, so Date cannot pass Notes.
    const bool notesLast = selected.count() > 0 && CodeAt(selected, selected.count() - 1) == pcNotes;
    CmdMoveDown->setEnabled(ready && GVcl::ListCanMoveDown(selected) &&
                            !(notesLast && selected.currentRow() == selected.count() - 2));
    // Preview needs at least one selected column.
    CmdPreview->setEnabled(ready && selected.count() > 0);

    // Both pages carry the same text, so the reason shows on whichever page is open.
    const QString message = ready ? QString() : NotReadyMessage;
    lblMessage1->setText(message);
    lblMessage2->setText(message);
}

// The orientation itself is read from the buttons in GetOptions; these handlers only swap the
// pictures.
void TPrintWizardDialog::rbPortraitClick()
{
    imgPortrait->show();
    imgLandScape->hide();
}

void TPrintWizardDialog::rbLandscapeClick()
{
    imgPortrait->hide();
    imgLandScape->show();
}

void TPrintWizardDialog::CmdSelectClick()
{
    if (!GVcl::ListHasSelection(*lbVisibleColumns))
        return;
    // Row and code are taken before the move, which changes the current item.
    const int position = lbVisibleColumns->currentRow();
    const int code = CurrentCode(*lbVisibleColumns);
    {
        // The selection changes of the move would each run UpdateStatus; they are muted here, and
        // one call follows.
        const QScopedValueRollback<bool> updating(FUpdating, true);
        GVcl::ListMoveSelected(*lbVisibleColumns, *lbSelectedColumns);
        SelectNear(*lbVisibleColumns, position);
        // The moved column is selected as the last entry. When Notes is already selected and this
        // is another column, one move up puts it just before Notes. Adding Notes itself leaves it
        // last.
        GVcl::ListSelectLast(*lbSelectedColumns);
        // Once the dialog is up, Notes stays the last column.
        if (FShown && code != pcNotes && ListHoldsCode(*lbSelectedColumns, pcNotes))
            GVcl::ListMoveUp(*lbSelectedColumns);
    }
    UpdateStatus();
}

void TPrintWizardDialog::CmdDeSelectClick()
{
    if (!GVcl::ListHasSelection(*lbSelectedColumns))
        return;
    const int position = lbSelectedColumns->currentRow();
    {
        const QScopedValueRollback<bool> updating(FUpdating, true);
        // Removing has no ordering rule; the column returns to the available list and is selected
        // there.
        GVcl::ListMoveSelected(*lbSelectedColumns, *lbVisibleColumns);
        SelectNear(*lbSelectedColumns, position);
        GVcl::ListSelectLast(*lbVisibleColumns);
    }
    UpdateStatus();
}

void TPrintWizardDialog::CmdUpClick()
{
    // The Notes rules live in the enabling done by UpdateStatus; the moves themselves do not check
    // them.
    GVcl::ListMoveUp(*lbSelectedColumns);
    UpdateStatus();
}

void TPrintWizardDialog::CmdDownClick()
{
    GVcl::ListMoveDown(*lbSelectedColumns);
    UpdateStatus();
}

void TPrintWizardDialog::UpdateFontPanels()
{
    // Each sample panel shows its font and a caption such as "Arial, 10 pt".
    const std::pair<QLabel*, const TTdFontSettings*> panels[] = {{pnlHeaderFont, &FOptions.PrintHeaderFont},
                                                                 {pnlNormalFont, &FOptions.PrintNormalFont},
                                                                 {pnlNotesFont, &FOptions.PrintNotesFont}};
    for (const auto& [panel, font] : panels) {
        GFont::SetFontProps(*panel, *font);
        panel->setText(font->Name + QStringLiteral(", ") + QString::number(font->Size) + QStringLiteral(" pt"));
    }
}

void TPrintWizardDialog::CmdHeaderFontClick()
{
    // The picker edits the option in place; the panels are redrawn only when it reports a choice.
    if (GFont::PickFont(FOptions.PrintHeaderFont))
        UpdateFontPanels();
}

void TPrintWizardDialog::CmdNormalFontClick()
{
    if (GFont::PickFont(FOptions.PrintNormalFont))
        UpdateFontPanels();
}

void TPrintWizardDialog::CmdNotesFontClick()
{
    if (GFont::PickFont(FOptions.PrintNotesFont))
        UpdateFontPanels();
}

void TPrintWizardDialog::CmdSelOddColorClick()
{
    // The colour is written into FOptions by the dialog; the panel is repainted only when it
    // reports a choice.
    if (GVcl::ExecuteColorDialog(FOptions.BackColorOdd))
        SetPanelColor(*pnlBackColorOdd, FOptions.BackColorOdd);
}

void TPrintWizardDialog::CmdSelEvenColorClick()
{
    if (GVcl::ExecuteColorDialog(FOptions.BackColorEven))
        SetPanelColor(*pnlBackColorEven, FOptions.BackColorEven);
}

void TPrintWizardDialog::CmdHelpClick()
{
    // The index is -1 only when there are no tabs; the wizard's help is then shown.
    const int page = PageControl->currentIndex();
    ShowHelpContext(page >= 0 ? PageHelpContexts[static_cast<std::size_t>(page)] : HelpContext);
}

// F1 asks for the help of the control in focus, else of its page, else of the wizard.
void TPrintWizardDialog::FocusHelp()
{
    // The first positive context met while walking up wins. Example: focus in txtLeft, which has
    // none, passes gbMargins and reaches tsLayout, giving the Layout page's help.
    for (const QWidget* widget = focusWidget(); widget; widget = widget->parentWidget()) {
        const int context = widget->property(HelpContextProperty).toInt();
        if (context > 0) {
            ShowHelpContext(context);
            return;
        }
    }
    ShowHelpContext(HelpContext);
}

TTdAppOptions TPrintWizardDialog::GetOptions()
{
    // Slots are cleared first, so columns removed from the list leave zeros. Entries beyond
    // PrintColumnCount are not stored.
    FOptions.PrintColumn.fill(0);
    for (int row = 0; row < lbSelectedColumns->count() && row < PrintColumnCount; ++row)
        FOptions.PrintColumn[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(CodeAt(*lbSelectedColumns, row));
    FOptions.PrinterName = GVcl::ListHasSelection(*lbPrinters) ? lbPrinters->currentItem()->text() : QString();
    // Anything but a checked Portrait is stored as landscape.
    FOptions.Orientation = rbPortrait->isChecked() ? 0 : 1;
    FOptions.PaperName = cmbPaperSizes->currentIndex() >= 0 ? cmbPaperSizes->currentText() : QString();
    FOptions.BinName = lbPaperSources->currentRow() >= 0 ? lbPaperSources->currentItem()->text() : QString();
    FOptions.UseMargins = chkUseMargins->isChecked();
    // The first field that fails throws at once. The choices read before it are already written
    // into FOptions; the fields after it are not read.
    FOptions.MarginLeft = ReadNumber(txtLeft);
    FOptions.MarginTop = ReadNumber(txtTop);
    FOptions.MarginRight = ReadNumber(txtRight);
    FOptions.MarginBottom = ReadNumber(txtBottom);
    FOptions.ExtraGap = ReadNumber(txtExtraGap);
    FOptions.MaxWidthTitle = ReadNumber(txtMaxWidthTitle);
    return FOptions;
}

void TPrintWizardDialog::ShowNumberError(const EPrintWizardNumberError& error)
{
    // The message quotes the text as typed in the field.
    ShowMessage(this, QString::fromStdString(error.what()));
    // Take the user to the field at fault.
    for (QWidget* page = error.Field(); page; page = page->parentWidget()) {
        // The walk stops at the ancestor that is a tab page, so the wizard opens the page that
        // holds the field.
        const int index = PageControl->indexOf(page);
        if (index >= 0) {
            PageControl->setCurrentIndex(index);
            break;
        }
    }
    // The text is selected, so typing replaces it.
    error.Field()->setFocus();
    error.Field()->selectAll();
}

// Close keeps the settings; a number field that is not a whole number keeps
// the wizard open, with every other choice as it was.
void TPrintWizardDialog::CmdCloseClick()
{
    try {
        // Only the number check matters here; the options stay in FOptions until
        // ExecutePrintWizardDialog reads them again.
        GetOptions();
    } catch (const EPrintWizardNumberError& error) {
        ShowNumberError(error);
        return;
    }
    accept();
}

TReportPageSetup TPrintWizardDialog::PageSetup() const
{
    // Paper and source come from the controls, orientation and margins from FOptions, so
    // GetOptions must run first.
    TReportPageSetup setup;
    const int size = cmbPaperSizes->currentIndex();
    // The combo index also indexes FPaperSizes, the two being filled in step.
    if (size >= 0 && size < FPaperSizes.size())
        setup.PaperSize = FPaperSizes[size];
    if (lbPaperSources->currentRow() >= 0) {
        const QString name = lbPaperSources->currentItem()->text();
        // The list shows trimmed names, so the code is found by matching the name against
        // FPaperSources.
        for (const TPaperSource& source : FPaperSources)
            if (source.Name == name) {
                setup.Source = source.Code;
                break;
            }
    }
    setup.Orientation = FOptions.Orientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape;
    // Without Use margins the setup keeps its default margins.
    if (FOptions.UseMargins)
        setup.Margins = QMargins(MillimetresToUnits(FOptions.MarginLeft), MillimetresToUnits(FOptions.MarginTop),
                                 MillimetresToUnits(FOptions.MarginRight), MillimetresToUnits(FOptions.MarginBottom));
    return setup;
}

void TPrintWizardDialog::CmdPreviewClick()
{
    // The cursor is restored before every message box and before the preview's modal loop.
    WaitCursor waiting;
    try {
        // A bad number field throws here and is handled by the first catch below.
        GetOptions();
        const std::unique_ptr<QPrinter> printer = FPrinters.CreatePrinter(FOptions.PrinterName);
        // A printer that cannot be created stops the preview with a message naming it.
        if (!printer) {
            waiting.Restore();
            ShowMessage(this, QStringLiteral("The printer \"%1\" is not available.").arg(FOptions.PrinterName));
            return;
        }
        const TReportPageSetup setup = PageSetup();
        // When the page setup cannot be applied, the message describes the paper and orientation,
        // and the wizard opens the Layout page, where the margins are set.
        if (!ApplyPageSetup(*printer, setup)) {
            waiting.Restore();
            ShowMessage(this, NoRoomMessage(setup.PaperSize, setup.Orientation));
            PageControl->setCurrentWidget(tsLayout);
            return;
        }
        const TCommonModule* const module = TCommonModule::Instance();
        // The report is built from the rows the tree shows now; without the common module it gets
        // no tree images.
        TPrintReport report(FOptions, FAppHandler, FTree.VisibleRows(), module ? &module->VTreeImages : nullptr);
        TReportPrintout printout(report);
        printout.Pages(*printer);

        // The print callback captures the printout by reference, which stays valid because the
        // preview runs and ends inside this scope.
        TFrPreviewDialog preview(
            *printer, [&](QPrinter& target) { return printout.Print(target); }, true, TReportPrintout::Refusal,
            [this](const QString& file) { return DatabaseOwnFileRefusal(file, FOptions); });
        // The preview opens at the size and zoom saved from the previous preview.
        preview.resize(FOptions.PreviewWindowWidth, FOptions.PreviewWindowHeight);
        preview.ZoomMode = FOptions.PreviewZoomMode;
        waiting.Restore();
        preview.exec();
        // The preview's size and zoom are written into FOptions and reach the caller only if the
        // wizard is later closed with Close.
        FOptions.PreviewWindowHeight = preview.height();
        FOptions.PreviewWindowWidth = preview.width();
        FOptions.PreviewZoomMode = preview.ZoomMode;
    } catch (const EPrintWizardNumberError& error) {
        waiting.Restore();
        ShowNumberError(error);
    } catch (const std::exception& error) {
        // Any other error ends the preview with its text in an error box; Restore does nothing if
        // the cursor is already back.
        waiting.Restore();
        ShowMessage(this, QString::fromStdString(error.what()));
    }
}

bool ExecutePrintWizardDialog(TTdAppOptions& Options, const TTodoAppHandler& AppHandler,
                              const IReportRowSource& Tree, const IPrinterCatalogue* Printers)
{
    // Used when the caller gives no catalogue. It is declared before the dialog, so it is
    // destroyed after it.
    const TSystemPrinterCatalogue systemPrinters;
    std::unique_ptr<TPrintWizardDialog> dialog;
    {
        // The hour-glass covers only building the dialog; the dialog's own loop runs with the
        // normal cursor.
        const WaitCursor waiting;
        dialog = std::make_unique<TPrintWizardDialog>(Options, AppHandler, Tree,
                                                      Printers ? *Printers : systemPrinters);
    }
    // Cancel, Escape or closing the window returns false and leaves Options as it was.
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // Close accepts only after GetOptions succeeded, and the fields cannot change after that, so
    // this second read sees the same values.
    Options = dialog->GetOptions();
    return true;
}
