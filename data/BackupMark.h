#pragma once

#include <QString>

class TNexusDbHandler;

// Tells the backup zips of one database from those of another database that
// backs up into the same folder. Every backup gives the database a new random
// mark, kept in the database itself, and writes that mark with the folder the
// database is in as the comment of its zip. A zip is the database's own only
// when its comment names the mark the database holds now and the folder it is
// in now. So a database made anew in the same folder, a copy of the file in
// another folder, and a copy that has made a backup since it was copied (it
// holds a mark of its own from then on) each keep their zips apart; a zip
// written before zips were marked names no database and is no one's own.
class TBackupMark {
public:
    // Reads the mark the open database holds, if any, and draws the next one.
    explicit TBackupMark(TNexusDbHandler& db);

    // Whether a zip with this comment holds this database's last backup.
    bool IsOwnZip(const QString& zipComment) const;
    // The comment of the zip being written: the next mark and the folder.
    QString NextZipComment() const;
    // The database holds the next mark from now on: the zip that names it
    // becomes its own, and the zip of its earlier backups no longer is.
    // Raises, leaving the held mark, when another program's write keeps the
    // database for more than a few seconds.
    void KeepNextMark();

private:
    QString ZipComment(const QString& mark) const;

    TNexusDbHandler& m_db;
    QString m_folder;
    QString m_heldMark;
    QString m_nextMark;
};
