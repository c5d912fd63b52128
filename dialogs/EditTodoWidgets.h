#pragma once

#include "data/Todo.h"
#include "library/core/DateTime.h"
#include "library/ui/TextMemo.h"

#include <QDateEdit>
#include <QTime>
#include <QTimeEdit>
#include <QWidget>

#include <optional>

class QToolButton;

// A pair of arrow buttons without an edit of their own: a position between a
// minimum and a maximum that each arrow moves by the increment. Click is
// raised only when a press changed the position.
class TUpDownButtons : public QWidget {
    Q_OBJECT

public:
    TUpDownButtons(int minimum, int maximum, int increment, QWidget* parent);

    int Position() const { return m_position; }
    // Kept within the minimum and the maximum; raises no Click.
    void SetPosition(int position);

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int direction);

    const int m_minimum;
    const int m_maximum;
    const int m_increment;
    int m_position;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

// A plain-text memo whose length the user cannot take past a maximum: what
// typing or pasting would add beyond it is dropped. Text set by the program
// is kept whole, so a longer stored text is never cut by merely showing it.
class TLimitedMemo : public TTextMemo {
    Q_OBJECT

public:
    explicit TLimitedMemo(QWidget* parent);

    void SetMaxLength(int maxLength) { m_maxLength = maxLength; }
    // Shows text as it is, whatever its length.
    void SetText(const QString& text);

private:
    void TrimInsertion(int position, int removed, int added);

    int m_maxLength = -1;
    bool m_loading = false;
    bool m_trimming = false;
};

// The locale and formats every date and time picker shows: the program's
// format settings, or, while a TScopedPickerFormats lives, the ones it holds
// (the user's locale is the desktop's to choose; tests choose one in its place).
const TTodoFormatSettings& PickerFormats();

class TScopedPickerFormats {
public:
    explicit TScopedPickerFormats(const TTodoFormatSettings& formats);
    ~TScopedPickerFormats();
    TScopedPickerFormats(const TScopedPickerFormats&) = delete;
    TScopedPickerFormats& operator=(const TScopedPickerFormats&) = delete;

private:
    std::optional<TTodoFormatSettings> m_previous;
};

// A date picker that holds a whole date-time: it shows and edits the date,
// and gives back the time of day it was loaded with, untouched. It shows the
// locale's short date with a four-digit year, in a calendar pop-up.
class TDatePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit TDatePicker(QWidget* parent);

    void SetValue(TDateTime value);
    TDateTime Value() const;

private:
    QTime m_timeOfDay{0, 0};
};

// A time-of-day picker in the locale's short time format.
class TTimePicker : public QTimeEdit {
    Q_OBJECT

public:
    explicit TTimePicker(QWidget* parent);
};
