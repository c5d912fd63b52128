#include "library/core/ExtendedIniFile.h"

#include "library/core/Clock.h"
#include "library/core/FileHelpers.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QtDebug>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Names compare without regard to case as QString::compare does it, one
// code point folded at a time, so that equal names are equal hash keys.
QString foldedName(const QString& name)
{
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            folded += QChar(QChar::highSurrogate(c));
            folded += QChar(QChar::lowSurrogate(c));
        } else {
            folded += QChar(static_cast<char16_t>(c));
        }
    }
    return folded;
}

QString decodeLine(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Settings written on Windows by older versions are in its code page.
    QStringDecoder windows1252("windows-1252", QStringDecoder::Flag::Stateless);
    if (windows1252.isValid())
        return windows1252(bytes);
    return QString::fromLatin1(bytes);
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool hasEnclosingQuotes(const QString& value)
{
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

// The private-profile reading of a raw value.
QString profileValue(const QString& raw)
{
    QString value = raw.trimmed();
    if (hasEnclosingQuotes(value))
        value = value.mid(1, value.size() - 2);
    value.truncate(TExtendedIniFile::MaxValueLength);
    return value;
}

// The text to store so that profileValue gives the value back.
QString storedValue(const QString& value)
{
    const bool readWouldChangeIt = !value.isEmpty()
        && (value.front().isSpace() || value.back().isSpace() || hasEnclosingQuotes(value));
    return readWouldChangeIt ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

void checkSectionName(const QString& section)
{
    if (section.isEmpty() || section != section.trimmed() || hasLineBreak(section) || section.contains(QLatin1Char(']')))
        throw std::invalid_argument("Invalid ini section name: " + section.toStdString());
}

void checkKeyName(const QString& key)
{
    if (key.isEmpty() || key != key.trimmed() || hasLineBreak(key) || key.contains(QLatin1Char('='))
        || key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')))
        throw std::invalid_argument("Invalid ini key name: " + key.toStdString());
}

// Every date-time is written in one fixed form: year first with four digits
// and milliseconds, so neither the user's formats nor a century guess can
// change the value on its way back.
const QString FixedDateFormat = QStringLiteral("yyyy-MM-dd");
const QString FixedTimeFormats[] = {QStringLiteral("hh:mm:ss.zzz"), QStringLiteral("hh:mm:ss")};

QString dateTimeText(TDateTime value)
{
    // The format overloads of QDate and QTime write in the C locale.
    return value.date().toString(FixedDateFormat) + QLatin1Char(' ') + value.time().toString(FixedTimeFormats[0]);
}

// Earlier versions wrote the locale's short date and long time (the date
// alone at midnight), with the year in four digits; files from elsewhere
// may hold the locale's own two-digit year.
struct LocaleDateForm {
    QString format;
    bool twoDigitYear;
};

std::vector<LocaleDateForm> localeDateForms()
{
    const QString shortFormat = QLocale().dateFormat(QLocale::ShortFormat);
    if (shortFormat.contains(QLatin1String("yyyy")) || !shortFormat.contains(QLatin1String("yy")))
        return {{shortFormat, false}};
    QString fourDigits = shortFormat;
    fourDigits.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return {{fourDigits, false}, {shortFormat, true}};
}

// The locale's time formats without the time zone, which a stored local
// time does not have.
QStringList localeTimeFormats()
{
    QStringList formats;
    for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        QString format;
        bool quoted = false;
        for (const QChar c : QLocale().timeFormat(type)) {
            if (c == QLatin1Char('\''))
                quoted = !quoted;
            if (quoted || c != QLatin1Char('t'))
                format += c;
        }
        formats.append(format.simplified());
    }
    return formats;
}

// Qt reads a two-digit year as 19xx; it is put in the hundred years that
// begin fifty years before today instead.
QDate withCenturyWindow(const QDate& date)
{
    const int windowStart = Clock::Today().date().year() - 50;
    int year = windowStart - windowStart % 100 + date.year() % 100;
    if (year < windowStart)
        year += 100;
    return QDate(year, date.month(), date.day());
}

QDate parseLocaleDate(const QString& text)
{
    const QLocale locale;
    for (const LocaleDateForm& form : localeDateForms()) {
        const QDate date = locale.toDate(text, form.format);
        if (date.isValid())
            return form.twoDigitYear ? withCenturyWindow(date) : date;
    }
    return {};
}

QTime parseTime(const QString& text, const QStringList& formats, const QLocale& locale)
{
    for (const QString& format : formats) {
        const QTime time = locale.toTime(text, format);
        if (time.isValid())
            return time;
    }
    return {};
}

// The date alone, or the date, blanks and a time. Date and time are parsed
// apart: as one local date-time, a time that a daylight-saving change skips
// would not parse at all.
template <typename DateParser>
std::optional<TDateTime> parseDateAndTime(const QString& text, DateParser parseDate, const QStringList& timeFormats,
                                          const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (const QDate date = parseDate(trimmed); date.isValid())
        return TDateTime::fromDate(date);
    for (qsizetype blank = trimmed.indexOf(QLatin1Char(' ')); blank > 0;
         blank = trimmed.indexOf(QLatin1Char(' '), blank + 1)) {
        const QDate date = parseDate(trimmed.left(blank));
        const QTime time = parseTime(trimmed.mid(blank + 1).trimmed(), timeFormats, locale);
        if (date.isValid() && time.isValid())
            return TDateTime::fromDateTime(date, time);
    }
    return std::nullopt;
}

// The fixed form first; the locale's forms only for files of earlier versions.
std::optional<TDateTime> parseDateTime(const QString& text)
{
    const auto fixedDate = [](const QString& part) { return QDate::fromString(part, FixedDateFormat); };
    const QStringList fixedTimes(std::begin(FixedTimeFormats), std::end(FixedTimeFormats));
    if (const auto value = parseDateAndTime(text, fixedDate, fixedTimes, QLocale::c()))
        return value;
    return parseDateAndTime(text, parseLocaleDate, localeTimeFormats(), QLocale());
}

int asciiDigit(QChar c, int base)
{
    const char16_t u = c.unicode();
    int digit = -1;
    if (u >= u'0' && u <= u'9')
        digit = u - u'0';
    else if (u >= u'a' && u <= u'f')
        digit = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        digit = u - u'A' + 10;
    return digit < base ? digit : -1;
}

// A whole number in decimal with an optional sign, or in hexadecimal after
// "$" or "0x". Hexadecimal gives the 32 bits as written ($FFFFFFFF is -1)
// so that colours and masks of every value read back; decimal must fit.
std::optional<std::int32_t> parseInteger(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.mid(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return std::nullopt;

    std::uint64_t magnitude = 0;
    for (const QChar c : text) {
        const int digit = asciiDigit(c, base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > 0xFFFFFFFFu)
            return std::nullopt;
    }
    if (base == 16) {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

// The file as a list of lines. Each line keeps its bytes so that whatever
// the program does not change is written back exactly as it was read.
class TExtendedIniFile::Document {
public:
    static Document parse(QByteArray content)
    {
        Document document;
        document.m_bom = content.startsWith(Utf8Bom);
        if (document.m_bom)
            content.remove(0, Utf8Bom.size());
        // "\r\n", "\n" and a lone "\r" all end a line, so no value read ever
        // holds a line break. Each line keeps its own ending for the way back.
        qsizetype start = 0;
        for (qsizetype i = 0; i < content.size(); ++i) {
            const char c = content.at(i);
            if (c != '\n' && c != '\r')
                continue;
            const qsizetype endingLength = c == '\r' && i + 1 < content.size() && content.at(i + 1) == '\n' ? 2 : 1;
            Line line = Line::fromBytes(content.mid(start, i - start));
            // Shared copies: a large file does not get one allocation per line for them.
            static const QByteArray Lf("\n"), CrLf("\r\n"), Cr("\r");
            line.ending = c == '\n' ? Lf : endingLength == 2 ? CrLf : Cr;
            if (document.m_lines.empty())
                document.m_lineBreak = line.ending;
            document.m_lines.push_back(std::move(line));
            i += endingLength - 1;
            start = i + 1;
        }
        if (start < content.size())
            document.m_lines.push_back(Line::fromBytes(content.mid(start)));
        return document;
    }

    QByteArray serialize() const
    {
        QByteArray content = m_bom ? Utf8Bom : QByteArray();
        for (const Line& line : m_lines)
            content += line.bytes + line.ending;
        return content;
    }

    std::optional<QString> value(const QString& section, const QString& key) const
    {
        const std::optional<std::size_t> line = findKey(section, key);
        if (!line)
            return std::nullopt;
        return profileValue(m_lines[*line].rawValue());
    }

    QStringList keys(const QString& section) const
    {
        QStringList names;
        if (const IndexedSection* found = findSection(section))
            for (std::size_t i = found->header + 1; i < found->end; ++i)
                if (m_lines[i].kind == Line::Kind::Key)
                    names.append(m_lines[i].name);
        return names;
    }

    bool hasSection(const QString& section) const { return findSection(section) != nullptr; }
    bool hasKey(const QString& section, const QString& key) const { return findKey(section, key).has_value(); }

    void setValue(const QString& section, const QString& key, const QString& value)
    {
        // The changed line keeps its place and its name: the index stands.
        if (const std::optional<std::size_t> line = findKey(section, key)) {
            Line changed = Line::key(m_lines[*line].name, value);
            changed.ending = m_lines[*line].ending;
            m_lines[*line] = std::move(changed);
            return;
        }
        if (IndexedSection* found = findSection(section)) {
            const std::size_t at = endOfContent(*found);
            insertLine(at, Line::key(key, value));
            // Kept up to date rather than built again, so that a save adding
            // every key to a large file stays linear in its size.
            shiftIndex(at);
            keysOf(*found).try_emplace(foldedName(key), at);
            return;
        }
        if (!m_lines.empty() && !m_lines.back().isBlank())
            insertLine(m_lines.size(), Line::fromBytes({}));
        insertLine(m_lines.size(), Line::fromBytes('[' + section.toUtf8() + ']'));
        insertLine(m_lines.size(), Line::key(key, value));
        m_index.reset();
    }

    void removeKey(const QString& section, const QString& key)
    {
        const IndexedSection* found = findSection(section);
        if (!found)
            return;
        const QString folded = foldedName(key);
        const std::size_t header = found->header;
        for (std::size_t i = found->end; i-- > header + 1;)
            if (m_lines[i].kind == Line::Kind::Key && foldedName(m_lines[i].name) == folded)
                eraseLines(i, i + 1);
    }

    // Every section of the name goes, with its lines.
    void removeSection(const QString& section)
    {
        while (const IndexedSection* found = findSection(section))
            eraseLines(found->header, found->end);
    }

private:
    struct Line {
        enum class Kind { Other, Section, Key };

        static Line fromBytes(QByteArray bytes)
        {
            Line line{Kind::Other, std::move(bytes), {}, {}, {}};
            const QString text = decodeLine(line.bytes).trimmed();
            const qsizetype equals = text.indexOf(QLatin1Char('='));
            const qsizetype closing = text.lastIndexOf(QLatin1Char(']'));
            if (text.startsWith(QLatin1Char('[')) && closing > 0) {
                line.kind = Kind::Section;
                line.name = text.mid(1, closing - 1).trimmed();
            } else if (equals > 0 && !text.startsWith(QLatin1Char(';'))) {
                line.kind = Kind::Key;
                line.name = text.left(equals).trimmed();
                line.text = text;
            }
            return line;
        }

        static Line key(const QString& name, const QString& value)
        {
            const QString text = name + QLatin1Char('=') + storedValue(value);
            return {Kind::Key, text.toUtf8(), name, text, {}};
        }

        QString rawValue() const { return text.mid(text.indexOf(QLatin1Char('=')) + 1); }
        bool isBlank() const { return kind == Kind::Other && bytes.trimmed().isEmpty(); }

        Kind kind;
        QByteArray bytes;  // as on disk, without the line break
        QString name;      // of the section or key
        QString text;      // the decoded key line
        QByteArray ending; // the line break after it; empty only on a last line without one
    };

    // Every line but the last ends in a line break. A new line takes the
    // file's own; at the end of a file that has none after its last line,
    // the new last line goes without one too.
    void insertLine(std::size_t at, Line line)
    {
        line.ending = m_lineBreak;
        if (at == m_lines.size() && !m_lines.empty() && m_lines.back().ending.isEmpty()) {
            m_lines.back().ending = m_lineBreak;
            line.ending.clear();
        }
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    }

    // Removals are rare: the index is built again at the next lookup.
    void eraseLines(std::size_t first, std::size_t last)
    {
        const bool endedWithoutBreak = !m_lines.empty() && m_lines.back().ending.isEmpty();
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(last));
        if (endedWithoutBreak && !m_lines.empty())
            m_lines.back().ending.clear();
        m_index.reset();
    }

    // The first section of a name and the first key of a name in it, found
    // through hashes of the folded names: a lookup costs the same however
    // many lines the file has. The sections are indexed in one pass over the
    // lines, the keys of a section at its first key lookup, so that a large
    // section nobody asks for costs no more than its parse.
    using KeyIndex = std::unordered_map<QString, std::size_t>;
    struct IndexedSection {
        std::size_t header = 0;
        std::size_t end = 0; // the next section's header, or the end of the file
        std::optional<KeyIndex> keys;
    };
    // Node-based, so that a section's entry stays where it is while others
    // are added; try_emplace keeps the first of a name.
    using Index = std::unordered_map<QString, IndexedSection>;

    Index& index() const
    {
        if (!m_index)
            m_index = buildIndex();
        return *m_index;
    }

    Index buildIndex() const
    {
        Index index;
        IndexedSection* current = nullptr; // null in a later section of a name already seen
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].kind != Line::Kind::Section)
                continue;
            if (current)
                current->end = i;
            const auto [entry, first] = index.try_emplace(foldedName(m_lines[i].name), IndexedSection{i, i + 1, {}});
            current = first ? &entry->second : nullptr;
        }
        if (current)
            current->end = m_lines.size();
        return index;
    }

    KeyIndex& keysOf(IndexedSection& section) const
    {
        if (!section.keys) {
            KeyIndex& keys = section.keys.emplace();
            for (std::size_t i = section.header + 1; i < section.end; ++i)
                if (m_lines[i].kind == Line::Kind::Key)
                    keys.try_emplace(foldedName(m_lines[i].name), i);
        }
        return *section.keys;
    }

    // A line was inserted at `at`: everything from there on moves down by one.
    void shiftIndex(std::size_t at)
    {
        for (auto& [name, section] : index()) {
            if (section.header >= at)
                ++section.header;
            if (section.end >= at)
                ++section.end;
            if (section.keys)
                for (auto& [key, line] : *section.keys)
                    if (line >= at)
                        ++line;
        }
    }

    IndexedSection* findSection(const QString& section) const
    {
        Index& sections = index();
        const auto found = sections.find(foldedName(section));
        return found == sections.end() ? nullptr : &found->second;
    }

    // Just after the section's last line that is not blank, so the blank
    // lines that part it from the next section stay after a new key.
    std::size_t endOfContent(const IndexedSection& section) const
    {
        std::size_t end = section.end;
        while (end > section.header + 1 && m_lines[end - 1].isBlank())
            --end;
        return end;
    }

    std::optional<std::size_t> findKey(const QString& section, const QString& key) const
    {
        IndexedSection* found = findSection(section);
        if (!found)
            return std::nullopt;
        const KeyIndex& keys = keysOf(*found);
        const auto line = keys.find(foldedName(key));
        if (line == keys.end())
            return std::nullopt;
        return line->second;
    }

    std::vector<Line> m_lines;
    bool m_bom = false;
    QByteArray m_lineBreak = "\n"; // the file's first, given to new lines
    // Built at the first lookup; kept up to date as keys are added.
    mutable std::optional<Index> m_index;
};

namespace {

// What changes whenever the file's content may have: a rewrite in place
// moves the modification time, a save through a new file changes the inode.
// File systems stamp times coarsely (a clock tick, two seconds on FAT), so a
// rewrite of the same size right after the last one can keep its time: a
// version is trusted only once its time lies safely in the past, as it does
// for a settings file saved at the last exit.
struct FileVersion {
    static constexpr std::int64_t SettledAfterNs = 3'000'000'000;

    bool exists = false;
    off_t size = 0;
    timespec modified{};
    dev_t device = 0;
    ino_t inode = 0;
    bool settled = false; // no later change can have kept this version's time

    static FileVersion of(const QByteArray& encodedName)
    {
        // The time is taken first: a change made meanwhile is not settled.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        struct stat info {};
        if (::stat(encodedName.constData(), &info) != 0)
            return {};
        const std::int64_t age = (static_cast<std::int64_t>(now.tv_sec) - info.st_mtim.tv_sec) * 1'000'000'000
            + (now.tv_nsec - info.st_mtim.tv_nsec);
        return {true, info.st_size, info.st_mtim, info.st_dev, info.st_ino, age >= SettledAfterNs};
    }

    // Whether a copy parsed at version `parsed` still stands for this one.
    bool sameAs(const FileVersion& parsed) const
    {
        return exists == parsed.exists && size == parsed.size && modified.tv_sec == parsed.modified.tv_sec
            && modified.tv_nsec == parsed.modified.tv_nsec && device == parsed.device && inode == parsed.inode
            && (parsed.settled || !exists);
    }
};

// Whether the file holds exactly content, compared piece by piece as it is
// read into piece, so that a large file is not copied whole. The caller
// knows the file to be of the content's size.
bool holdsContent(const QByteArray& encodedName, const QByteArray& content, QByteArray& piece)
{
    const TReadOnlyFile file(encodedName);
    if (file.Descriptor() < 0)
        return false;
    piece.resize(std::min<qsizetype>(1 << 16, content.size()));
    for (qsizetype at = 0; at < content.size();) {
        const ssize_t got = ::read(file.Descriptor(), piece.data(), size_t(std::min(piece.size(), content.size() - at)));
        if (got <= 0 || std::memcmp(piece.constData(), content.constData() + at, size_t(got)) != 0)
            return false;
        at += got;
    }
    return true;
}

} // namespace

struct TExtendedIniFile::DiskCopy {
    // Taken before the file was read: a change made while it was being read
    // then shows as a new version at the next read.
    FileVersion version;
    // What was read, and parsed into document.
    QByteArray content;
    Document document;
    // Room for what a comparison with content reads, kept for the next one.
    QByteArray piece;
};

TExtendedIniFile::TExtendedIniFile(const QString& fileName)
    : m_fileName(fileName), m_encodedName(QFile::encodeName(fileName))
{
    const FileVersion version = FileVersion::of(m_encodedName);
    QByteArray content = QFile::exists(fileName) ? ReadFileContent(fileName) : QByteArray();
    Document document = Document::parse(content);
    m_memory = std::make_unique<Document>(document);
    m_disk = std::make_unique<DiskCopy>(DiskCopy{version, std::move(content), std::move(document), {}});
}

TExtendedIniFile::~TExtendedIniFile()
{
    if (m_saved)
        return;
    try {
        UpdateFile();
    } catch (const std::exception& error) {
        qWarning("%s", error.what());
    }
}

const TExtendedIniFile::Document& TExtendedIniFile::diskDocument() const
{
    const FileVersion version = FileVersion::of(m_encodedName);
    if (version.sameAs(m_disk->version))
        return m_disk->document;
    // A file changed just now is read at every read, since its time cannot
    // tell a further change; comparing is much cheaper than parsing again.
    const QByteArray& parsed = m_disk->content;
    const bool unchanged = version.exists
        ? version.size == parsed.size() && holdsContent(m_encodedName, parsed, m_disk->piece)
        : parsed.isEmpty();
    if (!unchanged) {
        // Unlike the constructor, a read never fails: a file that cannot be
        // read now reads as empty, so every value falls back to its default.
        QFile file(m_fileName);
        QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        m_disk->document = Document::parse(content);
        m_disk->content = std::move(content);
        ++m_parseCount;
    }
    m_disk->version = version;
    return m_disk->document;
}

QString TExtendedIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    return diskDocument().value(Section, Ident).value_or(Default);
}

std::int32_t TExtendedIniFile::ReadInteger(const QString& Section, const QString& Ident, std::int32_t Default) const
{
    return parseInteger(ReadString(Section, Ident, QString())).value_or(Default);
}

bool TExtendedIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

TDateTime TExtendedIniFile::ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const
{
    return parseDateTime(ReadString(Section, Ident, QString())).value_or(Default);
}

QStringList TExtendedIniFile::ReadSection(const QString& Section) const
{
    return diskDocument().keys(Section);
}

bool TExtendedIniFile::SectionExists(const QString& Section) const
{
    return diskDocument().hasSection(Section);
}

bool TExtendedIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    return diskDocument().hasKey(Section, Ident);
}

void TExtendedIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    checkSectionName(Section);
    checkKeyName(Ident);
    if (hasLineBreak(Value))
        throw std::invalid_argument("An ini value cannot hold a line break: " + Ident.toStdString());
    m_memory->setValue(Section, Ident, Value);
    m_saved = false;
}

void TExtendedIniFile::WriteInteger(const QString& Section, const QString& Ident, std::int32_t Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TExtendedIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TExtendedIniFile::WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, dateTimeText(Value));
}

void TExtendedIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    m_memory->removeKey(Section, Ident);
    m_saved = false;
}

void TExtendedIniFile::EraseSection(const QString& Section)
{
    m_memory->removeSection(Section);
    m_saved = false;
}

void TExtendedIniFile::UpdateFile()
{
    WriteFileContent(m_fileName, m_memory->serialize());
    m_saved = true;
}
