/*
 * Tests TExtendedIniFile, an INI reader and writer whose reads go to the disk at each call while
 * its writes wait until UpdateFile() or the destructor saves them. A fixture gives every test a
 * fresh temporary folder and raw byte helpers that write and read the file around the object, so
 * the tests can check the exact bytes a save produces. The cases cover what a save keeps in place
 * (unknown lines, comments, line endings, damaged bytes), the private-profile rules for reading
 * values, integer, boolean and date-time forms, when the file is parsed again, and the errors
 * raised for names it cannot hold, unreadable files and failed saves.
 */
#include "library/core/Clock.h"
#include "library/core/ExtendedIniFile.h"
#include "library/core/FileHelpers.h"
#include "tests/support/FileSizeLimit.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <stdexcept>

namespace {

// Bytes of a literal, embedded zero bytes included.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N])
{
    // N counts the literal's closing zero, so N - 1 is its length; the pointer-and-size
    // constructor keeps embedded zero bytes that a plain char pointer would stop at.
    return QByteArray(literal, N - 1);
}

// QTemporaryDir removes its folder and contents when the fixture is destroyed, so no file carries
// over from one test to the next.
class ExtendedIniFileTest : public testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("orvex.ini")); }

    void writeDisk(const QByteArray& content) const
    {
        QFile file(path());
        // A failed ASSERT in this void helper returns from the helper only; the calling test goes
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray readDisk() const
    {
        QFile file(path());
        // A missing or unreadable file reads as empty bytes, which several tests use to check that
        // nothing was saved.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// The value written by WriteInteger stays unseen until the save: reads give 10, then the hand-made
// 30, and only after UpdateFile() does 20 come back.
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

// Names are matched without regard to case, so "General", "GENERAL" and "general" all hit
// "[general]", and "Left" rewrites the "LEFT = 10" line in place with the file's spelling of the
// key and no blanks around "=". A new key goes after the section's last key line, before its blank
// line, WriteBool(false) is saved as 0, an empty string still makes a key with nothing after "=",
// and a new section goes at the end behind an empty line.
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

// Reading alone must leave every byte as it was: CRLF endings, a UTF-8 byte-order mark, a missing
// last line end, embedded zero bytes and an unclosed header all come back unchanged. Left must
// still read above zero in each case, so the byte-order mark does not hide the first header.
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

TEST_F(ExtendedIniFileTest, EachLineKeepsItsOwnLineEnding)
{
    struct Case {
        QByteArray before;
        QByteArray after; // Left changed, Top added to [General], a new section
    };
    // In the third case the added lines take "\n", the ending of the first line, not the "\r\n" of
    // Left; "Name=x" gets that ending once Top follows it, and the last saved line again ends with
    // none, as the file did.
    const Case cases[] = {
        {"[General]\r\nLeft=1\nName=x\r\n", "[General]\r\nLeft=2\nName=x\r\nTop=5\r\n\r\n[Filter]\r\nMode=1\r\n"},
        {"[General]\rLeft=1\rName=x\r", "[General]\rLeft=2\rName=x\rTop=5\r\r[Filter]\rMode=1\r"},
        {"[General]\nLeft=1\r\nName=x", "[General]\nLeft=2\r\nName=x\nTop=5\n\n[Filter]\nMode=1"},
    };
    for (const Case& c : cases) {
        writeDisk(c.before);
        {
            const TExtendedIniFile ini(path());
            EXPECT_EQ(ini.ReadString(QStringLiteral("General"), QStringLiteral("Name"), QString()),
                      QStringLiteral("x"));
        }
        EXPECT_EQ(readDisk(), c.before) << "a file only read from is written back as it was: "
                                        << c.before.toHex().constData();
        {
            TExtendedIniFile ini(path());
            ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Left"), 2);
            ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Top"), 5);
            ini.WriteInteger(QStringLiteral("Filter"), QStringLiteral("Mode"), 1);
        }
        EXPECT_EQ(readDisk(), c.after) << c.before.toHex().constData();
    }
}

// A value read from the file can always be written back: a lone carriage
// return is a line end, so no value read holds a line break.
TEST_F(ExtendedIniFileTest, ALoneCarriageReturnEndsALine)
{
    const QByteArray content("[General]\nPrinterName=HP\rLeft=4\r\nTop=3\n");
    writeDisk(content);
    {
        TExtendedIniFile ini(path());
        const QString printer = ini.ReadString(QStringLiteral("General"), QStringLiteral("PrinterName"), QString());
        EXPECT_EQ(printer, QStringLiteral("HP"));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 4);
        // The lone carriage return ends the PrinterName line before "Left=4", so the section lists
        // three keys, and writing the read name back leaves the file byte for byte.
        EXPECT_EQ(ini.ReadSection(QStringLiteral("General")),
                  (QStringList{QStringLiteral("PrinterName"), QStringLiteral("Left"), QStringLiteral("Top")}));
        EXPECT_NO_THROW(ini.WriteString(QStringLiteral("General"), QStringLiteral("PrinterName"), printer));
        EXPECT_NO_THROW(ini.UpdateFile());
    }
    EXPECT_EQ(readDisk(), content);
}

// Reads the modification time with nanoseconds through POSIX stat; a failed stat is recorded as a
// test failure and the zeroed time is returned.
timespec modificationTime(const QString& file)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    return info.st_mtim;
}

void setModificationTime(const QString& file, const timespec& time)
{
    const timespec times[2] = {time, time};
    // Both entries are the same, so access and modification times are set alike; the path is taken
    // relative to the current folder.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
}

// Writes over the file's bytes without making a new file (same inode).
void overwriteInPlace(const QString& file, const QByteArray& content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(content), content.size());
    // The resize cuts off any tail when the new bytes are shorter; with an equal-length write the
    // size stays as it was, which the cache test relies on.
    ASSERT_TRUE(f.resize(content.size()));
}

// Each read goes to the disk, but a file saved a while ago is parsed again
// only when its size, modification time or inode says it changed. A rewrite
// that keeps all three is therefore not seen, which shows that an unchanged
// file is not parsed again at every read.
TEST_F(ExtendedIniFileTest, ReadsParseTheFileAgainOnlyWhenItChanged)
{
    const auto left = [](const TExtendedIniFile& ini) {
        return ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1);
    };
    writeDisk("[General]\nLeft=1\n");
    timespec saved = modificationTime(path());
    // An hour back the file no longer counts as changed just now, so reads may use the parsed
    // copy; without this the in-place rewrite below would be seen.
    saved.tv_sec -= 3600; // saved at the last exit, an hour ago
    setModificationTime(path(), saved);
    const TExtendedIniFile ini(path());
    EXPECT_EQ(left(ini), 1);

    overwriteInPlace(path(), "[General]\nLeft=2\n");
    setModificationTime(path(), saved);
    EXPECT_EQ(left(ini), 1) << "same size, time and inode: the parsed copy is used";

    timespec later = saved;
    // One nanosecond more, kept inside the second by the modulo, makes the times differ only in
    // the fraction, so reading 2 shows that nanoseconds alone count as a change.
    later.tv_nsec = (later.tv_nsec + 1) % 1000000000;
    setModificationTime(path(), later);
    EXPECT_EQ(left(ini), 2) << "a new modification time";

    overwriteInPlace(path(), "[General]\nLeft=33\n");
    setModificationTime(path(), later);
    // "Left=33" is one byte longer than "Left=2" and the time is set back to later, so only the
    // size differs.
    EXPECT_EQ(left(ini), 33) << "a new size";

    const QString aside = m_dir.filePath(QStringLiteral("aside.ini"));
    {
        QFile file(aside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nLeft=44\n");
    }
    setModificationTime(aside, later);
    ASSERT_TRUE(QFile::remove(path()));
    // The new file has the same size and time as the one it replaces, so only its inode tells that
    // it changed.
    ASSERT_TRUE(QFile::rename(aside, path()));
    EXPECT_EQ(left(ini), 44) << "a new file in its place";

    ASSERT_TRUE(QFile::remove(path()));
    // With the file gone the read falls back to the default -1, not the last parsed 44.
    EXPECT_EQ(left(ini), -1) << "a file removed";
}

// A file system may stamp two writes close together with the same time: a
// file changed just now is read at every read, so a second change of the
// same size that kept the time is seen all the same.
TEST_F(ExtendedIniFileTest, AFileChangedJustNowIsReadAtEveryRead)
{
    writeDisk("[General]\nLeft=1\n");
    const timespec written = modificationTime(path());
    const TExtendedIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 1);

    overwriteInPlace(path(), "[General]\nLeft=2\n");
    // Size, time and inode now match the parse of "Left=1", yet the read gives 2: a file written
    // moments ago is read again whatever its stamps say.
    setModificationTime(path(), written);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 2);
}

// A start right after the settings were written reads a file changed just
// now: it is read again at every read, but parsed again only when what it
// holds changed, so the few hundred reads of a load parse it once.
TEST_F(ExtendedIniFileTest, AFileChangedJustNowIsParsedAgainOnlyWhenItsContentChanged)
{
    writeDisk("[General]\nLeft=1\n");
    const timespec written = modificationTime(path());
    const TExtendedIniFile ini(path());
    // The constructor's own read is the first parse.
    ASSERT_EQ(ini.ParseCount(), 1);
    for (int read = 0; read < 100; ++read)
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 1);
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("General")));
    EXPECT_EQ(ini.ParseCount(), 1) << "the same content is not parsed again";

    overwriteInPlace(path(), "[General]\nLeft=2\n");
    // Size, time and inode stay the same, so only the bytes read can show the change; the two
    // reads after it raise the count from 1 to 2, not to 3.
    setModificationTime(path(), written);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 2);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1), 2);
    EXPECT_EQ(ini.ParseCount(), 2) << "a change of content is parsed once";
}

TEST_F(ExtendedIniFileTest, DamagedFileReadsAsTheLinesThatParse)
{
    // The cut-off last line has no "=", so it makes no key, yet the "[Filter]" header before it
    // still opens a section.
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
    // The save rewrites Left in place and copies the lines it could not use, the non-UTF-8 one
    // included, byte for byte.
    EXPECT_TRUE(saved.contains(bytes("\x00\xFF\xFE\x01garbage=\x80\n")));
    EXPECT_TRUE(saved.contains(bytes("City=M\xFC" "nchen\n")));
    EXPECT_TRUE(saved.startsWith("[General]\nLeft=8\n"));
}

// A value is trimmed of blanks, then one matching pair of quotes, single or double, is removed
// from its ends; unbalanced or mixed quotes and a lone quote stay as written, and doubled quotes
// lose only their outer pair. Section and key are matched without case, the key without the blanks
// around it, a value may hold further "=" signs, and a line starting with ";" is no key.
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
    // Reading returns exactly MaxValueLength characters of the 40000, so a longer value is cut to
    // that length.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Long"), QString()).size(), TExtendedIniFile::MaxValueLength);
}

TEST_F(ExtendedIniFileTest, FirstSectionAndFirstKeyOfANameCount)
{
    // Reads use the first section of a name and the first key of a name in it: K gives 1, and
    // OnlyLater, which is only in the later "[a]", is not found, while ReadSection lists both K
    // lines of the first [A].
    writeDisk("[A]\nK=1\nK=2\n[B]\nX=0\n[a]\nK=3\nOnlyLater=4\n");
    TExtendedIniFile ini(path());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("K"), 0), 1);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("OnlyLater")));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("a")), QStringList({QStringLiteral("K"), QStringLiteral("K")}));

    // Deleting "k" removes both K lines of the first [A] but leaves its header and the K in the
    // later "[a]".
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("k"));
    ini.UpdateFile();
    EXPECT_EQ(readDisk(), QByteArray("[A]\n[B]\nX=0\n[a]\nK=3\nOnlyLater=4\n"));

    // EraseSection removes every section of the name, the later "[a]" and its keys too.
    ini.EraseSection(QStringLiteral("A"));
    ini.UpdateFile();
    EXPECT_EQ(readDisk(), QByteArray("[B]\nX=0\n"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("A")));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("A")).isEmpty());
}

// Writes that add keys to one section move every later line: each later
// key, and the first section of a name, must still be found where it now is.
TEST_F(ExtendedIniFileTest, KeysAddedBeforeLaterSectionsLeaveThemFound)
{
    // Every write to "A" or "a" lands in the first [A], so "late" is added there although a later
    // "[a]" holds it; a new key added there shifts each later section, which must still be found
    // for the next writes.
    writeDisk("[A]\nÄrger=1\n\n[B]\nb=1\n[a]\nlate=1\n[C]\nc=1\n");
    TExtendedIniFile ini(path());
    ini.WriteString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
    ini.WriteString(QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("5"));
    ini.WriteString(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("5"));
    // "äRGER" matches "Ärger", so case-blind matching covers letters beyond ASCII, and the key
    // keeps the file's spelling.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("äRGER"), QStringLiteral("6"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("late"), QStringLiteral("7"));
    ini.WriteString(QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("8"));
    // This removes the "x" written first, so it is missing from the saved file.
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("X"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("after"), QStringLiteral("9"));
    ini.WriteString(QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("2"));
    ini.UpdateFile();
    EXPECT_EQ(readDisk(), QByteArray("[A]\nÄrger=6\nz=3\nlate=7\nafter=9\n\n"
                                     "[B]\nb=5\ny=8\n[a]\nlate=1\n[C]\nc=5\n\n[D]\nd=1\ne=2\n"));
    // ReadSection lists the first [A]'s keys in file order and in their saved spelling.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("a")),
              QStringList({QStringLiteral("Ärger"), QStringLiteral("z"), QStringLiteral("late"), QStringLiteral("after")}));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("LATE"), 0), 7);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("c"), QStringLiteral("c"), 0), 5);
}

TEST_F(ExtendedIniFileTest, WrittenValuesReadBackUnchanged)
{
    // Each value is saved and read back through the reading rules above, so values with edge
    // blanks or their own quotes must be written in a form that reads back to the same text, and
    // an empty value must read as empty, not as the default.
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

// Integers are decimal with an optional sign or hex after "$" or "0x", read as 32 bits, so
// "$FFFFFFFF" gives -1; a value outside that range, trailing text, blanks or an empty value gives
// the default 99. A boolean is true for a nonzero integer, false for zero, and takes the default
// true when no integer reads.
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
    // "yes" is no integer, so the boolean default, false here, comes back.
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
    // The same bytes are expected under a US and a German locale, so the written form follows no
    // locale.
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
        // previous was built before setDefault and so holds the default locale of the test run,
        // which is put back for later tests.
        QLocale::setDefault(previous);
    }
}

// The fixed form reads with or without time and milliseconds, and short forms of the locale read
// as well. Two-digit years resolve around the pinned 2026-06-01, so 75 gives 2075 and 77 gives
// 1977. An impossible month, day or hour, a word or an empty value gives the fallback.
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

// A missing file gives defaults without error, and the object leaves an empty file at the path
// when it is destroyed.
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

// Each write throws std::invalid_argument for a value with a line break or carriage return, a key
// holding "=", starting with ";" or a blank, or empty, and a section holding "]" or empty; none of
// them reaches the saved file.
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
    // A folder in the file's place cannot be opened as a file, so the constructor throws
    // EOwnHandledError with a message starting with the quoted path.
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
    const QByteArray old("[General]\nLeft=1\n");
    writeDisk(old);
    {
        // No room for more than the old content: a full disk binds root too.
        const TFileSizeLimit limit(static_cast<rlim_t>(old.size()));
        TExtendedIniFile ini(path());
        // "Name=" and 200 characters make the new content longer than the limit set from the old
        // size, so the save cannot be written in full.
        ini.WriteString(QStringLiteral("General"), QStringLiteral("Name"), QString(200, QLatin1Char('x')));
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "no error raised";
        } catch (const EOwnHandledError& error) {
            const QString expected = QStringLiteral("Cannot write file \"") + path() + QStringLiteral("\". ");
            EXPECT_TRUE(error.message().startsWith(expected)) << error.what();
        }
    } // the destructor tries again and must not throw
    // The old bytes are still there and the folder holds only orvex.ini after both the failed save
    // and the destructor's try.
    EXPECT_EQ(readDisk(), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("orvex.ini")})
        << "no temporary file is left";
}

TEST_F(ExtendedIniFileTest, ASaveIntoAMissingFolderIsReported)
{
    const QString file = m_dir.filePath(QStringLiteral("gone/orvex.ini"));
    // The constructor accepts a path whose folder does not exist; only the save reports it, and no
    // file is made.
    TExtendedIniFile ini(file);
    ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Left"), 2);
    EXPECT_THROW(ini.UpdateFile(), EOwnHandledError);
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
