#include "library/ui/ShellOpen.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The desktop's own opener, xdg-open, replaced by a script early on PATH that
// writes down what it was asked to open. Like the real one, it is reported
// as started whatever becomes of the target. The desktop services look the
// opener up at the first opening of the process, so PATH is set before it.
class LinkDesktopOpenerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bin.isValid());
        const QString opener = m_bin.filePath(QStringLiteral("xdg-open"));
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The record lies beside the script, so no path is written into it.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
        ShellOpenPlatform::setBeeper([this] { ++Beeps; });
    }
    void TearDown() override
    {
        ShellOpenPlatform::setBeeper({});
        qputenv("PATH", m_path);
    }

    QString RecordFile() const { return m_bin.filePath(QStringLiteral("opened.txt")); }
    QStringList Opened() const
    {
        QFile record(RecordFile());
        if (!record.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits until the opener has written down count targets.
    QStringList OpenedOnceThereAre(qsizetype count) const
    {
        // The opener runs detached; the bound only keeps a lost one from hanging the test.
        if (!QTest::qWaitFor([&] { return Opened().size() >= count; }, 20000))
            ADD_FAILURE() << "the opener was not started " << count << " times";
        return Opened();
    }

    int Beeps = 0;

private:
    QTemporaryDir m_bin;
    QByteArray m_path;
};

TEST_F(LinkDesktopOpenerTest, AMissingFileBeepsAndAnAddressWithoutSchemeOpensInTheBrowser)
{
    QTemporaryDir documents;
    const QString missing = documents.filePath(QStringLiteral("report.pdf"));
    ShellOpen(missing);
    EXPECT_EQ(Beeps, 1) << "a file that is not there beeps, though the opener would start";

    const QString existing = documents.filePath(QStringLiteral("my notes.txt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ShellOpen(QStringLiteral("www.example.com"));
    ShellOpen(existing);

    const QStringList opened = OpenedOnceThereAre(2);
    EXPECT_EQ(Beeps, 1);
    EXPECT_TRUE(opened.contains(QStringLiteral("http://www.example.com"))) << opened.join(u'|');
    EXPECT_TRUE(opened.contains(QUrl::fromLocalFile(existing).toString(QUrl::FullyEncoded))) << opened.join(u'|');
    EXPECT_FALSE(opened.join(u'|').contains(QStringLiteral("report.pdf"))) << opened.join(u'|');
}

} // namespace
