#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Runs a rebuild of the task tree at once, or, while the user is in the
// middle of something the rebuild would pull the rows from under (an
// in-place edit, notes being typed, a drag, an open menu, a modal dialog),
// once that has ended. Requests made meanwhile fold into one.
class TDeferredRebuild : public QObject {
    Q_OBJECT
public:
    using TBusyTest = std::function<bool()>;
    using TRebuild = std::function<void()>;

    // How often a waiting rebuild looks again, in case no event tells it
    // that the user has finished.
    static constexpr int RetryIntervalMs = 250;

    TDeferredRebuild(TBusyTest busy, TRebuild rebuild, QObject* parent = nullptr);

    void Request();
    // Runs a waiting rebuild when nothing holds it back any longer.
    void Retry();
    bool Pending() const { return m_pending; }

private:
    TBusyTest m_busy;
    TRebuild m_rebuild;
    bool m_pending = false;
    QTimer m_retry;
};
