#include "library/ui/IconFileReader.h"

#include "library/ui/FileIcons.h"

#include <QFile>
#include <QObject>

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

// Shared by the reader and its threads, so a thread that outlives the
// reader finds the receiver gone instead of dangling. Plain standard types
// only: a thread may still wait on its file while the program's statics go.
struct TIconFileReader::TMailbox {
    std::mutex Mutex;
    QObject* Receiver = nullptr;
};

TIconFileReader::TIconFileReader()
    : m_receiver(std::make_unique<QObject>()), m_mailbox(std::make_shared<TMailbox>())
{
    m_mailbox->Receiver = m_receiver.get();
}

TIconFileReader::~TIconFileReader()
{
    {
        const std::lock_guard lock(m_mailbox->Mutex);
        m_mailbox->Receiver = nullptr;
    }
    // Deleting the receiver drops the bytes posted to it and not yet handed over.
    m_receiver.reset();
}

void TIconFileReader::Read(const QString& fileName, TArrived arrived)
{
    const int reading = ++m_lastReading;
    m_waiting.emplace(reading, std::move(arrived));
    // A reading that cannot start leaves the picture as it is.
    try {
        std::thread([this, reading, mailbox = m_mailbox, path = QFile::encodeName(fileName).toStdString()] {
            std::string bytes = ReadIconFileBytes(path);
            const std::lock_guard lock(mailbox->Mutex);
            // While the receiver is there, so is the reader.
            if (mailbox->Receiver)
                QMetaObject::invokeMethod(
                    mailbox->Receiver, [this, reading, bytes = std::move(bytes)] { Arrive(reading, bytes); },
                    Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        m_waiting.erase(reading);
    }
}

void TIconFileReader::Arrive(int reading, const std::string& bytes)
{
    const auto waiting = m_waiting.find(reading);
    if (waiting == m_waiting.end())
        return;
    const TArrived arrived = std::move(waiting->second);
    m_waiting.erase(waiting);
    arrived(IconFileImages(QByteArray::fromStdString(bytes)));
}
