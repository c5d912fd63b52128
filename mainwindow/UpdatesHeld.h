#pragma once

#include <QWidget>

// Holds back a widget's repainting for the lifetime of the object, also when
// the work it covers ends in an exception.
class TUpdatesHeld {
public:
    explicit TUpdatesHeld(QWidget& widget) : m_widget(widget), m_wereEnabled(widget.updatesEnabled())
    {
        m_widget.setUpdatesEnabled(false);
    }
    ~TUpdatesHeld() { m_widget.setUpdatesEnabled(m_wereEnabled); }
    TUpdatesHeld(const TUpdatesHeld&) = delete;
    TUpdatesHeld& operator=(const TUpdatesHeld&) = delete;

private:
    QWidget& m_widget;
    const bool m_wereEnabled;
};
