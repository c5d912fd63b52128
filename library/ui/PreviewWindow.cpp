/*
 * Shows a report's pages in a print preview window and prints them: the caller's paint function
 * draws the pages on the printer it shares with the window. A toolbar sets the zoom and turns the
 * pages, and an event filter on the preview hands Page Up, Page Down, Ctrl+Home and Ctrl+End to
 * the same page methods. The stored zoom mode is applied again whenever the window becomes active.
 * Printing runs a replaceable print dialog, checks the chosen file and pages, and puts the
 * printer's range, order and copies back so the preview keeps showing every page.
 */
#include "library/ui/DialogKeys.h"
#include "library/ui/FileChooser.h"
#include "library/ui/MessageBoxes.h"
#include "library/ui/PreviewWindow.h"
#include "library/ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QPageLayout>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int ToolBarHeight = 33;
constexpr int ButtonTop = 4;
constexpr int GlyphButtonSize = 24;
constexpr QSize TextButtonSize(57, 24);

// Empty until PreviewPrinting::SetPrintDialog puts in a function; while it is empty,
// RunPrintDialog shows the real print dialog.
PreviewPrinting::TPrintDialog& PrintDialogSlot()
{
    static PreviewPrinting::TPrintDialog dialog;
    return dialog;
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent, const FileChooser::TRefusal& fileRefusal)
{
    if (PrintDialogSlot())
        return PrintDialogSlot()(printer, parent);
    // Declared before the dialog so it is destroyed after it, outliving the dialog's file chooser
    // that is given it.
    FileChooser::TNameOnlyIconProvider icons;
    QPrintDialog dialog(&printer, parent);
    FileChooser::TakeOverOutputFileChooser(dialog, icons, fileRefusal);
    // Only an accepted dialog leads to printing; a cancel returns false and btnPrintClick stops
    // there.
    return dialog.exec() == QDialog::Accepted;
}

void ShowError(QWidget* parent, const QString& text)
{
    ShowErrorBox(parent, QStringLiteral("Print"), text);
}

enum class Glyph { WholePage, Zoom100, PageWidth, First, Previous, Next, Last };

// The toolbar's pictures, drawn here so they look the same with any icon theme or none.
QIcon MakeGlyph(Glyph glyph)
{
    // Drawn at twice the size on a 16-unit grid and marked with a device pixel ratio of 2, so the
    // glyph stays sharp on high-density screens while laying out as 16 by 16.
    constexpr int scale = 2;
    QPixmap pixmap(16 * scale, 16 * scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QColor ink(0x30, 0x40, 0x60);
    painter.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // A filled arrowhead with its tip at tipX on the middle line y = 8 and its base upright at
    // baseX from 3.5 to 12.5. A tip left of the base points left, as in Previous with
    // triangle(4.5, 11).
    const auto triangle = [&](double tipX, double baseX) {
        QPainterPath path;
        path.moveTo(tipX, 8);
        path.lineTo(baseX, 3.5);
        path.lineTo(baseX, 12.5);
        path.closeSubpath();
        painter.fillPath(path, ink);
    };
    switch (glyph) {
    case Glyph::WholePage:
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4, 1.5, 8, 13));
        painter.drawLine(QPointF(6, 5), QPointF(10, 5));
        painter.drawLine(QPointF(6, 8), QPointF(10, 8));
        painter.drawLine(QPointF(6, 11), QPointF(9, 11));
        break;
    case Glyph::Zoom100:
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(10, 10), QPointF(14, 14));
        // Back to the thin pen for the marks inside the lens, after the thick handle.
        painter.setPen(QPen(ink, 1.2));
        painter.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
        painter.drawLine(QPointF(5.5, 5.2), QPointF(6.5, 4.5));
        break;
    case Glyph::PageWidth:
        painter.drawLine(QPointF(1.5, 3), QPointF(1.5, 13));
        painter.drawLine(QPointF(14.5, 3), QPointF(14.5, 13));
        painter.drawLine(QPointF(4, 8), QPointF(12, 8));
        painter.drawPolyline(QPolygonF({QPointF(6, 6), QPointF(4, 8), QPointF(6, 10)}));
        painter.drawPolyline(QPolygonF({QPointF(10, 6), QPointF(12, 8), QPointF(10, 10)}));
        break;
    case Glyph::First:
        painter.fillRect(QRectF(3, 3.5, 2, 9), ink);
        triangle(5.5, 12);
        break;
    case Glyph::Previous: triangle(4.5, 11); break;
    case Glyph::Next: triangle(11.5, 5); break;
    case Glyph::Last:
        triangle(10.5, 4);
        painter.fillRect(QRectF(11, 3.5, 2, 9), ink);
        break;
    }
    painter.end();
    pixmap.setDevicePixelRatio(scale);
    return QIcon(pixmap);
}

QToolButton* MakeGlyphButton(QWidget* parent, const char* name, const char* hint, Glyph glyph, int left)
{
    auto* const button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(QLatin1String(hint));
    button->setAutoRaise(true);
    button->setIcon(MakeGlyph(glyph));
    button->setIconSize(QSize(16, 16));
    // The buttons take no focus, so clicking one leaves the keyboard on the preview, where the
    // page keys are filtered.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, ButtonTop, GlyphButtonSize, GlyphButtonSize);
    return button;
}

QPushButton* MakeTextButton(QWidget* parent, const char* name, const char* caption, int left)
{
    auto* const button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    // Not auto-default, so the Return key is not taken by Print or Close merely because one of
    // them has focus.
    button->setAutoDefault(false);
    button->setGeometry(QRect(QPoint(left, ButtonTop), TextButtonSize));
    return button;
}

} // namespace

namespace PreviewPrinting {

TPrintDialog SetPrintDialog(TPrintDialog dialog)
{
    return std::exchange(PrintDialogSlot(), std::move(dialog));
}

} // namespace PreviewPrinting

TFrPreviewDialog::TFrPreviewDialog(QPrinter& printer, TPaintReport paintReport, bool AShowPrint,
                                   TPageRefusal refusal, FileChooser::TRefusal fileRefusal)
    : QDialog(nullptr), ShowPrint(AShowPrint), FPrinter(printer), FPaintReport(std::move(paintReport)),
      FPageRefusal(std::move(refusal)), FFileRefusal(std::move(fileRefusal))
{
    FollowDesktopReturnKey(*this);
    setObjectName(QStringLiteral("FrPreviewDialog"));
    setWindowTitle(QStringLiteral("Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(450, 346);

    pnlToolBar = new QWidget(this);
    pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
    pnlToolBar->setFixedHeight(ToolBarHeight);

    // The preview draws on the caller's printer, so a paper size or orientation chosen in the
    // print dialog shows in the preview.
    frPreview = new QPrintPreviewWidget(&FPrinter, this);
    frPreview->setObjectName(QStringLiteral("frPreview"));
    connect(frPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        // A null target is skipped. PaintSafely keeps an exception from the report out of the
        // preview's repaint.
        if (target)
            PaintSafely(*target);
    });

    btnZoomTo100 = MakeGlyphButton(pnlToolBar, "btnZoomTo100", "Zoom to 100%", Glyph::Zoom100, 4);
    btnZoomToFit = MakeGlyphButton(pnlToolBar, "btnZoomToFit", "Zoom to fit", Glyph::WholePage, 28);
    btnZoomToWidth = MakeGlyphButton(pnlToolBar, "btnZoomToWidth", "Zoom to page width", Glyph::PageWidth, 52);
    btnFirst = MakeGlyphButton(pnlToolBar, "btnFirst", "First page", Glyph::First, 88);
    btnPrev = MakeGlyphButton(pnlToolBar, "btnPrev", "Previous page", Glyph::Previous, 112);
    btnNext = MakeGlyphButton(pnlToolBar, "btnNext", "Next page", Glyph::Next, 136);
    btnLast = MakeGlyphButton(pnlToolBar, "btnLast", "Last page", Glyph::Last, 160);
    btnPrint = MakeTextButton(pnlToolBar, "btnPrint", "Print", 192);
    // Close starts at 252 and is 57 wide, so its right edge is 252 + 57 - 1 = 308 and the
    // toolbar's minimum width below is 308 + 1 + 4 = 313.
    btnClose = MakeTextButton(pnlToolBar, "btnClose", "Close", 252);
    // The buttons sit at fixed places: the window is never narrower than the last of them.
    pnlToolBar->setMinimumWidth(btnClose->geometry().right() + 1 + ButtonTop);

    FZoomGroup = new QButtonGroup(this);
    // An exclusive button group keeps at most one zoom button checked.
    for (QToolButton* const zoom : {btnZoomToFit, btnZoomTo100, btnZoomToWidth}) {
        zoom->setCheckable(true);
        FZoomGroup->addButton(zoom);
    }
    btnZoomTo100->setChecked(true);

    connect(btnZoomToFit, &QToolButton::clicked, this, &TFrPreviewDialog::btnZoomToFitClick);
    connect(btnZoomTo100, &QToolButton::clicked, this, &TFrPreviewDialog::btnZoomTo100Click);
    connect(btnZoomToWidth, &QToolButton::clicked, this, &TFrPreviewDialog::btnZoomToWidthClick);
    connect(btnFirst, &QToolButton::clicked, this, &TFrPreviewDialog::btnFirstClick);
    connect(btnPrev, &QToolButton::clicked, this, &TFrPreviewDialog::btnPrevClick);
    connect(btnNext, &QToolButton::clicked, this, &TFrPreviewDialog::btnNextClick);
    connect(btnLast, &QToolButton::clicked, this, &TFrPreviewDialog::btnLastClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrPreviewDialog::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlToolBar);
    layout->addWidget(frPreview, 1);

    // The window sees every key before the preview's own widgets do.
    frPreview->installEventFilter(this);
    // Key presses go to the focused child first, so the filter must sit on each of the preview's
    // children and not only on the preview.
    for (QWidget* const child : frPreview->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void TFrPreviewDialog::showEvent(QShowEvent* event)
{
    // Only the first show runs FormShow; later shows of a hidden window keep its place.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFrPreviewDialog::FormShow()
{
    // Print shows only when ShowPrint was given as true.
    btnPrint->setVisible(ShowPrint);
    // The size the caller kept may be from a screen with more room.
    CentreOnScreen(*this);
}

void TFrPreviewDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange also arrives when the window loses activation; only gaining it applies the
    // zoom.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFrPreviewDialog::FormActivate()
{
    // Checks the button of the stored mode and applies it. The zoom methods write the same mode
    // back, so ZoomMode stays as it was.
    ApplyZoomMode();
    // A zoom keeps the middle of the view in place, which on a new window is
    // the blank middle of the first page: the window opens on its top instead.
    if (!std::exchange(FActivated, true))
        ShowTopOfFirstPage();
}

void TFrPreviewDialog::ShowTopOfFirstPage()
{
    auto* const view = frPreview->findChild<QGraphicsView*>();
    if (!view)
        return;
    // Scrolling both bars to their minimum shows the page's top left corner.
    for (QScrollBar* const bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
        bar->setValue(bar->minimum());
}

void TFrPreviewDialog::ApplyZoomMode()
{
    switch (ZoomMode) {
    case ZoomWholePage:
        btnZoomToFit->setChecked(true);
        btnZoomToFitClick();
        break;
    case Zoom100:
        btnZoomTo100->setChecked(true);
        btnZoomTo100Click();
        break;
    case ZoomPageWidth:
        btnZoomToWidth->setChecked(true);
        btnZoomToWidthClick();
        break;
    // Any other value leaves the zoom as it is.
    default: break;
    }
}

bool TFrPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* const key = static_cast<QKeyEvent*>(event);
        // A key that FormKeyDown handles is consumed, so the preview does not also scroll for it.
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Page Up and Page Down turn the pages, Ctrl+Home and Ctrl+End go to the
// first and the last; every other key scrolls the preview as usual.
bool TFrPreviewDialog::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    const bool control = shift.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_PageUp: btnPrevClick(); return true;
    case Qt::Key_PageDown: btnNextClick(); return true;
    case Qt::Key_Home:
        if (!control)
            return false;
        btnFirstClick();
        return true;
    case Qt::Key_End:
        if (!control)
            return false;
        btnLastClick();
        return true;
    default: return false;
    }
}

void TFrPreviewDialog::btnZoomToFitClick()
{
    frPreview->fitInView();
    ZoomMode = ZoomWholePage;
}

void TFrPreviewDialog::btnZoomTo100Click()
{
    frPreview->setZoomFactor(1.0);
    ZoomMode = Zoom100;
}

void TFrPreviewDialog::btnZoomToWidthClick()
{
    frPreview->fitToWidth();
    ZoomMode = ZoomPageWidth;
}

void TFrPreviewDialog::GoToPage(int page)
{
    // std::clamp needs its low bound no higher than its high one, so a preview with no pages is
    // left alone. With 5 pages, Next from page 5 asks for 6 and stays on 5, and Previous from page
    // 1 asks for 0 and stays on 1.
    if (frPreview->pageCount() > 0)
        frPreview->setCurrentPage(std::clamp(page, 1, frPreview->pageCount()));
}

void TFrPreviewDialog::btnFirstClick()
{
    GoToPage(1);
}

void TFrPreviewDialog::btnPrevClick()
{
    GoToPage(frPreview->currentPage() - 1);
}

void TFrPreviewDialog::btnNextClick()
{
    GoToPage(frPreview->currentPage() + 1);
}

void TFrPreviewDialog::btnLastClick()
{
    GoToPage(frPreview->pageCount());
}

bool TFrPreviewDialog::PaintSafely(QPrinter& printer) noexcept
{
    try {
        // Returns what the paint function reports; btnPrintClick shows an error on false.
        return FPaintReport(printer);
    } catch (const std::exception&) {
        // An exception counts as a failed paint.
        return false;
    }
}

// The print dialog has already asked before an existing output file is replaced.
void TFrPreviewDialog::btnPrintClick()
{
    // Kept so that a refused print can put back the page layout and output file the preview showed
    // before the dialog changed them.
    const QPageLayout shownPage = FPrinter.pageLayout();
    const QString shownFile = FPrinter.outputFileName();
    if (!RunPrintDialog(FPrinter, this, FFileRefusal))
        return;
    const QString file = FPrinter.outputFileName();
    // No check runs when printing to a printer, where the output file name is empty, or when no
    // file refusal was given. A non-empty refusal is the message to show.
    if (const QString refusedFile = FFileRefusal && !file.isEmpty() ? FFileRefusal(file) : QString();
        !refusedFile.isEmpty()) {
        // Nothing is printed, and the next print offers the file offered before.
        ShowError(this, refusedFile);
        FPrinter.setOutputFileName(shownFile);
    } else if (const QString refusal = FPageRefusal ? FPageRefusal(FPrinter) : QString(); !refusal.isEmpty()) {
        // Nothing is printed, and the preview goes on showing the pages it showed.
        ShowError(this, refusal);
        FPrinter.setPageLayout(shownPage);
    } else if (!PaintSafely(FPrinter)) {
        // An empty file name means the print went to a printer, so the error names that printer;
        // otherwise it names the file.
        ShowError(this, file.isEmpty()
                            ? QStringLiteral("The report could not be printed on \"%1\".").arg(FPrinter.printerName())
                            : QStringLiteral("The file \"%1\" could not be written. Check that its folder exists "
                                             "and that you may write to it.")
                                  .arg(file));
    }
    // The page range, order and copies chose what to print; the preview
    // goes on showing every page once, first to last.
    FPrinter.setPrintRange(QPrinter::AllPages);
    // Zero for both leaves no page range set.
    FPrinter.setFromTo(0, 0);
    FPrinter.setPageOrder(QPrinter::FirstPageFirst);
    FPrinter.setCopyCount(1);
    // The print dialog may have changed the paper or its orientation.
    frPreview->updatePreview();
}
