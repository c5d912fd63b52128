/*
 * Request marks a rebuild as pending and tries it at once. Retry runs it only while the busy test
 * is false, and restarts the timer otherwise.
 */
#include "mainwindow/DeferredRebuild.h"

#include <utility>

TDeferredRebuild::TDeferredRebuild(TBusyTest busy, TRebuild rebuild, QObject* parent)
    : QObject(parent), m_busy(std::move(busy)), m_rebuild(std::move(rebuild))
{
    m_retry.setInterval(RetryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &TDeferredRebuild::Retry);
}

void TDeferredRebuild::Request()
{
    m_pending = true;
    Retry();
}

void TDeferredRebuild::Retry()
{
    if (!m_pending)
        return;
    if (m_busy()) {
        m_retry.start();
        return;
    }
    // The flag clears before m_rebuild runs, so a Request made during the rebuild is not lost.
    m_retry.stop();
    m_pending = false;
    m_rebuild();
}
