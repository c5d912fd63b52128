/*
 * Paints and measures the list box's entries through its own item delegate: each entry's icon is
 * its glyph at the top left, the text follows after a fixed gap, and every row has one height and
 * is at least the scroll width wide. The glyph methods work straight on each entry's decoration
 * role, and the moves go to the shared list-box helpers, so glyphs need no bookkeeping of their
 * own.
 */
#include "library/ui/GlyphListBox.h"

#include "library/ui/ListBoxHelpers.h"

#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <algorithm>
#include <stdexcept>

namespace {

// An entry's glyph, whether it was stored as an icon or as a bare picture.
QIcon glyphOf(const QVariant& decoration)
{
    // A decoration set with setData may be a bare QPixmap rather than an icon; wrapping it lets
    // painting and GetGlyph treat both alike. Anything else becomes a null icon, which means no
    // glyph.
    if (decoration.userType() == QMetaType::QPixmap)
        return QIcon(decoration.value<QPixmap>());
    return decoration.value<QIcon>();
}

// Paints an entry as the glyph list box shows it: background, glyph at the
// top left corner, text after it.
class TGlyphItemDelegate : public QStyledItemDelegate {
public:
    explicit TGlyphItemDelegate(TGlyphListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        // A disabled list is greyed whatever its window's activity; otherwise the palette follows
        // whether the window is active.
        const QPalette::ColorGroup group = !option.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                           : option.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                         : QPalette::Inactive;
        painter->save();
        painter->fillRect(option.rect, option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));

        const QIcon glyph = glyphOf(index.data(Qt::DecorationRole));
        int textOffset = 0;
        if (!glyph.isNull()) {
            // At most the decoration size, 16 by 16 from the constructor, but smaller for a
            // smaller picture; the text starts after the size really drawn, so a 16-pixel glyph
            // puts it 16 + 6 = 22 pixels in.
            const QSize size = glyph.actualSize(option.decorationSize);
            glyph.paint(painter, QRect(option.rect.topLeft(), size), Qt::AlignLeft | Qt::AlignTop,
                        group == QPalette::Disabled ? QIcon::Disabled : QIcon::Normal);
            textOffset = size.width() + TGlyphListBox::GlyphTextGap;
        }
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(textOffset, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());

        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            // Copies only the common option part (state, rect and palette), which is enough for
            // the style to frame the whole row.
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            m_list.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &m_list);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        const QIcon glyph = glyphOf(index.data(Qt::DecorationRole));
        const int textOffset =
            glyph.isNull() ? 0 : glyph.actualSize(option.decorationSize).width() + TGlyphListBox::GlyphTextGap;
        const int width = textOffset + metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        // Every row the same height, whatever glyph it has.
        const int height = std::max(option.decorationSize.height(), metrics.height());
        // Rows as wide as the scroll width make the view's sideways range at least that wide: a
        // scroll width of 400 with a 16-pixel glyph and 120-pixel text gives max(142, 400) = 400.
        return {std::max<int>(width, m_list.ScrollWidth()), height};
    }

private:
    const TGlyphListBox& m_list;
};

} // namespace

TGlyphListBox::TGlyphListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setIconSize(QSize(16, 16));
    setItemDelegate(new TGlyphItemDelegate(*this));
}

void TGlyphListBox::SetGlyph(int index, const QIcon& glyph)
{
    if (QListWidgetItem* const entry = item(index))
        entry->setIcon(glyph);
}

QIcon TGlyphListBox::GetGlyph(int index) const
{
    const QListWidgetItem* const entry = item(index);
    return entry ? glyphOf(entry->data(Qt::DecorationRole)) : QIcon();
}

void TGlyphListBox::ExchangeGlyphs(int i, int j)
{
    QListWidgetItem* const first = item(i);
    QListWidgetItem* const second = item(j);
    // Both entries are looked up before either changes, so a bad index leaves both glyphs as they
    // were.
    if (!first || !second)
        throw std::out_of_range("glyph list box: no entry at that index");
    const QVariant glyph = first->data(Qt::DecorationRole);
    first->setData(Qt::DecorationRole, second->data(Qt::DecorationRole));
    second->setData(Qt::DecorationRole, glyph);
}

void TGlyphListBox::MoveItemUp()
{
    GVcl::ListMoveUp(*this);
}

void TGlyphListBox::MoveItemDown()
{
    GVcl::ListMoveDown(*this);
}

void TGlyphListBox::SetScrollWidth(std::uint16_t width)
{
    // Setting the same width again skips a relayout.
    if (width == FScrollWidth)
        return;
    FScrollWidth = width;
    // The rows are as wide as the scroll width, so the view works out the
    // scroll range from them on every layout, after a style or font change too.
    scheduleDelayedItemsLayout();
}
