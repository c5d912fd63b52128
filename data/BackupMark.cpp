#include "data/BackupMark.h"

#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {

constexpr int MarkWaitMs = 5000;

// The folder as the file system names it, so that two ways of writing the
// same folder (a link to it included) name one database.
QString FolderOf(const TNexusDbHandler& db)
{
    const QString canonical = QFileInfo(db.Folder()).canonicalFilePath();
    return canonical.isEmpty() ? db.Folder() : canonical;
}

QString HeldMark(TNexusDbHandler& db)
{
    if (!db.TableExists(QStringLiteral("BackupMark")))
        return QString();
    TDbQuery query = db.Query(QStringLiteral("SELECT sBkmMark FROM BackupMark WHERE nBkmID=1"));
    return query.Next() ? query.ColumnString(0) : QString();
}

} // namespace

TBackupMark::TBackupMark(TNexusDbHandler& db)
    : m_db(db), m_folder(FolderOf(db)), m_heldMark(HeldMark(db)),
      m_nextMark(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

bool TBackupMark::IsOwnZip(const QString& zipComment) const
{
    return !m_heldMark.isEmpty() && zipComment == ZipComment(m_heldMark);
}

QString TBackupMark::NextZipComment() const
{
    return ZipComment(m_nextMark);
}

void TBackupMark::KeepNextMark()
{
    // The backup runs while the program starts: another program's long
    // write costs the day's backup, not a start held up for minutes.
    TDbTransaction transaction(m_db, MarkWaitMs);
    m_db.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS BackupMark (nBkmID INTEGER PRIMARY KEY,sBkmMark %1 NOT NULL)")
                  .arg(QLatin1String(DbType::NVarChar)));
    m_db.Exec(QStringLiteral("REPLACE INTO BackupMark(nBkmID,sBkmMark) VALUES(1,?)"), m_nextMark);
    transaction.Commit();
    m_heldMark = m_nextMark;
}

// Readable for a person who lists the zip ("unzip -z"), compared whole by the program.
QString TBackupMark::ZipComment(const QString& mark) const
{
    return QStringLiteral("Vantrel backup of the database in %1\nMark %2")
        .arg(QDir::toNativeSeparators(m_folder), mark);
}
