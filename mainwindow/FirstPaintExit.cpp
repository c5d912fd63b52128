/*
 * Reads the environment switch for start-up measurement, calls back after a widget's first paint,
 * and reads the resident memory of this process from /proc. The watcher is a child of the widget
 * and deletes itself after calling back, so it fires at most once.
 */
#include "mainwindow/FirstPaintExit.h"

#include <QEvent>
#include <QFile>
#include <QWidget>

namespace {

// Watches the widget for its first paint event; lives as long as the widget at most.
class TFirstPaintWatcher : public QObject {
public:
    TFirstPaintWatcher(QWidget& widget, std::function<void()> done) : QObject(&widget), m_done(std::move(done))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removing the filter at the first paint keeps later paints from queuing a second
            // call.
            watched->removeEventFilter(this);
            // Queued, so the widget finishes painting first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_done();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // Returning false lets the paint reach the widget.
        return false;
    }

private:
    std::function<void()> m_done;
};

} // namespace

bool ExitAfterFirstPaintRequested()
{
    return qEnvironmentVariable(ExitAfterFirstPaintVariable) == QLatin1String("1");
}

void CallAfterFirstPaint(QWidget& widget, std::function<void()> done)
{
    // The widget, as parent, owns the watcher; no pointer to it is kept.
    new TFirstPaintWatcher(widget, std::move(done));
}

long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
            bool ok = false;
            // Example: the line "VmRSS:   12345 kB" gives 12345; a number that fails to parse
            // gives -1.
            const long kilobytes = line.mid(6).trimmed().split(' ').value(0).toLong(&ok);
            return ok ? kilobytes : -1;
        }
    }
    return -1;
}
