#pragma once

#include <QIcon>
#include <QListWidget>

#include <cstdint>

// A single-selection list box that shows a small picture (a glyph) in front
// of each entry's text.
//
// Each glyph is the entry's icon, so the glyph travels with its entry
// wherever the entry goes: the GVcl list-box helpers move, copy and delete
// entries with their glyphs, and nothing has to be kept in step by hand. An
// entry without an icon has no glyph and its text starts at the left edge;
// an entry with one draws the picture at its top left corner and the text
// six pixels to the right of the picture.
//
// Rows have one fixed height: the glyph height or the font's line height,
// whichever is more.
class TGlyphListBox : public QListWidget {
    Q_OBJECT

public:
    // Pixels between a glyph and the text after it.
    static constexpr int GlyphTextGap = 6;

    explicit TGlyphListBox(QWidget* parent = nullptr);

    // Gives entry index its glyph; an index outside the entries is ignored.
    void SetGlyph(int index, const QIcon& glyph);
    // The glyph of entry index; a null icon for an entry without one and for
    // an index outside the entries.
    QIcon GetGlyph(int index) const;
    // Swaps the glyphs (and only the glyphs) of two entries. Throws
    // std::out_of_range, changing nothing, when either index is outside the
    // entries.
    void ExchangeGlyphs(int i, int j);

    // Swap the current entry (text, code and glyph) with the one above or
    // below and keep it current. Nothing happens when it cannot move.
    void MoveItemUp();
    void MoveItemDown();

    // The width in pixels over which the list scrolls sideways, at least;
    // an entry wider than that widens the scroll range as far as it needs.
    std::uint16_t ScrollWidth() const { return FScrollWidth; }
    void SetScrollWidth(std::uint16_t width);

private:
    std::uint16_t FScrollWidth = 0;
};
