/*
 * Opens its own connection to the default X display and asks the XKB extension to report bell
 * notifications from the core keyboard. Rung then drains the queued events and counts the bells.
 * The count grows across calls, and Rung returns 0 whenever the display or the extension was
 * unavailable.
 */
#include "tests/display/BellListener.h"

// Xlib's macros (None, Bool, Status) clash with Qt's names: they stay in this file.
#include <X11/XKBlib.h>

struct TBellListener::TConnection {
    Display* display = nullptr;
    int xkbEventType = -1;
    int rung = 0;
};

TBellListener::TBellListener() : m_connection(std::make_unique<TConnection>())
{
    TConnection& c = *m_connection;
    c.display = XOpenDisplay(nullptr);
    if (!c.display)
        return;
    int opcode = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(c.display, &opcode, &c.xkbEventType, &error, &major, &minor)) {
        c.xkbEventType = -1;
        return;
    }
    XkbSelectEvents(c.display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // XSync makes the server apply the event selection before the constructor returns, so a bell
    // rung right after construction is still reported.
    XSync(c.display, False);
}

TBellListener::~TBellListener()
{
    if (m_connection->display)
        XCloseDisplay(m_connection->display);
}

bool TBellListener::IsListening() const
{
    return m_connection->display && m_connection->xkbEventType >= 0;
}

int TBellListener::Rung()
{
    TConnection& c = *m_connection;
    if (!IsListening())
        return 0;
    XSync(c.display, False);
    while (XPending(c.display) > 0) {
        XEvent event;
        XNextEvent(c.display, &event);
        if (event.type == c.xkbEventType && reinterpret_cast<const XkbEvent&>(event).any.xkb_type == XkbBellNotify)
            ++c.rung;
    }
    return c.rung;
}
