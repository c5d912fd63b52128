#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBoundaryFinder>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <functional>

// What a user would see go wrong in a window laid out in pixels: a control
// that sticks out of the widget it sits in or out of the window (and is cut),
// a caption or field text that does not fit its control, two controls on top
// of each other. Only the program's own controls count (those with a name);
// the parts that Qt builds inside a control are its own business.
namespace LayoutFaults {

inline QString NameOf(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

inline bool IsControl(const QWidget& widget)
{
    return !widget.objectName().isEmpty() && !widget.objectName().startsWith(QLatin1String("qt_"));
}

// The widest piece of a text that a word wrap cannot break: the text
// between two places where the line-breaking rules allow a break.
inline int WidestUnbreakableWidth(const QString& text, const QFontMetrics& metrics)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
        qsizetype start = 0;
        while (breaks.toNextBoundary() != -1) {
            const qsizetype end = breaks.position();
            widest = std::max(widest, metrics.horizontalAdvance(line.mid(start, end - start).trimmed()));
            start = end;
        }
    }
    return widest;
}

// The width the text of a control needs beyond what it has; 0 when it fits.
inline int MissingTextWidth(const QWidget& widget)
{
    const QFontMetrics metrics(widget.font());
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return 0;
        const int available = label->contentsRect().width() - 2 * std::max(label->margin(), 0);
        int needed = 0;
        if (label->wordWrap())
            needed = WidestUnbreakableWidth(label->text(), metrics);
        else
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                needed = std::max(needed, metrics.horizontalAdvance(QString(line).remove(QLatin1Char('&'))));
        return std::max(0, needed - available);
    }
    if (qobject_cast<const QCheckBox*>(&widget) || qobject_cast<const QRadioButton*>(&widget)) {
        const auto& button = static_cast<const QAbstractButton&>(widget);
        if (button.text().isEmpty())
            return 0;
        return std::max(0, button.sizeHint().width() - button.width());
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        if (button->text().isEmpty())
            return 0;
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return std::max(0, metrics.horizontalAdvance(text) + iconWidth + margin - button->width());
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
        if (box->title().isEmpty())
            return 0;
        return std::max(0, metrics.horizontalAdvance(box->title()) + 16 - box->width());
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget)) {
        const QLineEdit* const edit = spin->findChild<const QLineEdit*>();
        if (!edit)
            return 0;
        const QFontMetrics editMetrics(edit->font());
        // The edit's frame and text margins take a few pixels on each side.
        const int room = edit->width() - 4;
        return std::max(0, editMetrics.horizontalAdvance(edit->text()) - room);
    }
    return 0;
}

// Two controls cover each other; a group box drawn wholly around another
// control is the frame of that control, not in its way.
inline bool Overlap(const QWidget& a, const QWidget& b)
{
    if (!a.geometry().intersects(b.geometry()))
        return false;
    const auto frames = [](const QWidget& frame, const QWidget& inside) {
        return qobject_cast<const QGroupBox*>(&frame) && frame.geometry().contains(inside.geometry());
    };
    return !frames(a, b) && !frames(b, a);
}

// The faults of every shown control under window, in words; empty when a
// user sees every control whole.
inline QStringList Of(const QWidget& window)
{
    QStringList faults;
    const QRect windowRect = window.rect();
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!IsControl(*control) || !control->isVisibleTo(&window) || control->isWindow())
            continue;
        const QWidget* const parent = control->parentWidget();
        if (!parent->rect().contains(control->geometry()))
            faults << QStringLiteral("%1 sticks out of %2").arg(NameOf(*control), NameOf(*parent));
        else if (!windowRect.contains(QRect(control->mapTo(&window, QPoint(0, 0)), control->size())))
            faults << QStringLiteral("%1 sticks out of the window").arg(NameOf(*control));
        if (const int missing = MissingTextWidth(*control); missing > 0)
            faults << QStringLiteral("%1 cuts its text by %2 px").arg(NameOf(*control)).arg(missing);
    }
    // Overlaps among the shown controls that share a parent.
    for (const QWidget* parent : window.findChildren<QWidget*>()) {
        QList<const QWidget*> siblings;
        for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (IsControl(*child) && child->isVisibleTo(&window) && !child->isWindow())
                siblings << child;
        for (qsizetype i = 0; i < siblings.size(); ++i)
            for (qsizetype j = i + 1; j < siblings.size(); ++j)
                if (Overlap(*siblings[i], *siblings[j]))
                    faults << QStringLiteral("%1 overlaps %2").arg(NameOf(*siblings[i]), NameOf(*siblings[j]));
    }
    return faults;
}

// The faults of every page a tab widget shows, each page brought to the front in turn.
inline QStringList OfEveryPage(QWidget& window, QTabWidget& pages)
{
    QStringList faults;
    QStringList seen;
    const int shown = pages.currentIndex();
    for (int page = 0; page < pages.count(); ++page) {
        if (!pages.isTabVisible(page))
            continue;
        pages.setCurrentIndex(page);
        for (const QString& fault : Of(window)) {
            if (seen.contains(fault))
                continue;
            seen << fault;
            faults << pages.tabText(page) + QStringLiteral(": ") + fault;
        }
    }
    pages.setCurrentIndex(shown);
    return faults;
}

// Tabs scrolled out of their bar and captions that do not fit their tab.
inline QStringList OfTabs(const QTabBar& bar)
{
    QStringList faults;
    const QFontMetrics metrics(bar.font());
    const int padding = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
    for (int tab = 0; tab < bar.count(); ++tab) {
        if (!bar.isTabVisible(tab))
            continue;
        const QString caption = bar.tabText(tab);
        const QRect place = bar.tabRect(tab);
        if (!bar.rect().contains(place))
            faults << QStringLiteral("tab %1 lies outside its bar").arg(caption);
        const int iconWidth = bar.tabIcon(tab).isNull() ? 0 : bar.iconSize().width() + 4;
        const int needed = metrics.horizontalAdvance(QString(caption).remove(QLatin1Char('&'))) + iconWidth + padding;
        if (needed > place.width())
            faults << QStringLiteral("tab %1 cuts its caption by %2 px").arg(caption).arg(needed - place.width());
    }
    return faults;
}

// Column captions that do not fit their column: the header cuts them short.
inline QStringList OfHeader(const QHeaderView& header)
{
    QStringList faults;
    const QAbstractItemModel* const model = header.model();
    if (!model || !header.isVisibleTo(header.window()))
        return faults;
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    const int mark = header.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header);
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section))
            continue;
        const QString caption = model->headerData(section, header.orientation()).toString();
        if (caption.isEmpty())
            continue;
        const QVariant font = model->headerData(section, header.orientation(), Qt::FontRole);
        const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : header.font());
        int needed = metrics.horizontalAdvance(caption) + 2 * margin;
        if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section)
            needed += mark + margin;
        if (needed > header.sectionSize(section))
            faults << QStringLiteral("column %1 cuts its caption by %2 px")
                          .arg(caption)
                          .arg(needed - header.sectionSize(section));
    }
    return faults;
}

// Tool bar commands pushed out of sight (behind the bar's extension button)
// and captions that do not fit their button.
inline QStringList OfToolBar(const QToolBar& bar)
{
    QStringList faults;
    for (QAction* const action : bar.actions()) {
        const auto* const button = qobject_cast<const QToolButton*>(bar.widgetForAction(action));
        if (!button || !action->isVisible())
            continue;
        if (!button->isVisibleTo(&bar) || !bar.rect().contains(button->geometry())) {
            faults << QStringLiteral("%1 is out of sight").arg(NameOf(*button));
            continue;
        }
        if (button->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
        // The style shortens a caption wider than the button within its frame with an ellipsis.
        const QString caption = QString(button->text()).remove(QLatin1Char('&'));
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int missing = QFontMetrics(button->font()).horizontalAdvance(caption) - (button->width() - 2 * frame);
        if (missing > 0)
            faults << QStringLiteral("%1 cuts its caption by %2 px").arg(NameOf(*button)).arg(missing);
    }
    return faults;
}

// Menus of a menu bar pushed out of sight, behind the bar's extension button.
inline QStringList OfMenuBar(const QMenuBar& bar)
{
    QStringList faults;
    for (QAction* const action : bar.actions()) {
        const QRect place = bar.actionGeometry(action);
        if (action->isVisible() && (place.isEmpty() || !bar.rect().contains(place)))
            faults << QStringLiteral("menu %1 is out of sight").arg(QString(action->text()).remove(QLatin1Char('&')));
    }
    return faults;
}

// Every text the window shows or offers as a hint: its caption, the
// captions of its controls and pages, and their tooltips.
inline QStringList ShownTexts(const QWidget& window)
{
    QStringList texts{window.windowTitle()};
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(control))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            texts << button->text();
        else if (const auto* box = qobject_cast<const QGroupBox*>(control))
            texts << box->title();
        else if (const auto* pages = qobject_cast<const QTabWidget*>(control))
            for (int page = 0; page < pages->count(); ++page)
                texts << pages->tabText(page);
        texts << control->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace LayoutFaults
