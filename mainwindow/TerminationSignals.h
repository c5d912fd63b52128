#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

// Brings the signals that end the program from outside - SIGTERM of a
// desktop logout or shutdown, SIGHUP of a closed terminal, SIGINT of Ctrl+C -
// onto the event loop as TerminationRequested, so the program can end in
// order instead of being cut off. The handler only writes one byte into a
// socket pair; everything else runs on the UI thread. A terminal's signal
// that the program was started to ignore (nohup, a background job) stays
// ignored. SIGXFSZ is ignored as well: a write over the file-size limit then
// fails with an error that the program reports, instead of ending it. One
// object at a time; the signals' earlier handling comes back when it goes.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 3> Handled = {SIGTERM, SIGHUP, SIGINT};

    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

signals:
    void TerminationRequested();

private:
    void readSignals();

    // [0] is read on the UI thread, [1] written by the handler.
    std::array<int, 2> m_sockets = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    std::array<struct sigaction, Handled.size()> m_previous{};
    struct sigaction m_previousFileSizeLimit {};
};
