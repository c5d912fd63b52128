#pragma once

#include "library/ui/FileChooser.h"

#include <QDialog>
#include <QString>

#include <functional>

class QButtonGroup;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;
class QToolButton;
class QWidget;

// The modal preview of a prepared report, with a compact toolbar: three zoom
// buttons (one of them always down), four page buttons, Print and Close. It
// knows nothing of what it shows: the caller hands it the printer the report
// is set up for and the routine that paints the report onto a printer.
//
// The caller sets the window's size and ZoomMode before showing it modally
// and reads both back afterwards, however the window was closed.
class TFrPreviewDialog : public QDialog {
    Q_OBJECT

public:
    // Paints every page of the report onto the printer; false when the
    // printer could not be painted on.
    using TPaintReport = std::function<bool(QPrinter&)>;
    // Why nothing can be printed on the printer's page as it is set up now;
    // empty when the page can be printed on.
    using TPageRefusal = std::function<QString(const QPrinter&)>;

    static constexpr int ZoomWholePage = 0;
    static constexpr int Zoom100 = 1;
    static constexpr int ZoomPageWidth = 2;

    // refusal: asked after the print dialog, which may change the paper, its
    // orientation or the margins; without it every page can be printed on.
    // fileRefusal: asked of the output file in the print dialog, before it
    // checks the file itself, and again before anything is printed.
    TFrPreviewDialog(QPrinter& printer, TPaintReport paintReport, bool AShowPrint, TPageRefusal refusal = {},
                     FileChooser::TRefusal fileRefusal = {});

    // 0 whole page, 1 100 percent, 2 page width; any other value applies no
    // zoom of its own. Set by the zoom buttons, applied each time the window
    // becomes active.
    int ZoomMode = ZoomWholePage;
    bool ShowPrint = true;

    QPrintPreviewWidget* PreviewPanel() const { return frPreview; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormActivate();
    void ApplyZoomMode();
    void ShowTopOfFirstPage();
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void btnZoomToFitClick();
    void btnZoomTo100Click();
    void btnZoomToWidthClick();
    void btnFirstClick();
    void btnPrevClick();
    void btnNextClick();
    void btnLastClick();
    void btnPrintClick();
    void GoToPage(int page);
    // The caller's painting, with any failure turned into false.
    bool PaintSafely(QPrinter& printer) noexcept;

    QPrinter& FPrinter;
    TPaintReport FPaintReport;
    TPageRefusal FPageRefusal;
    FileChooser::TRefusal FFileRefusal;
    bool FShown = false;
    bool FActivated = false;

    QWidget* pnlToolBar = nullptr;
    QPrintPreviewWidget* frPreview = nullptr;
    QButtonGroup* FZoomGroup = nullptr;
    QToolButton* btnZoomToFit = nullptr;
    QToolButton* btnZoomTo100 = nullptr;
    QToolButton* btnZoomToWidth = nullptr;
    QToolButton* btnFirst = nullptr;
    QToolButton* btnPrev = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnLast = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
};

// The platform's part of printing from the preview, replaceable so tests
// never block: the print dialog (printer, copies, pages, page order and the
// output file, asking before an existing one is replaced; true to print).
namespace PreviewPrinting {
using TPrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;

// Returns the one it replaces; an empty function restores the real one.
TPrintDialog SetPrintDialog(TPrintDialog dialog);
} // namespace PreviewPrinting
