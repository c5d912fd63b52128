#pragma once

#include "library/core/CompactText.h"
#include "library/core/DateTime.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace SQLite {
class Column;
class Database;
class Statement;
} // namespace SQLite

class TDatabaseLock;
class TNexusDbHandler;

// Every failure of the database handler; what() is UTF-8 English text.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message);
    QString Message() const;
};

// Another process holds the database folder. The message names the lock file
// so the user can tell which folder and which file are meant.
class EDatabaseInUse : public EDatabaseError {
public:
    EDatabaseInUse(const QString& lockFile, const QString& message);
    const QString& LockFile() const { return m_lockFile; }

private:
    QString m_lockFile;
};

// The files of the database folder.
namespace DbFile {
inline constexpr char Database[] = "Vantrel.db";
inline constexpr char Lock[] = "Vantrel.lock";
// A new database while it is being made; it takes the name Database once whole.
inline constexpr char NewDatabase[] = "Vantrel.new.db";
// Everything that makes up the database; backup and move copy exactly these
// (the journal files may be missing: a clean close folds them into the database).
inline constexpr std::array<const char*, 3> All = {"Vantrel.db", "Vantrel.db-wal", "Vantrel.db-shm"};
} // namespace DbFile

// Column types for CREATE TABLE texts. Lengths of text columns are not
// enforced by SQLite; pass them to TDbQuery::Bind(text, maxLength).
namespace DbType {
// Identifiers are never reused, even after the highest row was deleted.
inline constexpr char AutoInc[] = "INTEGER PRIMARY KEY AUTOINCREMENT";
inline constexpr char DWord[] = "INTEGER";
inline constexpr char Word[] = "INTEGER";
inline constexpr char TinyInt[] = "INTEGER";
inline constexpr char Boolean[] = "INTEGER";
inline constexpr char NVarChar[] = "TEXT";
// "yyyy-MM-dd hh:mm:00": whole minutes, the same in every locale.
inline constexpr char DateTime[] = "TEXT";
} // namespace DbType

// Whether a statement's text goes to the debug sink before it runs.
enum class TSqlLog { Silent, DebugSink };

// One run of a prepared statement. Values are bound in the order of the
// statement's "?" placeholders; columns are read by position. The handle
// resets its statement when it goes out of scope, so keep it no longer than
// the work needs.
class TDbQuery {
public:
    TDbQuery(TDbQuery&& other) noexcept;
    TDbQuery(const TDbQuery&) = delete;
    TDbQuery& operator=(const TDbQuery&) = delete;
    TDbQuery& operator=(TDbQuery&&) = delete;
    ~TDbQuery();

    TDbQuery& Bind(std::int32_t value);
    TDbQuery& Bind(std::uint32_t value);
    TDbQuery& Bind(bool value);
    TDbQuery& Bind(TDateTime value);
    TDbQuery& Bind(const QString& value);
    // A text column of a fixed length: a longer value raises instead of
    // being cut, so no text is ever lost without a word.
    TDbQuery& Bind(const QString& value, int maxLength);
    // Any other type (long, double, const char*) is refused at compile time
    // instead of being converted silently.
    template <typename T>
    TDbQuery& Bind(T) = delete;

    // Runs a statement that returns no rows; gives the number of rows changed.
    // Afterwards the statement can be bound and run again.
    int Exec();
    // Moves to the next row of the result; false after the last one.
    bool Next();

    // A value outside the 32-bit range raises an error naming the column,
    // rather than being cut to another number.
    std::int32_t ColumnInt(int column) const;
    // The same, naming the place that place() describes instead (see ColumnDateTime).
    template <typename PlaceFn>
    std::int32_t ColumnInt(int column, PlaceFn place) const
    {
        if (const std::optional<std::int32_t> value = TryColumnInt(column))
            return *value;
        FailOnValue(column, place(), "is out of range");
    }
    std::uint32_t ColumnUInt(int column) const;
    bool ColumnBool(int column) const;
    QString ColumnString(int column) const;
    TCompactText ColumnCompactText(int column) const;
    // The value when SQLite stores it as an integer; nothing for a real, a
    // text, a blob or NULL, which SQLite orders by other rules.
    std::optional<std::int64_t> ColumnStoredInteger(int column) const;
    // A value that is not a date and time raises an error naming the column.
    TDateTime ColumnDateTime(int column) const;
    // The same, naming the place that place() describes instead, such as
    // "the field Due of the task 17 in the table Todos"; it is asked only
    // when the value is bad.
    template <typename PlaceFn>
    TDateTime ColumnDateTime(int column, PlaceFn place) const
    {
        if (const std::optional<TDateTime> value = TryColumnDateTime(column))
            return *value;
        FailOnValue(column, place(), "is not a date and time");
    }

private:
    friend class TNexusDbHandler;
    TDbQuery(TNexusDbHandler& db, SQLite::Statement& statement, std::unique_ptr<SQLite::Statement> owned,
             bool* busy, bool logged);

    template <typename BindFn, typename LiteralFn>
    void BindNext(BindFn bind, LiteralFn literal);
    template <typename ReadFn>
    auto Read(int column, ReadFn read) const;
    std::optional<std::int32_t> TryColumnInt(int column) const;
    std::optional<TDateTime> TryColumnDateTime(int column) const;
    const SQLite::Column& columnOf(int column) const;
    // "column nTdoID": where a bad value was met, when the caller names no better place.
    QString ColumnPlace(int column) const;
    [[noreturn]] void FailOnValue(int column, const QString& place, const char* problem) const;
    void Start();
    void Finish() noexcept;
    [[noreturn]] void Fail(const char* reason) const;

    TNexusDbHandler* m_db;
    SQLite::Statement* m_statement;
    std::unique_ptr<SQLite::Statement> m_owned; // when the cached copy was in use
    bool* m_busy;                               // the cached copy's in-use mark
    bool m_logged;
    bool m_started = false;
    int m_nextParameter = 1;
    std::vector<QString> m_literals; // the bound values as SQL text, only while logging
    // A column reads the current row whenever it is asked, so the columns
    // made at the first read serve every row of the run.
    mutable std::vector<SQLite::Column> m_columns;
};

// The program's one connection to its database, the file "Vantrel.db" in
// the database folder. Only the UI thread uses it. A lock file in the folder
// keeps a second process out for as long as the handler is open.
class TNexusDbHandler {
public:
    // Opens the database at once; see Open.
    explicit TNexusDbHandler(const QString& folder);
    // Opens the database of the folder that lock holds, taking the lock over.
    explicit TNexusDbHandler(std::unique_ptr<TDatabaseLock> lock);
    ~TNexusDbHandler();
    TNexusDbHandler(const TNexusDbHandler&) = delete;
    TNexusDbHandler& operator=(const TNexusDbHandler&) = delete;

    // Creates the folder when missing and locks it: EDatabaseInUse when
    // another process holds it.
    static std::unique_ptr<TDatabaseLock> LockFolder(const QString& folder);

    // Locks the folder (see LockFolder) and opens or creates the database.
    // A file that is not a database raises an error naming it and is left
    // untouched. An open handler is closed first; after a failure the
    // handler stays closed.
    void Open(const QString& folder);
    // The same on the folder of a lock the caller already holds, so that no
    // other process can come in between: the handler takes the lock over
    // when it opens, and after a failure the caller still holds it.
    void Open(std::unique_ptr<TDatabaseLock>& lock);
    // Closes the database and releases the lock; the database file is then
    // complete in itself and can be copied. Refused while a query or a
    // transaction is open.
    void Close();
    // Closes the database like Close, but hands the folder's lock to the
    // caller instead of letting go of it; nothing when the handler was closed.
    std::unique_ptr<TDatabaseLock> CloseKeepingLock();
    bool IsOpen() const { return m_db != nullptr; }
    // The open database folder (absolute, without a trailing separator).
    const QString& Folder() const { return m_folder; }
    // Writes a complete copy of the open database to the file (a new file,
    // or a database that the copy replaces). SQLite's online backup reads through this connection,
    // so the copy is consistent and holds what the write-ahead log has not
    // yet passed to the database file; it needs no journal files beside it.
    // Refused while a transaction is open, whose work is not yet kept.
    void CopyDatabaseTo(const QString& file);

    // The statement runner. Prepared statements are kept for reuse; the
    // same text may be run again while an earlier run is still open.
    TDbQuery Query(const QString& sql, TSqlLog log = TSqlLog::Silent);

    template <typename... Values>
    int Exec(const QString& sql, const Values&... values)
    {
        return Exec(TSqlLog::Silent, sql, values...);
    }
    template <typename... Values>
    int Exec(TSqlLog log, const QString& sql, const Values&... values)
    {
        TDbQuery query = Query(sql, log);
        (query.Bind(values), ...);
        return query.Exec();
    }

    bool TableExists(const QString& tableName);
    // Gives back the memory of the pages SQLite keeps after reading them;
    // they are read from the file again when next wanted.
    void ReleaseCacheMemory();
    // The identifier of the last row inserted into that table since the
    // database was opened; 0 when there was none.
    std::int32_t GetLastAutoInc(const QString& tableName) const;

private:
    friend class TDbQuery;
    friend class TDbTransaction;
    struct TCachedStatement;
    struct TLastInsert {
        std::string Table;
        std::int64_t RowId;
    };

    static void OnRowChanged(void* handler, int operation, const char* database, const char* table,
                             long long rowId);

    SQLite::Database& Connection() const;
    QString DatabaseFile() const;
    void Release() noexcept;

    // Waits for another program's write for at most busyWaitMs, else for
    // the connection's usual time.
    int BeginTransaction(std::optional<int> busyWaitMs = std::nullopt);
    void CommitTransaction(int depth);
    void RollbackTransaction(int depth) noexcept;

    QString m_folder;
    std::unique_ptr<TDatabaseLock> m_lock;
    std::unique_ptr<SQLite::Database> m_db;
    std::unordered_map<QString, std::unique_ptr<TCachedStatement>> m_statements;
    std::vector<TLastInsert> m_lastInserts;
    int m_openQueries = 0;
    int m_transactionDepth = 0;
};
