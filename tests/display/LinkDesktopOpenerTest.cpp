#include "library/ui/ShellOpen.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The desktop's own opener, xdg-open, replaced by a script early on PATH that
// writes down what it was asked to open. Like the real one, it is reported
// as started whatever becomes of the target. The desktop services look the
// opener up once, at the first opening of the process, so the script and
// PATH stay in place for every test of the suite; each test starts with an
// empty record.
class LinkDesktopOpenerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_bin = std::make_unique<QTemporaryDir>();
        QFile script(s_bin->filePath(QStringLiteral("xdg-open")));
        // The record lies beside the script, so no path is written into it.
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        s_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(s_bin->path()) + ':' + s_path);
    }
    static void TearDownTestSuite()
    {
        qputenv("PATH", s_path);
        s_bin.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_bin->isValid());
        ASSERT_TRUE(QFileInfo(s_bin->filePath(QStringLiteral("xdg-open"))).isExecutable());
        QFile::remove(RecordFile());
        ShellOpenPlatform::setBeeper([this] { ++Beeps; });
    }
    void TearDown() override { ShellOpenPlatform::setBeeper({}); }

    static QString RecordFile() { return s_bin->filePath(QStringLiteral("opened.txt")); }
    static QStringList Opened()
    {
        QFile record(RecordFile());
        if (!record.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits until the opener has written down count targets.
    static QStringList OpenedOnceThereAre(qsizetype count)
    {
        // The opener runs detached; the bound only keeps a lost one from hanging the test.
        if (!QTest::qWaitFor([&] { return Opened().size() >= count; }, 20000))
            ADD_FAILURE() << "the opener was not started " << count << " times";
        return Opened();
    }

    int Beeps = 0;

private:
    static inline std::unique_ptr<QTemporaryDir> s_bin;
    static inline QByteArray s_path;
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

// Link texts as a user types them, through the desktop's own opener: each
// opens its file or address, or beeps and opens nothing.
TEST_F(LinkDesktopOpenerTest, LinkTextsReachTheOpenerAsTheirFileOrAddressOrBeep)
{
    const QString notes = QDir::homePath() + QStringLiteral("/notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    struct Case {
        QString text;
        QString opened; // empty: nothing opens and the program beeps
    };
    const Case cases[] = {
        {QStringLiteral("~/notes.txt"), QUrl::fromLocalFile(notes).toString(QUrl::FullyEncoded)},
        {QStringLiteral("report.pdf"), QString()},
        {QStringLiteral("~/report.pdf"), QString()},
        {QStringLiteral("www.example.org"), QStringLiteral("http://www.example.org")},
        {QStringLiteral("https://example.net/a b"), QStringLiteral("https://example.net/a%20b")},
    };
    QStringList expected;
    for (const Case& c : cases) {
        const int beepsBefore = Beeps;
        ShellOpen(c.text);
        EXPECT_EQ(Beeps - beepsBefore, c.opened.isEmpty() ? 1 : 0) << c.text.toStdString();
        if (!c.opened.isEmpty())
            expected << c.opened;
    }

    // The opener runs detached, so the targets may be written down in any order.
    QStringList opened = OpenedOnceThereAre(expected.size());
    opened.sort();
    expected.sort();
    EXPECT_EQ(opened, expected);
    QFile::remove(notes);
}

} // namespace
