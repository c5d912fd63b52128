/*
 * Prepares a layout into pages. A preparer walks the data rows once, fills the master data band
 * and the optional child band for each row by expanding their placeholders, and stacks the filled
 * bands down the page. When a band no longer fits, it starts a new page with its header. A band
 * taller than the room left is split between text lines. LeastPageHeight measures, from the layout
 * alone, the page height at which no band is cut off.
 */
#include "dialogs/ReportEngine.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A band filled for one row: its objects placed from the band's top, and
// the height it takes on the page.
struct TFilledBand {
    std::vector<TPreparedObject> Objects;
    int Height = 0;
};

class TReportPreparer {
public:
    // The layout, metrics and data are held by reference, so they must outlive Run.
    TReportPreparer(const TReportLayout& layout, const TReportMetrics& metrics, QSize pageSize, IReportData& data)
        : m_layout(layout), m_metrics(metrics), m_data(data)
    {
        m_report.PageSize = pageSize;
    }

    TPreparedReport Run()
    {
        // The page header is filled through the data as well, so First comes before the first page
        // and the header sees the first row's values.
        m_data.First();
        NewPage();
        while (!m_data.Eof()) {
            Place(Fill(m_layout.MasterData));
            if (m_layout.Child) {
                TFilledBand child = Fill(*m_layout.Child);
                // A SkipWhenEmpty child band whose texts are all blank after expansion is dropped,
                // so a row with no notes takes no room for them.
                if (!(m_layout.Child->SkipWhenEmpty && HoldsNoText(child)))
                    Place(std::move(child));
            }
            m_data.Next();
        }
        return std::move(m_report);
    }

private:
    int PageHeight() const { return m_report.PageSize.height(); }

    static bool HoldsNoText(const TFilledBand& band)
    {
        for (const TPreparedObject& object : band.Objects)
            for (const QString& line : object.Lines)
                if (!line.trimmed().isEmpty())
                    return false;
        return true;
    }

    QString Expand(const QString& text)
    {
        // The pattern matches "[name]" with no brackets inside. For "Due [Date]", only "Date" is
        // looked up, a stray "[" is copied as it stands, and a name the data does not know prints
        // as nothing.
        static const QRegularExpression placeholder(QStringLiteral("\\[([^\\[\\]]*)\\]"));
        QString result;
        qsizetype from = 0;
        for (auto match = placeholder.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            result += text.mid(from, found.capturedStart() - from);
            result += m_data.GetValue(found.captured(1)).value_or(QString());
            from = found.capturedEnd();
        }
        return result + text.mid(from);
    }

    TFilledBand Fill(const TReportBand& band)
    {
        TFilledBand filled;
        filled.Height = band.Bounds.height();
        for (const TReportObject& object : band.Objects) {
            TPreparedObject prepared;
            prepared.Kind = object.Kind;
            prepared.Name = object.Name;
            prepared.Font = object.Font;
            // Objects are placed relative to the band's top here, and Emit later moves them to
            // their place on the page.
            prepared.Bounds = object.Bounds.translated(0, -band.Bounds.top());
            const QString text = Expand(object.Text);
            if (object.Kind == TPrintObjectKind::Text) {
                if (object.Stretched) {
                    // A stretched text is broken to the cell's width less the padding on both
                    // sides, then grows to hold its lines but never shrinks below its laid-out
                    // height.
                    prepared.Lines =
                        m_metrics.BreakLines(object.Font, text, object.Bounds.width() - 2 * ReportTextPadding);
                    const int needed =
                        TextObjectHeight(m_metrics.Metrics(object.Font), static_cast<int>(prepared.Lines.size()));
                    prepared.Bounds.setHeight(std::max(prepared.Bounds.height(), needed));
                } else {
                    prepared.Lines = TextLines(text);
                }
            } else if (object.Kind == TPrintObjectKind::CheckBox) {
                // A non-zero number checks the box, while "0", empty text or text that is not a
                // number leaves it clear.
                prepared.Checked = text.trimmed().toInt() != 0;
            }
            // BeforePrint sees each object after its lines and height are final, so any change it
            // makes to the bounds counts toward the band's height.
            m_data.BeforePrint(prepared, band.Kind);
            if (band.Stretched)
                filled.Height = std::max(filled.Height, prepared.Bounds.bottom() + 1);
            filled.Objects.push_back(std::move(prepared));
        }
        // Once the band's height is known, every stretched object reaches down to that bottom, so
        // the stretched cells in a row end level. Index i pairs filled objects with layout
        // objects, because both keep the same order.
        if (band.Stretched) {
            for (std::size_t i = 0; i < filled.Objects.size(); ++i)
                if (band.Objects[i].Stretched)
                    filled.Objects[i].Bounds.setBottom(filled.Height - 1);
        }
        return filled;
    }

    void NewPage()
    {
        m_report.Pages.emplace_back();
        // Each page starts at the header's layout top. Emit sets m_pageHasRows, so the flag is
        // cleared after the header to mark the page as holding no rows yet.
        m_top = m_layout.PageHeader.Bounds.top();
        Emit(Fill(m_layout.PageHeader));
        m_pageHasRows = false;
    }

    void Emit(TFilledBand band)
    {
        for (TPreparedObject& object : band.Objects) {
            object.Bounds.translate(0, m_top);
            m_report.Pages.back().Objects.push_back(std::move(object));
        }
        m_top += band.Height;
        m_pageHasRows = true;
    }

    void Place(TFilledBand band)
    {
        // A band that overflows a page holding only its header is not moved on, since a new page
        // would give it no more room; it is split instead.
        if (m_top + band.Height > PageHeight() && m_pageHasRows)
            NewPage();
        while (m_top + band.Height > PageHeight()) {
            auto [head, rest] = Split(band, PageHeight() - m_top);
            // A band whose first part holds nothing that can move on prints
            // whole, cut off at the page's end, rather than never ending.
            if (rest.Height >= band.Height)
                break;
            Emit(std::move(head));
            NewPage();
            band = std::move(rest);
        }
        Emit(std::move(band));
    }

    // The part of a band that fits in room and the rest, whose text lines
    // continue from the top of the next page.
    std::pair<TFilledBand, TFilledBand> Split(const TFilledBand& band, int room) const
    {
        TFilledBand head;
        TFilledBand rest;
        head.Height = room;
        for (const TPreparedObject& object : band.Objects) {
            const QRect& bounds = object.Bounds;
            // An object starting at or below the cut moves whole to the next part, shifted up by
            // room; with room 100, an object at top 120 lands at top 20.
            if (bounds.top() >= room) {
                TPreparedObject moved = object;
                moved.Bounds.translate(0, -room);
                rest.Height = std::max(rest.Height, moved.Bounds.bottom() + 1);
                rest.Objects.push_back(std::move(moved));
                continue;
            }
            // An object ending above the cut stays in the head, and so does a non-text object that
            // crosses the cut, which reaches past it whole.
            if (bounds.bottom() < room || object.Kind != TPrintObjectKind::Text) {
                head.Objects.push_back(object);
                continue;
            }
            const QFontMetrics metrics = m_metrics.Metrics(object.Font);
            int fitting = 0;
            // This counts the lines whose full text height, measured from the object's top, still
            // ends at or above the cut.
            while (fitting < object.Lines.size() &&
                   bounds.top() + TextObjectHeight(metrics, fitting + 1) <= room)
                ++fitting;
            TPreparedObject first = object;
            first.Lines = object.Lines.mid(0, fitting);
            first.Bounds.setBottom(room - 1);
            head.Objects.push_back(std::move(first));
            TPreparedObject second = object;
            second.Lines = object.Lines.mid(fitting);
            // The rest of the text starts at the top of the next part and is sized for its
            // remaining lines only.
            second.Bounds = QRect(bounds.left(), 0, bounds.width(),
                                  TextObjectHeight(metrics, static_cast<int>(second.Lines.size())));
            rest.Height = std::max(rest.Height, second.Bounds.bottom() + 1);
            rest.Objects.push_back(std::move(second));
        }
        return {std::move(head), std::move(rest)};
    }

    const TReportLayout& m_layout;
    const TReportMetrics& m_metrics;
    IReportData& m_data;
    TPreparedReport m_report;
    int m_top = 0;
    bool m_pageHasRows = false;
};

// How far down the band reaches before anything in it can be split: text
// goes on over the next page line by line, other objects only whole.
int UnbreakableHeight(const TReportBand& band, const TReportMetrics& metrics)
{
    int height = 0;
    for (const TReportObject& object : band.Objects) {
        // Tops are taken from the band's top, as Fill places them, and text counts a single line
        // with its padding.
        const int top = object.Bounds.top() - band.Bounds.top();
        const int reach = object.Kind == TPrintObjectKind::Text
                              ? top + TextObjectHeight(metrics.Metrics(object.Font), 1)
                              : top + object.Bounds.height();
        height = std::max(height, reach);
    }
    return height;
}

} // namespace

int LeastPageHeight(const TReportLayout& layout, const TReportMetrics& metrics)
{
    // For example, a header at top 20 and 80 high, with a tallest unbreakable part of 40 in either
    // band, needs a page 140 high.
    int rows = UnbreakableHeight(layout.MasterData, metrics);
    if (layout.Child)
        rows = std::max(rows, UnbreakableHeight(*layout.Child, metrics));
    return layout.PageHeader.Bounds.top() + layout.PageHeader.Bounds.height() + rows;
}

TPreparedReport PrepareReport(const TReportLayout& layout, const TReportMetrics& metrics, QSize pageSize,
                              IReportData& data)
{
    // A new preparer is built for each call, so every call walks the data again from First.
    return TReportPreparer(layout, metrics, pageSize, data).Run();
}
