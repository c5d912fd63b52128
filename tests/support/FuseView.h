#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// A second view of a folder through bindfs, a FUSE file system, for the
// object's lifetime: the same files under another mount, with bindfs's
// options (--chmod-deny: a disk that refuses permission changes, as FAT and
// exFAT sticks and some shares do). Where the machine cannot mount one,
// Mounted() is false and Failure() says why.
class TFuseView {
public:
    TFuseView(const QString& source, const QString& view, const QStringList& options = {}) : m_view(view)
    {
        QDir().mkpath(source);
        QDir().mkpath(view);
        QProcess bindfs;
        bindfs.setProcessChannelMode(QProcess::MergedChannels);
        bindfs.start(QStringLiteral("bindfs"), options + QStringList{source, view});
        if (!bindfs.waitForFinished(30000))
            m_failure = QStringLiteral("bindfs cannot be run: ") + bindfs.errorString();
        else if (bindfs.exitStatus() != QProcess::NormalExit || bindfs.exitCode() != 0)
            m_failure = QStringLiteral("this machine cannot mount a FUSE view: ") + QString::fromLocal8Bit(bindfs.readAll());
    }
    ~TFuseView()
    {
        if (Mounted())
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_view});
    }
    TFuseView(const TFuseView&) = delete;
    TFuseView& operator=(const TFuseView&) = delete;

    bool Mounted() const { return m_failure.isEmpty(); }
    const QString& Failure() const { return m_failure; }
    const QString& Path() const { return m_view; }

private:
    QString m_view;
    QString m_failure;
};
