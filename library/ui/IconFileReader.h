#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QObject;

// Reads icon files' pictures each on a thread of its own and hands them to
// the thread that made the reader, so a file share that stops answering
// holds up neither the window nor the program's end. The threads only read
// bytes; the pictures are decoded here, once the bytes have come. A reading
// still out when the reader goes is dropped; its thread ends whenever the
// file answers, touching nothing but what it shares with the reader.
class TIconFileReader {
public:
    using TArrived = std::function<void(const QList<QImage>& images)>;

    TIconFileReader();
    ~TIconFileReader();
    TIconFileReader(const TIconFileReader&) = delete;
    TIconFileReader& operator=(const TIconFileReader&) = delete;

    // Starts reading fileName; arrived runs later on the reader's thread with
    // the pictures found (maybe none), unless the reader has gone by then.
    void Read(const QString& fileName, TArrived arrived);

private:
    struct TMailbox;

    void Arrive(int reading, const std::string& bytes);

    std::unique_ptr<QObject> m_receiver;
    std::shared_ptr<TMailbox> m_mailbox;
    // The readings still out, by number.
    std::map<int, TArrived> m_waiting;
    int m_lastReading = 0;
};
