#include "library/core/Clock.h"
#include "library/core/ExtendedIniFile.h"
#include "library/core/FileHelpers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Bytes of a literal, embedded zero bytes included.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

class ExtendedIniFileTest : public testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("orvex.ini")); }

    void writeDisk(const QByteArray& content) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray readDisk() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(ExtendedIniFileTest, ReadsComeFromTheDiskAndWritesWaitForTheSave)
{
    writeDisk("[General]\nLeft=10\n");
    TExtendedIniFile ini(path());
    ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Left"), 20);
    ini.WriteString(QStringLiteral("General"), QStringLiteral("Top"), QStringLiteral("5"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 10);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("General"), QStringLiteral("Top")));

    // A change made by hand after the object was created is what a read sees.
    writeDisk("[General]\nLeft=30\n");
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 30);

    ini.UpdateFile();
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 20);
    EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("Top"), QString()), QStringLiteral("5"));
}

TEST_F(ExtendedIniFileTest, SaveKeepsWhatTheProgramDoesNotWriteInItsPlace)
{
    writeDisk("; kept comment\n"
              "[general]\n"
              "Zeta=1\n"
              "LEFT = 10\n"
              "Unknown=\"as it was\"\n"
              "\n"
              "[Other]\n"
              "Alpha=x\n");
    {
        TExtendedIniFile ini(path());
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Left"), 25);
        ini.WriteBool(QStringLiteral("GENERAL"), QStringLiteral("FirstTime"), false);
        ini.WriteString(QStringLiteral("Filter"), QStringLiteral("FilterStatus"), QString());
        ini.WriteString(QStringLiteral("other"), QStringLiteral("Beta"), QStringLiteral("y"));
    }
    EXPECT_EQ(readDisk(), QByteArray("; kept comment\n"
                                     "[general]\n"
                                     "Zeta=1\n"
                                     "LEFT=25\n"
                                     "Unknown=\"as it was\"\n"
                                     "FirstTime=0\n"
                                     "\n"
                                     "[Other]\n"
                                     "Alpha=x\n"
                                     "Beta=y\n"
                                     "\n"
                                     "[Filter]\n"
                                     "FilterStatus=\n"));
}

TEST_F(ExtendedIniFileTest, AnObjectOnlyReadFromLeavesTheFileByteForByte)
{
    const QByteArray cases[] = {
        bytes("[General]\r\nLeft=1\r\nName=caf\xC3\xA9\r\n"),
        bytes("\xEF\xBB\xBF[General]\nLeft=1"),
        // Binary garbage and a line cut short by a crash.
        bytes("[General]\nLeft=7\n\x00\xFF\xFE\x01garbage\n[Trunc\nTop=3\n[Filter]\nFilterSt"),
    };
    for (const QByteArray& content : cases) {
        writeDisk(content);
        {
            TExtendedIniFile ini(path());
            EXPECT_GT(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 0) << content.toHex().constData();
        }
        EXPECT_EQ(readDisk(), content) << content.toHex().constData();
    }
}

TEST_F(ExtendedIniFileTest, DamagedFileReadsAsTheLinesThatParse)
{
    writeDisk(bytes("[General]\nLeft=7\n\x00\xFF\xFE\x01garbage=\x80\n[Trunc\nTop=3\nCity=M\xFC" "nchen\n[Filter]\nFilterSt"));
    TExtendedIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 7);
    // "[Trunc" has no closing bracket, so Top still belongs to General.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Top"), -1), 3);
    // A line that is not UTF-8 is read in the Windows code page.
    EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("City"), QString()), QStringLiteral("M\u00FCnchen"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("Filter")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Filter"), QStringLiteral("FilterSt")));

    ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Left"), 8);
    ini.UpdateFile();
    const QByteArray saved = readDisk();
    EXPECT_TRUE(saved.contains(bytes("\x00\xFF\xFE\x01garbage=\x80\n")));
    EXPECT_TRUE(saved.contains(bytes("City=M\xFC" "nchen\n")));
    EXPECT_TRUE(saved.startsWith("[General]\nLeft=8\n"));
}

TEST_F(ExtendedIniFileTest, ReadsFollowThePrivateProfileRules)
{
    struct Case {
        const char* line;
        QString expected;
    };
    const Case cases[] = {
        {"Key=  padded  ", QStringLiteral("padded")},
        {"Key=\"quoted\"", QStringLiteral("quoted")},
        {"Key='single'", QStringLiteral("single")},
        {"Key= \" kept blanks \" ", QStringLiteral(" kept blanks ")},
        {"Key=\"\"twice\"\"", QStringLiteral("\"twice\"")},
        {"Key=\"unbalanced", QStringLiteral("\"unbalanced")},
        {"Key=\"mixed'", QStringLiteral("\"mixed'")},
        {"Key=\"", QStringLiteral("\"")},
        {"Key=", QString()},
        {"Key=a=b", QStringLiteral("a=b")},
        {"  key  =v", QStringLiteral("v")},
        {"Other=v", QStringLiteral("default")},
        {";Key=commented", QStringLiteral("default")},
    };
    for (const Case& c : cases) {
        writeDisk(QByteArray("[Section]\n") + c.line + '\n');
        const TExtendedIniFile ini(path());
        EXPECT_EQ(ini.ReadString(QStringLiteral("section"), QStringLiteral("KEY"), QStringLiteral("default")), c.expected)
            << c.line;
    }

    writeDisk("[S]\nLong=" + QByteArray(40000, 'x') + "\n");
    const TExtendedIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Long"), QString()).size(), TExtendedIniFile::MaxValueLength);
}

TEST_F(ExtendedIniFileTest, FirstSectionAndFirstKeyOfANameCount)
{
    writeDisk("[A]\nK=1\nK=2\n[B]\nX=0\n[a]\nK=3\nOnlyLater=4\n");
    TExtendedIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("K"), 0), 1);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("OnlyLater")));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("a")), QStringList({QStringLiteral("K"), QStringLiteral("K")}));

    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("k"));
    ini.UpdateFile();
    EXPECT_EQ(readDisk(), QByteArray("[A]\n[B]\nX=0\n[a]\nK=3\nOnlyLater=4\n"));

    ini.EraseSection(QStringLiteral("A"));
    ini.UpdateFile();
    EXPECT_EQ(readDisk(), QByteArray("[B]\nX=0\n"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("A")));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("A")).isEmpty());
}

TEST_F(ExtendedIniFileTest, WrittenValuesReadBackUnchanged)
{
    const QString values[] = {
        QStringLiteral("plain"),        QStringLiteral("  padded  "),   QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),     QStringLiteral("\""),           QStringLiteral("a \"middle\" b"),
        QStringLiteral("/home/\u00E9l\u00E8ve/Vantrel/"), QString(),
    };
    TExtendedIniFile ini(path());
    for (const QString& value : values) {
        ini.WriteString(QStringLiteral("General"), QStringLiteral("Value"), value);
        ini.UpdateFile();
        EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("Value"), QStringLiteral("default")), value)
            << value.toStdString();
    }
}

TEST_F(ExtendedIniFileTest, IntegerAndBooleanReads)
{
    struct Case {
        const char* text; // nullptr: no key
        std::int32_t integer;
        bool boolean;
    };
    // Defaults: 99 and true.
    const Case cases[] = {
        {"42", 42, true},
        {"-7", -7, true},
        {"+5", 5, true},
        {"0", 0, false},
        {"-0", 0, false},
        {"$FF", 255, true},
        {"0x10", 16, true},
        {"$FFFFFFFF", -1, true},
        {"2147483647", 2147483647, true},
        {"-2147483648", INT32_MIN, true},
        {"2147483648", 99, true},
        {"$1FFFFFFFF", 99, true},
        {"12abc", 99, true},
        {"1.5", 99, true},
        {"yes", 99, true},
        {"- 3", 99, true},
        {"$", 99, true},
        {"", 99, true},
        {nullptr, 99, true},
    };
    for (const Case& c : cases) {
        writeDisk(c.text ? QByteArray("[S]\nK=") + c.text + '\n' : QByteArray("[S]\n"));
        const TExtendedIniFile ini(path());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 99), c.integer) << (c.text ? c.text : "none");
        EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), QStringLiteral("K"), true), c.boolean) << (c.text ? c.text : "none");
    }
    writeDisk("[S]\nK=yes\n");
    EXPECT_FALSE(TExtendedIniFile(path()).ReadBool(QStringLiteral("S"), QStringLiteral("K"), false));
}

TEST_F(ExtendedIniFileTest, DateTimesAreWrittenInOneFixedFormWhateverTheLocale)
{
    struct Case {
        TDateTime value;
        const char* text;
    };
    const Case cases[] = {
        {TDateTime::fromDate(QDate(2030, 3, 15)), "2030-03-15 00:00:00.000"},
        {TDateTime::fromDateTime(QDate(2026, 11, 2), QTime(14, 5, 7, 250)), "2026-11-02 14:05:07.250"},
        {TDateTime::fromDateTime(QDate(1999, 1, 1), QTime(0, 30)), "1999-01-01 00:30:00.000"},
        // Skipped by the change to daylight-saving time, yet a valid stored value.
        {TDateTime::fromDateTime(QDate(2026, 3, 29), QTime(2, 30)), "2026-03-29 02:30:00.000"},
        {TDateTime(), "1899-12-30 00:00:00.000"},
    };
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        const QLocale previous;
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            {
                TExtendedIniFile ini(path());
                ini.WriteDateTime(QStringLiteral("Filter"), QStringLiteral("FilterDueFirst"), c.value);
            }
            EXPECT_EQ(readDisk(), QByteArray("[Filter]\nFilterDueFirst=") + c.text + '\n');
            EXPECT_EQ(TExtendedIniFile(path()).ReadDateTime(QStringLiteral("Filter"), QStringLiteral("FilterDueFirst"), TDateTime(5.0)),
                      c.value)
                << c.text;
        }
        QLocale::setDefault(previous);
    }
}

TEST_F(ExtendedIniFileTest, DateTimesOfEarlierVersionsAndBadTextRead)
{
    const Clock::Pinned now(TDateTime::fromDate(QDate(2026, 6, 1)));
    const TDateTime fallback(5.0);
    struct Case {
        const char* text;
        TDateTime expected;
    };
    const Case cases[] = {
        {"2026-11-02 14:05:07", TDateTime::fromDateTime(QDate(2026, 11, 2), QTime(14, 5, 7))},
        {"2026-11-02", TDateTime::fromDate(QDate(2026, 11, 2))},
        // The locale's forms (en_US): four-digit years as the previous writer had them.
        {"3/15/2030", TDateTime::fromDate(QDate(2030, 3, 15))},
        {"11/2/2026 2:05:07 PM", TDateTime::fromDateTime(QDate(2026, 11, 2), QTime(14, 5, 7))},
        {"11/2/2026 2:05 PM", TDateTime::fromDateTime(QDate(2026, 11, 2), QTime(14, 5))},
        // Two-digit years fall within fifty years of today, not in the 1900s.
        {"3/15/26", TDateTime::fromDate(QDate(2026, 3, 15))},
        {"3/15/75 9:00:00 AM", TDateTime::fromDateTime(QDate(2075, 3, 15), QTime(9, 0))},
        {"3/15/77", TDateTime::fromDate(QDate(1977, 3, 15))},
        {"31/31/2026", fallback},
        {"2026-13-01 10:00:00.000", fallback},
        {"2026-11-02 25:00:00", fallback},
        {"tomorrow", fallback},
        {"", fallback},
    };
    for (const Case& c : cases) {
        writeDisk(QByteArray("[Filter]\nFilterDueFirst=") + c.text + '\n');
        EXPECT_EQ(TExtendedIniFile(path()).ReadDateTime(QStringLiteral("Filter"), QStringLiteral("FilterDueFirst"), fallback),
                  c.expected)
            << c.text;
    }
}

TEST_F(ExtendedIniFileTest, MissingFileReadsDefaultsAndIsCreatedEmpty)
{
    {
        const TExtendedIniFile ini(path());
        EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("Left"), QStringLiteral("-1")), QStringLiteral("-1"));
        EXPECT_FALSE(ini.SectionExists(QStringLiteral("General")));
    }
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_TRUE(readDisk().isEmpty());
}

TEST_F(ExtendedIniFileTest, NamesAndValuesTheFormatCannotHoldAreRefused)
{
    TExtendedIniFile ini(path());
    const QString s = QStringLiteral("S");
    const QString k = QStringLiteral("K");
    EXPECT_THROW(ini.WriteString(s, k, QStringLiteral("two\nlines")), std::invalid_argument);
    EXPECT_THROW(ini.WriteString(s, k, QStringLiteral("cr\r")), std::invalid_argument);
    EXPECT_THROW(ini.WriteString(s, QStringLiteral("a=b"), QString()), std::invalid_argument);
    EXPECT_THROW(ini.WriteString(s, QStringLiteral(";c"), QString()), std::invalid_argument);
    EXPECT_THROW(ini.WriteString(s, QStringLiteral(" K"), QString()), std::invalid_argument);
    EXPECT_THROW(ini.WriteString(s, QString(), QString()), std::invalid_argument);
    EXPECT_THROW(ini.WriteString(QStringLiteral("a]b"), k, QString()), std::invalid_argument);
    EXPECT_THROW(ini.WriteString(QString(), k, QString()), std::invalid_argument);
    ini.UpdateFile();
    EXPECT_TRUE(readDisk().isEmpty());
}

TEST_F(ExtendedIniFileTest, AFileThatCannotBeReadIsReportedAtCreation)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("orvex.ini")));
    try {
        TExtendedIniFile ini(path());
        FAIL() << "no error raised";
    } catch (const EOwnHandledError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot open file \"") + path() + QStringLiteral("\". ")))
            << error.what();
    }
}

TEST_F(ExtendedIniFileTest, AFailedSaveNamesTheFileAndLeavesItWhole)
{
    const QString folder = m_dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/orvex.ini");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[General]\nLeft=1\n");
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(folder + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "folder permissions do not bind this user (root)";
    }
    {
        TExtendedIniFile ini(file);
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Left"), 2);
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "no error raised";
        } catch (const EOwnHandledError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot create file \"") + file + QStringLiteral("\". ")))
                << error.what();
        }
    } // the destructor tries again and must not throw
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(TExtendedIniFile(file).ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), 0), 1);
}

TEST_F(ExtendedIniFileTest, ASaveIntoAMissingFolderIsReported)
{
    const QString file = m_dir.filePath(QStringLiteral("gone/orvex.ini"));
    TExtendedIniFile ini(file);
    ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Left"), 2);
    EXPECT_THROW(ini.UpdateFile(), EOwnHandledError);
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
