/*
 * Supplies the small widgets of the task editor: arrow buttons that step a clamped position, a
 * memo that trims typed or pasted text past a maximum length, and date and time pickers. The
 * pickers read their locale and formats once, in their constructors, from a process-wide slot. A
 * TScopedPickerFormats fills that slot for its lifetime and then puts back what it found, so
 * pickers built while it lives use its formats and pickers built later do not.
 */
#include "dialogs/EditTodoWidgets.h"

#include "data/Todo.h"

#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

TUpDownButtons::TUpDownButtons(int minimum, int maximum, int increment, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_increment(increment), m_position(minimum)
{
    // Both arrows take no focus, so the focus stays where it was, and they auto-repeat, so holding
    // one steps again and again.
    auto makeArrow = [this](Qt::ArrowType arrow, const QString& name, int direction) {
        auto* const button = new QToolButton(this);
        button->setObjectName(name);
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::clicked, this, [this, direction] { Step(direction); });
        return button;
    };
    m_up = makeArrow(Qt::UpArrow, QStringLiteral("Up"), +1);
    m_down = makeArrow(Qt::DownArrow, QStringLiteral("Down"), -1);
}

void TUpDownButtons::SetPosition(int position)
{
    m_position = std::clamp(position, m_minimum, m_maximum);
}

void TUpDownButtons::Step(int direction)
{
    // The step is clamped and a press that moves nothing raises no Click. With 0..10, increment 3
    // and position 9, Up gives 12, clamped to 10, and raises Click; a second Up gives 10 again and
    // returns.
    const int position = std::clamp(m_position + direction * m_increment, m_minimum, m_maximum);
    if (position == m_position)
        return;
    m_position = position;
    emit Click();
}

void TUpDownButtons::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The upper arrow gets the rounded-down half and the lower one the rest: a height of 21 gives
    // 10 and 11.
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

TLimitedMemo::TLimitedMemo(QWidget* parent) : TTextMemo(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, &TLimitedMemo::TrimInsertion);
}

void TLimitedMemo::SetText(const QString& text)
{
    // The flag turns back to its old value when the call ends, so TrimInsertion ignores the
    // contentsChange that loading raises.
    const QScopedValueRollback<bool> loading(m_loading, true);
    setPlainText(text);
}

void TLimitedMemo::TrimInsertion(int position, int removed, int added)
{
    Q_UNUSED(removed);
    // No maximum (negative), a pure deletion, a program load or this method's own removal leaves
    // the text alone.
    if (m_loading || m_trimming || m_maxLength < 0 || added <= 0)
        return;
    // The document counts one character more than the text: its closing block separator.
    const int excess = document()->characterCount() - 1 - m_maxLength;
    if (excess <= 0)
        return;
    // The removal raises contentsChange again; the flag keeps this method from handling its own
    // edit.
    const QScopedValueRollback<bool> trimming(m_trimming, true);
    const int end = position + added;
    QTextCursor cursor(document());
    // Only the tail of the inserted run is cut, never older text. With a maximum of 10, 8
    // characters held and 5 pasted at 3, excess is 3 and end is 8, so positions 5 to 8 go. A
    // loaded text already over the maximum loses only what is typed into it.
    cursor.setPosition(end - std::min(excess, added));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

namespace {

std::optional<TTodoFormatSettings>& PickerFormatsInPlace()
{
    // Empty until a TScopedPickerFormats fills it. Scopes restore their saved value on
    // destruction, so nested scopes unwind in reverse order.
    static std::optional<TTodoFormatSettings> formats;
    return formats;
}

// The locale's short date with the year in four digits, so that no year
// typed into the picker is read in the wrong century.
QString PickerDateFormat()
{
    QString format = PickerFormats().ShortDateFormat;
    // A format such as "dd.MM.yy" becomes "dd.MM.yyyy"; one that already has "yyyy" is kept, and
    // one with no "yy" at all is left unchanged.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString PickerTimeFormat()
{
    QString format = PickerFormats().ShortTimeFormat;
    // Drops the seconds from the short time format, so "HH:mm:ss" shows as "HH:mm".
    return format.remove(QLatin1String(":ss"));
}

} // namespace

const TTodoFormatSettings& PickerFormats()
{
    const std::optional<TTodoFormatSettings>& inPlace = PickerFormatsInPlace();
    return inPlace ? *inPlace : TodoFormatSettings();
}

TScopedPickerFormats::TScopedPickerFormats(const TTodoFormatSettings& formats)
    : m_previous(PickerFormatsInPlace())
{
    // The previous value is copied into m_previous first, so the destructor can put it back.
    PickerFormatsInPlace() = formats;
}

TScopedPickerFormats::~TScopedPickerFormats()
{
    PickerFormatsInPlace() = m_previous;
}

TDatePicker::TDatePicker(QWidget* parent) : QDateEdit(parent)
{
    setLocale(PickerFormats().Locale);
    setDisplayFormat(PickerDateFormat());
    setCalendarPopup(true);
}

void TDatePicker::SetValue(TDateTime value)
{
    // The time of day is kept apart, because the edit holds only a date; Value joins it back with
    // the date shown.
    m_timeOfDay = value.time();
    setDate(value.date());
}

TDateTime TDatePicker::Value() const
{
    return TDateTime::fromDateTime(date(), m_timeOfDay);
}

TTimePicker::TTimePicker(QWidget* parent) : QTimeEdit(parent)
{
    setLocale(PickerFormats().Locale);
    setDisplayFormat(PickerTimeFormat());
}
