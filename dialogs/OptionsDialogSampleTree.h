#pragma once

#include "data/AppOptions.h"

#include <QTreeWidget>

#include <array>
#include <functional>

// The sample list of the options dialog: eight rows, one per row look of the
// task list (completed, overdue, urgent, high, medium, low, no priority and
// the selected row), each in the font and on the background that the
// options being edited give it, under a header and grid lines styled as the
// dialog's controls say. It only shows: no row can be focused or selected.
class TOptionsSampleTree : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr int RowCount = 8;
    // The selected row's height, and that of a row whose font has no size.
    static constexpr int DefaultRowHeight = 18;
    // Header styles, as HeaderStyle stores them.
    enum THeaderStyle { ThickButtons = 0, FlatButtons = 1, Plates = 2, XPStyle = 3 };

    using TOptionsSource = std::function<const TTdAppOptions&()>;

    // The fonts and backgrounds of the rows are read from options at every paint.
    explicit TOptionsSampleTree(TOptionsSource options, QWidget* parent = nullptr);

    const TTdAppOptions& Options() const { return m_options(); }
    QTreeWidgetItem* Row(int row) const { return FSampleNodes.at(row); }
    // Measures, fits the columns to and paints the rows again after a row
    // font or colour changed.
    void RowLooksChanged();

    // Makes each column as wide as its widest text (and the header's caption).
    void FitColumns();

    int HeaderStyle() const { return m_headerStyle; }
    void SetHeaderStyle(int style);
    bool HeaderHotTrack() const { return m_hotTrack; }
    void SetHeaderHotTrack(bool on);
    bool ShowSortMarkers() const;
    void SetShowSortMarkers(bool on);
    // Name, size, colour and the four styles of the header's font.
    void SetHeaderFont(const TTdFontSettings& font);

    bool ShowHorzGridLines() const { return m_horzGridLines; }
    bool ShowVertGridLines() const { return m_vertGridLines; }
    bool DottedGrid() const { return m_dottedGrid; }
    void SetGridLines(bool horizontal, bool vertical, bool dotted);
    TColor GridColor() const { return m_gridColor; }
    void SetGridColor(TColor color);

    // Row look of a sample row: its font and its background.
    static const TTdFontSettings& RowFont(int row, const TTdAppOptions& options);
    static TColor RowBackground(int row, const TTdAppOptions& options);
    static int RowHeight(int row, const TTdAppOptions& options);
    // Draws the grid lines of a cell (or of the indentation before the first
    // cell, without the vertical line) as the tree is set to show them.
    void PaintGridLines(QPainter& painter, const QRect& rect, bool vertical) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Clicks change nothing: the sample keeps no current or selected row.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ApplyHeaderLook();

    TOptionsSource m_options;
    std::array<QTreeWidgetItem*, RowCount> FSampleNodes{};
    int m_headerStyle = XPStyle;
    bool m_hotTrack = true;
    bool m_horzGridLines = true;
    bool m_vertGridLines = true;
    bool m_dottedGrid = true;
    TColor m_gridColor = 0xFF0000;
};
