#include "dialogs/OptionsDialogSampleTree.h"

#include "data/RowLook.h"
#include "library/ui/ColorConvert.h"
#include "library/ui/GFont.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

const char* const SampleTexts[TOptionsSampleTree::RowCount] = {
    "This is Completed", "This is Overdue", "This is Urgent", "This is High",
    "This is Medium",    "This is Low",     "This is None",   "This is Selected",
};

constexpr int SelectedRow = 7;
constexpr int RowPadding = 10;
constexpr int TextMargin = 4;
constexpr int FirstColumnWidth = 100;

// The section look of each header style, then the look under the mouse
// while hot tracking is on.
QString HeaderStyleSheet(int style, bool hotTrack)
{
    QString section;
    QString hover;
    switch (style) {
    case TOptionsSampleTree::ThickButtons:
        section = QStringLiteral("background: #d4d0c8; border: 2px outset #e8e6e0;");
        hover = QStringLiteral("background: #e4e1da;");
        break;
    case TOptionsSampleTree::FlatButtons:
        section = QStringLiteral("background: #f0f0f0; border: none; border-right: 1px solid #a0a0a0;"
                                 " border-bottom: 1px solid #a0a0a0;");
        hover = QStringLiteral("background: #fbfbfb;");
        break;
    case TOptionsSampleTree::Plates:
        section = QStringLiteral("background: #dcdcdc; border: 1px solid #a8a8a8; border-radius: 3px;"
                                 " margin: 1px;");
        hover = QStringLiteral("background: #ececec;");
        break;
    default:
        section = QStringLiteral("background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff,"
                                 " stop: 1 #ebeadb); border: none; border-right: 1px solid #d6d2c2;"
                                 " border-bottom: 3px solid #d6d2c2;");
        hover = QStringLiteral("border-bottom: 3px solid #f9b119;");
        break;
    }
    QString sheet = QStringLiteral("QHeaderView::section { padding: 0px 4px; %1 }").arg(section);
    if (hotTrack)
        sheet += QStringLiteral(" QHeaderView::section:hover { %1 }").arg(hover);
    return sheet;
}

// Paints a sample cell: the row's background, its text in the row's font
// and colour, and the grid lines.
class TSampleRowDelegate : public QStyledItemDelegate {
public:
    explicit TSampleRowDelegate(TOptionsSampleTree& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Painting runs inside Qt's event loop, where no exception may go.
        try {
            const TTdAppOptions& options = m_tree.Options();
            const int row = index.row();
            const TTdFontSettings& font = TOptionsSampleTree::RowFont(row, options);
            painter->save();
            painter->fillRect(option.rect, BgrToQColor(TOptionsSampleTree::RowBackground(row, options)));
            painter->setFont(GFont::ToQFont(font));
            painter->setPen(BgrToQColor(font.Color));
            const QRect textRect = option.rect.adjusted(TextMargin, 0, -TextMargin, 0);
            const QString text = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                                   Qt::ElideRight, textRect.width());
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            painter->restore();
            m_tree.PaintGridLines(*painter, option.rect, true);
        } catch (...) {
        }
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const TTdAppOptions& options = m_tree.Options();
        const int row = index.row();
        const QFontMetricsF metrics(GFont::ToQFont(TOptionsSampleTree::RowFont(row, options)));
        const int width =
            int(std::ceil(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()))) + 2 * TextMargin;
        return {width, TOptionsSampleTree::RowHeight(row, options)};
    }

private:
    TOptionsSampleTree& m_tree;
};

} // namespace

TOptionsSampleTree::TOptionsSampleTree(TOptionsSource options, QWidget* parent)
    : QTreeWidget(parent), m_options(std::move(options))
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("OK"), QStringLiteral("Header")});
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSortIndicator(1, Qt::AscendingOrder);
    setColumnWidth(0, FirstColumnWidth);
    setItemDelegate(new TSampleRowDelegate(*this));
    setRootIsDecorated(true);
    setUniformRowHeights(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    for (int row = 0; row < RowCount; ++row) {
        FSampleNodes[row] = new QTreeWidgetItem(this, {QStringLiteral("Sample"), QLatin1String(SampleTexts[row])});
        FSampleNodes[row]->setFlags(Qt::ItemIsEnabled);
    }
    ApplyHeaderLook();
}

const TTdFontSettings& TOptionsSampleTree::RowFont(int row, const TTdAppOptions& options)
{
    // The rows show the looks in their order; the selected row has the plain font.
    return RowLook::Font(row == SelectedRow ? TRowLook::None : static_cast<TRowLook>(row), options);
}

TColor TOptionsSampleTree::RowBackground(int row, const TTdAppOptions& options)
{
    return row == SelectedRow ? options.SelectedBkColor : RowLook::BackColor(static_cast<TRowLook>(row), options);
}

int TOptionsSampleTree::RowHeight(int row, const TTdAppOptions& options)
{
    // The point size serves as a pixel count here, as in the task list.
    const int size = RowFont(row, options).Size;
    if (row == SelectedRow || size <= 0)
        return DefaultRowHeight;
    return size + RowPadding;
}

void TOptionsSampleTree::RowLooksChanged()
{
    // At once rather than on the next pass of the event loop, so the new
    // height and widths are there for whoever asks next.
    doItemsLayout();
    FitColumns();
    viewport()->update();
}

void TOptionsSampleTree::FitColumns()
{
    // Measured row by row: the view's own fitting looks only at the rows in
    // view, and there are none before the tree is laid out.
    const QStyleOptionViewItem option;
    for (int column = 0; column < columnCount(); ++column) {
        const int indent = column == 0 ? indentation() : 0;
        int width = header()->sectionSizeHint(column);
        for (const QTreeWidgetItem* const row : FSampleNodes)
            width = std::max(width, indent + itemDelegate()->sizeHint(option, indexFromItem(row, column)).width());
        setColumnWidth(column, width);
    }
}

void TOptionsSampleTree::SetHeaderStyle(int style)
{
    m_headerStyle = style;
    ApplyHeaderLook();
}

void TOptionsSampleTree::SetHeaderHotTrack(bool on)
{
    m_hotTrack = on;
    ApplyHeaderLook();
}

bool TOptionsSampleTree::ShowSortMarkers() const
{
    return header()->isSortIndicatorShown();
}

void TOptionsSampleTree::SetShowSortMarkers(bool on)
{
    header()->setSortIndicatorShown(on);
}

void TOptionsSampleTree::SetHeaderFont(const TTdFontSettings& font)
{
    GFont::SetFontProps(*header(), font);
    if (font.Size > 0) {
        header()->setFixedHeight(font.Size + RowPadding);
        // The rows start below the header; the view moves them only when
        // told that the header's height changed.
        updateGeometries();
    }
    // A wider caption widens its column at once, as a row font does.
    FitColumns();
}

void TOptionsSampleTree::SetGridLines(bool horizontal, bool vertical, bool dotted)
{
    m_horzGridLines = horizontal;
    m_vertGridLines = vertical;
    m_dottedGrid = dotted;
    viewport()->update();
}

void TOptionsSampleTree::SetGridColor(TColor color)
{
    m_gridColor = color;
    viewport()->update();
}

void TOptionsSampleTree::PaintGridLines(QPainter& painter, const QRect& rect, bool vertical) const
{
    vertical = vertical && m_vertGridLines;
    if (!m_horzGridLines && !vertical)
        return;
    painter.save();
    painter.setPen(QPen(BgrToQColor(m_gridColor), 0, m_dottedGrid ? Qt::DotLine : Qt::SolidLine));
    if (m_horzGridLines)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (vertical)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

void TOptionsSampleTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    try {
        // The indentation before the first cell takes the row's background and grid line too.
        const int left = columnViewportPosition(0);
        const QRect branches(left, option.rect.top(), visualRect(index.siblingAtColumn(0)).left() - left,
                             option.rect.height());
        if (branches.width() > 0) {
            painter->fillRect(branches, BgrToQColor(RowBackground(index.row(), Options())));
            PaintGridLines(*painter, branches, false);
        }
        QTreeWidget::drawRow(painter, option, index);
    } catch (...) {
    }
}

void TOptionsSampleTree::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TOptionsSampleTree::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void TOptionsSampleTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TOptionsSampleTree::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TOptionsSampleTree::ApplyHeaderLook()
{
    header()->setStyleSheet(HeaderStyleSheet(m_headerStyle, m_hotTrack));
}
