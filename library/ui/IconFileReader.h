#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// Reads icon files' pictures each on a thread of its own and hands them to
// the thread that made the reader, so a file share that stops answering
// holds up neither the window nor the program's end. A reading still out
// when the reader goes is dropped; its thread ends whenever the file answers.
class TIconFileReader {
public:
    using TRead = std::function<QList<QImage>(const QString& fileName)>;
    using TArrived = std::function<void(const QList<QImage>& images)>;

    // read reads one file on any thread; empty reads it from the file system.
    explicit TIconFileReader(TRead read);
    ~TIconFileReader();
    TIconFileReader(const TIconFileReader&) = delete;
    TIconFileReader& operator=(const TIconFileReader&) = delete;

    // Starts reading fileName; arrived runs later on the reader's thread with
    // the pictures found (maybe none), unless the reader has gone by then.
    void Read(const QString& fileName, TArrived arrived);

private:
    struct TMailbox;

    TRead m_read;
    std::unique_ptr<QObject> m_receiver;
    std::shared_ptr<TMailbox> m_mailbox;
};
