#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdlib>
#include <cstdio>

// What every fuzz target needs around the code under test: a private folder
// for the files it reads, removed when the run ends, and quiet Qt messages
// (a damaged input makes the readers warn at every run, which would bury
// libFuzzer's own report).
class TFuzzScratch {
public:
    TFuzzScratch()
    {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        if (!m_dir.isValid())
            fail("cannot create a temporary folder");
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Replaces the file with exactly these bytes.
    void Write(const QString& name, const char* data, size_t size) const
    {
        QFile file(Path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            fail("cannot write the input file");
    }

    void Remove(const QString& name) const { QFile::remove(Path(name)); }

    // A broken harness must stop the run, not be mistaken for a clean input.
    [[noreturn]] static void fail(const char* what)
    {
        std::fprintf(stderr, "fuzz harness: %s\n", what);
        std::abort();
    }

private:
    QTemporaryDir m_dir;
};
