#include "library/ui/IconFileReader.h"

#include "library/ui/FileIcons.h"

#include <QObject>

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

// Shared by the reader and its threads, so a thread that outlives the
// reader finds the receiver gone instead of dangling.
struct TIconFileReader::TMailbox {
    std::mutex Mutex;
    QObject* Receiver = nullptr;
};

TIconFileReader::TIconFileReader(TRead read)
    : m_read(read ? std::move(read) : TRead(ReadIconFileImages)),
      m_receiver(std::make_unique<QObject>()),
      m_mailbox(std::make_shared<TMailbox>())
{
    m_mailbox->Receiver = m_receiver.get();
}

TIconFileReader::~TIconFileReader()
{
    {
        const std::lock_guard lock(m_mailbox->Mutex);
        m_mailbox->Receiver = nullptr;
    }
    // Deleting the receiver drops the pictures posted to it and not yet handed over.
    m_receiver.reset();
}

void TIconFileReader::Read(const QString& fileName, TArrived arrived)
{
    // A reading that cannot start leaves the picture as it is.
    try {
        std::thread([read = m_read, mailbox = m_mailbox, fileName, arrived = std::move(arrived)]() mutable {
            QList<QImage> images = read(fileName);
            const std::lock_guard lock(mailbox->Mutex);
            if (mailbox->Receiver)
                QMetaObject::invokeMethod(
                    mailbox->Receiver,
                    [arrived = std::move(arrived), images = std::move(images)] { arrived(images); },
                    Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
    }
}
