#include "data/NexusDbHandler.h"

#include "data/DatabaseLock.h"
#include "data/RollbackJournal.h"
#include "library/core/DebugSink.h"
#include "library/core/FileHelpers.h"
#include "library/core/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

constexpr int BusyTimeoutMs = 180000;
// Statement texts are fixed constants, so the cache stays small; the cap only
// guards against a caller that builds many different texts.
constexpr std::size_t MaxCachedStatements = 64;
constexpr char SqliteHeader[] = "SQLite format 3"; // 16 bytes with its zero

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString StatementError(const QString& file, const char* reason, const QString& sql)
{
    return QStringLiteral("Database error in \"%1\": %2.\nStatement: %3")
        .arg(Shown(file), QString::fromUtf8(reason), sql);
}

// "yyyy-MM-dd hh:mm:00": seconds and milliseconds are dropped, not rounded,
// and the separators never follow the locale. 0 gives 1899-12-30 00:00:00.
std::string DateTimeText(TDateTime value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", date.year(), date.month(), date.day(),
                  time.hour(), time.minute());
    return text;
}

bool ReadDigits(const char* text, int count, int& value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Reads "yyyy-MM-dd hh:mm:ss" by hand: loading a large table reads this
// form hundreds of thousands of times, and no time zone may shift it.
std::optional<TDateTime> ParseDateTime(const char* text, int length)
{
    if (length != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, 4, year) || !ReadDigits(text + 5, 2, month) || !ReadDigits(text + 8, 2, day) ||
        !ReadDigits(text + 11, 2, hour) || !ReadDigits(text + 14, 2, minute) || !ReadDigits(text + 17, 2, second))
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return TDateTime::fromDateTime(date, time);
}

// The statement as the debug sink shows it: each "?" outside quotes replaced
// by its value in the program's SQL literal form.
QString ExpandForLog(const QString& sql, const std::vector<QString>& literals)
{
    QString text;
    text.reserve(sql.size() + 16 * static_cast<qsizetype>(literals.size()));
    std::size_t next = 0;
    bool quoted = false;
    for (const QChar c : sql) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u'?' && !quoted && next < literals.size())
            text += literals[next++];
        else
            text += c;
    }
    return text;
}

constexpr char RollbackJournal[] = "-journal";

// A journal holds changes made to its database. Beside a missing or empty
// database file SQLite would start a new database and delete the journal,
// and the changes would be gone once the database is put back.
void RequireNoJournalWithout(const QString& file, bool missing)
{
    for (const char* suffix : {"-wal", RollbackJournal}) {
        const QFileInfo journal(file + QLatin1String(suffix));
        // An empty journal holds nothing to lose, nor does the header alone
        // that a new database's set-up leaves when it is cut short.
        if ((!journal.exists() && !journal.isSymLink()) || (journal.isFile() && journal.size() == 0)
            || (std::strcmp(suffix, RollbackJournal) == 0 && !JournalHoldsPages(journal.filePath())))
            continue;
        throw EDatabaseError(
            QStringLiteral("The database file \"%1\" is %2, but \"%3\" beside it holds changes made to it. The "
                           "program did not start and changed nothing in the folder, so that these changes are not "
                           "lost.\n\nPut the database file back beside \"%3\" and start again. To start with a "
                           "new, empty database instead, move \"%3\" out of the folder first.")
                .arg(Shown(file), missing ? QStringLiteral("missing") : QStringLiteral("empty"),
                     Shown(journal.filePath())));
    }
}

enum class TFound {
    Database,   // a database file, to be opened as it is
    NoDatabase, // no file, or an empty one: a new database takes its place
};

// A file that is not a database must not reach SQLite at all: a stray
// journal beside it would be played back into it on the first read.
TFound RequireDatabaseFile(const QString& file)
{
    const QFileInfo info(file);
    const bool missing = !info.exists() && !info.isSymLink();
    const bool empty = info.isFile() && info.size() == 0;
    if (missing || empty)
        RequireNoJournalWithout(file, missing);
    // An empty file reached through a link is the link's target: SQLite
    // sets it up where it is.
    if (missing || (empty && !info.isSymLink()))
        return TFound::NoDatabase;
    if (!info.isFile())
        throw EDatabaseError(QStringLiteral("\"%1\" is not a database file.").arg(Shown(file)));
    QFile reader(file);
    if (!reader.open(QIODevice::ReadOnly))
        throw EDatabaseError(
            QStringLiteral("Cannot read the database file \"%1\": %2.").arg(Shown(file), reader.errorString()));
    const QByteArray header = reader.read(sizeof SqliteHeader);
    if (!header.isEmpty() && header != QByteArray(SqliteHeader, sizeof SqliteHeader))
        throw EDatabaseError(
            QStringLiteral("The file \"%1\" is not a Vantrel database. It was left unchanged.").arg(Shown(file)));
    return TFound::Database;
}

// The tasks are private: a new database is made readable by its owner only,
// and SQLite gives its journals the database file's permissions. (SQLite
// itself would create it as the file-creation mask allows, mostly 0644.)
void CreatePrivateDatabaseFile(const QString& file)
{
    if (!QFileInfo(file).exists())
        CreateOwnerOnlyFile(file);
}

std::unique_ptr<SQLite::Database> OpenConnection(const QString& file, int moreFlags = 0)
{
    try {
        // A connection is used by the thread that opened it alone, so SQLite
        // need not lock it around every call (a load makes millions of them).
        auto db = std::make_unique<SQLite::Database>(
            QFile::encodeName(file).toStdString(),
            SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX | moreFlags, BusyTimeoutMs);
        if (sqlite3_db_readonly(db->getHandle(), "main") == 1)
            throw EDatabaseError(QStringLiteral("The database file \"%1\" is read-only.").arg(Shown(file)));
        // Reading the catalogue proves the file is a whole database before
        // the journal switch below writes to it.
        db->exec("SELECT count(*) FROM sqlite_master");
        db->exec("PRAGMA journal_mode=WAL");
        db->exec("PRAGMA synchronous=FULL");
        // Parent links are kept by the program itself.
        db->exec("PRAGMA foreign_keys=OFF");
        return db;
    } catch (const SQLite::Exception& error) {
        throw EDatabaseError(QStringLiteral("Cannot open the database file \"%1\": %2.")
                                 .arg(Shown(file), QString::fromUtf8(error.what())));
    }
}

// Removes a file of the program's own; true when it is gone.
bool RemoveOwnFile(const QString& file)
{
    return ::unlink(QFile::encodeName(file).constData()) == 0 || errno == ENOENT;
}

[[noreturn]] void FailToMakeDatabase(const QString& file, const char* step, int error)
{
    throw EDatabaseError(QStringLiteral("Cannot make the new database \"%1\": %2 failed (%3).")
                             .arg(Shown(file), QLatin1String(step), QString::fromLocal8Bit(std::strerror(error))));
}

// A new database is made whole (owner-only, in write-ahead mode) under a
// name of the program's own and takes the database's name in one rename
// once it is on the disk: a start cut short at any moment leaves either no
// database or a whole one, never a half-made file that the next start would
// have to guess about. What a start cut short left under the scratch name
// is the program's own and is made anew; the header alone of a journal that
// the old empty file left (see RequireNoJournalWithout) goes too, since
// SQLite would take it for the new database's and cut that back to nothing.
void PutNewDatabaseInPlace(const QString& file)
{
    const QString scratch = QFileInfo(file).dir().filePath(QLatin1String(DbFile::NewDatabase));
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        if (!RemoveOwnFile(scratch + QLatin1String(suffix)))
            FailToMakeDatabase(scratch, "removing what an earlier start left", errno);
    if (!RemoveOwnFile(file + QLatin1String(RollbackJournal)))
        FailToMakeDatabase(file, "removing the empty journal", errno);
    CreatePrivateDatabaseFile(scratch);
    OpenConnection(scratch, SQLITE_OPEN_NOFOLLOW).reset();
    if (!SyncToDisk(scratch))
        FailToMakeDatabase(scratch, "writing it to the disk", errno);
    if (::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(file).constData()) != 0)
        FailToMakeDatabase(file, "naming it", errno);
    // Some file systems cannot sync a folder; the rename is then as safe as
    // they make any.
    SyncToDisk(QFileInfo(file).path());
}

// The connection's wait for another program's write, other than the usual
// one for the life of this object.
class TBusyWait {
public:
    TBusyWait(SQLite::Database& db, std::optional<int> waitMs) : m_db(waitMs ? db.getHandle() : nullptr)
    {
        if (m_db)
            sqlite3_busy_timeout(m_db, *waitMs);
    }
    ~TBusyWait()
    {
        if (m_db)
            sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    }
    TBusyWait(const TBusyWait&) = delete;
    TBusyWait& operator=(const TBusyWait&) = delete;

private:
    sqlite3* m_db;
};

std::string SavepointName(int depth)
{
    return "vantrel_" + std::to_string(depth);
}

} // namespace

// --- errors ---------------------------------------------------------------

EDatabaseError::EDatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString EDatabaseError::Message() const
{
    return QString::fromUtf8(what());
}

EDatabaseInUse::EDatabaseInUse(const QString& lockFile, const QString& message)
    : EDatabaseError(message), m_lockFile(lockFile)
{
}

// --- one run of a statement ---------------------------------------------------

struct TNexusDbHandler::TCachedStatement {
    TCachedStatement(const SQLite::Database& db, const std::string& sql) : Statement(db, sql) {}
    SQLite::Statement Statement;
    bool Busy = false;
};

TDbQuery::TDbQuery(TNexusDbHandler& db, SQLite::Statement& statement, std::unique_ptr<SQLite::Statement> owned,
                   bool* busy, bool logged)
    : m_db(&db), m_statement(&statement), m_owned(std::move(owned)), m_busy(busy), m_logged(logged)
{
    if (m_busy)
        *m_busy = true;
    ++m_db->m_openQueries;
}

TDbQuery::TDbQuery(TDbQuery&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_statement(other.m_statement), m_owned(std::move(other.m_owned)),
      m_busy(other.m_busy), m_logged(other.m_logged), m_started(other.m_started),
      m_nextParameter(other.m_nextParameter), m_literals(std::move(other.m_literals)),
      m_columns(std::move(other.m_columns))
{
}

TDbQuery::~TDbQuery()
{
    if (!m_db)
        return;
    Finish();
    if (m_busy)
        *m_busy = false;
    --m_db->m_openQueries;
}

template <typename BindFn, typename LiteralFn>
void TDbQuery::BindNext(BindFn bind, LiteralFn literal)
{
    if (m_nextParameter > m_statement->getBindParameterCount())
        Fail("more values were given than the statement takes");
    try {
        bind(m_nextParameter);
    } catch (const SQLite::Exception& error) {
        Fail(error.what());
    }
    ++m_nextParameter;
    if (m_logged)
        m_literals.push_back(literal());
}

TDbQuery& TDbQuery::Bind(std::int32_t value)
{
    BindNext([&](int index) { m_statement->bind(index, value); }, [&] { return FastIntToStr(value); });
    return *this;
}

TDbQuery& TDbQuery::Bind(std::uint32_t value)
{
    BindNext([&](int index) { m_statement->bind(index, value); }, [&] { return QString::number(value); });
    return *this;
}

TDbQuery& TDbQuery::Bind(bool value)
{
    BindNext([&](int index) { m_statement->bind(index, value ? 1 : 0); }, [&] { return BoolToSqlStr(value); });
    return *this;
}

TDbQuery& TDbQuery::Bind(TDateTime value)
{
    const std::string text = DateTimeText(value);
    BindNext([&](int index) { m_statement->bind(index, text); },
             [&] { return QStringLiteral("TIMESTAMP '%1'").arg(QString::fromStdString(text)); });
    return *this;
}

TDbQuery& TDbQuery::Bind(const QString& value)
{
    BindNext([&](int index) { m_statement->bind(index, value.toStdString()); },
             [&] { return QLatin1Char('\'') + SqlQuote(value) + QLatin1Char('\''); });
    return *this;
}

TDbQuery& TDbQuery::Bind(const QString& value, int maxLength)
{
    if (value.size() > maxLength)
        throw EDatabaseError(QStringLiteral("A text of %1 characters does not fit a column of %2 characters.")
                                 .arg(value.size())
                                 .arg(maxLength));
    return Bind(value);
}

void TDbQuery::Start()
{
    const int expected = m_statement->getBindParameterCount();
    if (m_nextParameter - 1 != expected) {
        const std::string reason = "the statement takes " + std::to_string(expected) + " values but " +
                                   std::to_string(m_nextParameter - 1) + " were given";
        Fail(reason.c_str());
    }
    if (m_logged)
        OdsDebugHandler.Log(ExpandForLog(QString::fromStdString(m_statement->getQuery()), m_literals));
    m_started = true;
}

void TDbQuery::Finish() noexcept
{
    // Resetting also ends the read that an unfinished SELECT keeps open.
    m_statement->tryReset();
    m_started = false;
    m_nextParameter = 1;
    m_literals.clear();
    m_columns.clear();
}

void TDbQuery::Fail(const char* reason) const
{
    throw EDatabaseError(
        StatementError(m_db->DatabaseFile(), reason, QString::fromStdString(m_statement->getQuery())));
}

int TDbQuery::Exec()
{
    Start();
    int changes = 0;
    try {
        changes = m_statement->exec();
    } catch (const SQLite::Exception& error) {
        Finish();
        Fail(error.what());
    }
    Finish();
    return changes;
}

bool TDbQuery::Next()
{
    if (!m_started)
        Start();
    try {
        return m_statement->executeStep();
    } catch (const SQLite::Exception& error) {
        Fail(error.what());
    }
}

const SQLite::Column& TDbQuery::columnOf(int column) const
{
    // Without a row or with a column out of range, getColumn raises SQLite's own error.
    if (!m_statement->hasRow() || column < 0 || column >= m_statement->getColumnCount())
        m_statement->getColumn(column);
    if (m_columns.empty()) {
        m_columns.reserve(static_cast<std::size_t>(m_statement->getColumnCount()));
        for (int i = 0; i < m_statement->getColumnCount(); ++i)
            m_columns.push_back(m_statement->getColumn(i));
    }
    return m_columns[static_cast<std::size_t>(column)];
}

template <typename ReadFn>
auto TDbQuery::Read(int column, ReadFn read) const
{
    try {
        return read(columnOf(column));
    } catch (const SQLite::Exception& error) {
        Fail(error.what());
    }
}

std::int32_t TDbQuery::ColumnInt(int column) const
{
    return ColumnInt(column, [&] { return ColumnPlace(column); });
}

std::optional<std::int32_t> TDbQuery::TryColumnInt(int column) const
{
    return Read(column, [](const SQLite::Column& value) -> std::optional<std::int32_t> {
        const std::int64_t stored = value.getInt64();
        if (stored < std::numeric_limits<std::int32_t>::min() || stored > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(stored);
    });
}

std::uint32_t TDbQuery::ColumnUInt(int column) const
{
    return Read(column, [](const SQLite::Column& value) { return value.getUInt(); });
}

bool TDbQuery::ColumnBool(int column) const
{
    return Read(column, [](const SQLite::Column& value) { return value.getInt() != 0; });
}

QString TDbQuery::ColumnString(int column) const
{
    return Read(column, [](const SQLite::Column& value) {
        const char* text = value.getText();
        return QString::fromUtf8(text, value.getBytes());
    });
}

TCompactText TDbQuery::ColumnCompactText(int column) const
{
    return Read(column, [](const SQLite::Column& value) {
        const char* text = value.getText();
        return TCompactText::FromUtf8(text, value.getBytes());
    });
}

std::optional<std::int64_t> TDbQuery::ColumnStoredInteger(int column) const
{
    return Read(column, [](const SQLite::Column& value) {
        return value.isInteger() ? std::optional<std::int64_t>(value.getInt64()) : std::nullopt;
    });
}

std::optional<TDateTime> TDbQuery::TryColumnDateTime(int column) const
{
    return Read(column, [](const SQLite::Column& value) { return ParseDateTime(value.getText(), value.getBytes()); });
}

void TDbQuery::FailOnValue(int column, const QString& place, const char* problem) const
{
    const QString text = Read(column, [](const SQLite::Column& value) {
        return QString::fromUtf8(value.getText(), value.getBytes());
    });
    Fail(QStringLiteral("the value \"%1\" in %2 %3").arg(text, place, QLatin1String(problem)).toUtf8().constData());
}

TDateTime TDbQuery::ColumnDateTime(int column) const
{
    return ColumnDateTime(column, [&] { return ColumnPlace(column); });
}

QString TDbQuery::ColumnPlace(int column) const
{
    return QStringLiteral("column %1").arg(QString::fromUtf8(m_statement->getColumnName(column)));
}

// --- the handler ----------------------------------------------------------------

TNexusDbHandler::TNexusDbHandler(const QString& folder)
{
    Open(folder);
}

TNexusDbHandler::TNexusDbHandler(std::unique_ptr<TDatabaseLock> lock)
{
    Open(lock);
}

TNexusDbHandler::~TNexusDbHandler()
{
    Release();
}

std::unique_ptr<TDatabaseLock> TNexusDbHandler::LockFolder(const QString& folder)
{
    if (folder.isEmpty())
        throw EDatabaseError(QStringLiteral("No database folder was given."));
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!QDir().mkpath(path))
        throw EDatabaseError(QStringLiteral("Cannot create the database folder \"%1\".").arg(Shown(path)));
    return std::make_unique<TDatabaseLock>(path);
}

void TNexusDbHandler::Open(const QString& folder)
{
    Close();
    std::unique_ptr<TDatabaseLock> lock = LockFolder(folder);
    Open(lock);
}

void TNexusDbHandler::Open(std::unique_ptr<TDatabaseLock>& lock)
{
    if (!lock)
        throw std::invalid_argument("a database is opened only on a folder whose lock is held");
    Close();
    const QString& path = lock->Folder();
    const QString file = QDir(path).filePath(QLatin1String(DbFile::Database));
    if (RequireDatabaseFile(file) == TFound::NoDatabase)
        PutNewDatabaseInPlace(file);
    std::unique_ptr<SQLite::Database> db = OpenConnection(file);
    sqlite3_update_hook(db->getHandle(), &TNexusDbHandler::OnRowChanged, this);

    m_folder = path;
    m_lock = std::move(lock);
    m_db = std::move(db);
}

void TNexusDbHandler::Close()
{
    CloseKeepingLock();
}

std::unique_ptr<TDatabaseLock> TNexusDbHandler::CloseKeepingLock()
{
    if (m_openQueries > 0)
        throw EDatabaseError(QStringLiteral("The database cannot be closed while a query is open."));
    if (m_transactionDepth > 0)
        throw EDatabaseError(QStringLiteral("The database cannot be closed while a transaction is open."));
    std::unique_ptr<TDatabaseLock> lock = std::move(m_lock);
    Release();
    return lock;
}

void TNexusDbHandler::Release() noexcept
{
    // Statements first: SQLite closes a connection only when none is left.
    m_statements.clear();
    m_db.reset();
    m_lock.reset();
    m_lastInserts.clear();
    m_folder.clear();
    m_transactionDepth = 0;
}

void TNexusDbHandler::CopyDatabaseTo(const QString& file)
{
    SQLite::Database& source = Connection();
    if (m_transactionDepth > 0)
        throw EDatabaseError(QStringLiteral("The database cannot be copied while a transaction is open."));
    CreatePrivateDatabaseFile(file);
    try {
        SQLite::Database target(QFile::encodeName(file).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Backup backup(target, source);
        if (backup.executeStep() != SQLITE_DONE)
            throw EDatabaseError(QStringLiteral("Cannot copy the database to \"%1\": the database is busy.")
                                     .arg(Shown(file)));
        // The copy carries the source's write-ahead mode in its header; a
        // rollback journal lets it be read where no journal can be created.
        target.exec("PRAGMA journal_mode=DELETE");
    } catch (const SQLite::Exception& error) {
        throw EDatabaseError(QStringLiteral("Cannot copy the database to \"%1\": %2.")
                                 .arg(Shown(file), QString::fromUtf8(error.what())));
    }
}

SQLite::Database& TNexusDbHandler::Connection() const
{
    if (!m_db)
        throw EDatabaseError(QStringLiteral("The database is not open."));
    return *m_db;
}

QString TNexusDbHandler::DatabaseFile() const
{
    return QDir(m_folder).filePath(QLatin1String(DbFile::Database));
}

TDbQuery TNexusDbHandler::Query(const QString& sql, TSqlLog log)
{
    SQLite::Database& db = Connection();
    const bool logged = log == TSqlLog::DebugSink && OdsDebugHandler.IsEnabled();
    try {
        auto found = m_statements.find(sql);
        if (found == m_statements.end() && m_statements.size() < MaxCachedStatements)
            found = m_statements.emplace(sql, std::make_unique<TCachedStatement>(db, sql.toStdString())).first;
        if (found != m_statements.end() && !found->second->Busy) {
            TCachedStatement& cached = *found->second;
            cached.Statement.clearBindings();
            return TDbQuery(*this, cached.Statement, nullptr, &cached.Busy, logged);
        }
        // The cached copy is still being read (or the cache is full): run a
        // copy of its own so the open run is not disturbed.
        auto owned = std::make_unique<SQLite::Statement>(db, sql.toStdString());
        SQLite::Statement& statement = *owned;
        return TDbQuery(*this, statement, std::move(owned), nullptr, logged);
    } catch (const SQLite::Exception& error) {
        throw EDatabaseError(StatementError(DatabaseFile(), error.what(), sql));
    }
}

bool TNexusDbHandler::TableExists(const QString& tableName)
{
    // SQLite resolves table names without regard to case; so does this.
    TDbQuery query = Query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    query.Bind(tableName);
    return query.Next();
}

void TNexusDbHandler::ReleaseCacheMemory()
{
    sqlite3_db_release_memory(Connection().getHandle());
}

std::int32_t TNexusDbHandler::GetLastAutoInc(const QString& tableName) const
{
    const std::string name = tableName.toStdString();
    for (const TLastInsert& last : m_lastInserts) {
        if (sqlite3_stricmp(last.Table.c_str(), name.c_str()) != 0)
            continue;
        if (last.RowId > std::numeric_limits<std::int32_t>::max())
            throw EDatabaseError(QStringLiteral("The identifier %1 of table %2 is out of range.")
                                     .arg(last.RowId)
                                     .arg(tableName));
        return static_cast<std::int32_t>(last.RowId);
    }
    return 0;
}

void TNexusDbHandler::OnRowChanged(void* handler, int operation, const char* /*database*/, const char* table,
                                   long long rowId)
{
    if (operation != SQLITE_INSERT)
        return;
    std::vector<TLastInsert>& inserts = static_cast<TNexusDbHandler*>(handler)->m_lastInserts;
    for (TLastInsert& last : inserts) {
        if (last.Table == table) {
            last.RowId = rowId;
            return;
        }
    }
    inserts.push_back({table, rowId});
}

// --- transactions ---------------------------------------------------------------

int TNexusDbHandler::BeginTransaction(std::optional<int> busyWaitMs)
{
    SQLite::Database& db = Connection();
    const int depth = m_transactionDepth + 1;
    // The outermost scope takes the write lock at once, so a commit never
    // waits on a reader upgrading; inner scopes are savepoints.
    const std::string sql = depth == 1 ? std::string("BEGIN IMMEDIATE") : "SAVEPOINT " + SavepointName(depth);
    const TBusyWait wait(db, busyWaitMs);
    try {
        db.exec(sql);
    } catch (const SQLite::Exception& error) {
        throw EDatabaseError(StatementError(DatabaseFile(), error.what(), QString::fromStdString(sql)));
    }
    m_transactionDepth = depth;
    return depth;
}

void TNexusDbHandler::CommitTransaction(int depth)
{
    if (depth != m_transactionDepth)
        throw EDatabaseError(
            QStringLiteral("A transaction cannot be committed while a transaction begun inside it is open."));
    const std::string sql = depth == 1 ? std::string("COMMIT") : "RELEASE " + SavepointName(depth);
    try {
        Connection().exec(sql);
    } catch (const SQLite::Exception& error) {
        throw EDatabaseError(StatementError(DatabaseFile(), error.what(), QString::fromStdString(sql)));
    }
    m_transactionDepth = depth - 1;
}

void TNexusDbHandler::RollbackTransaction(int depth) noexcept
{
    // An outer scope that ended first has taken this one with it.
    if (!m_db || depth > m_transactionDepth)
        return;
    m_transactionDepth = depth - 1;
    // After some failures (a full disk) SQLite has rolled back by itself.
    if (sqlite3_get_autocommit(m_db->getHandle()) != 0)
        return;
    const std::string name = SavepointName(depth);
    const std::string sql = depth == 1 ? std::string("ROLLBACK") : "ROLLBACK TO " + name + "; RELEASE " + name;
    if (m_db->tryExec(sql) != SQLITE_OK)
        qWarning("Rollback of the database failed: %s", m_db->getErrorMsg());
}
