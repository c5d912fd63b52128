#pragma once

#include "data/NexusDbHandler.h"

#include <QStringList>
#include <QTemporaryDir>

// A database in a fresh temporary folder with one table that has a column of
// every kind the task tables use.
struct TTempDatabase {
    static constexpr int TitleLength = 20;

    TTempDatabase() { CreateItems(Db); }

    static void CreateItems(TNexusDbHandler& db)
    {
        db.Exec(QStringLiteral("CREATE TABLE Items (nID %1 NOT NULL,sTitle %2 NOT NULL,dDue %3 NOT NULL,"
                               "bFlag %4 NOT NULL,nCount %5 NOT NULL)")
                    .arg(QLatin1String(DbType::AutoInc), QLatin1String(DbType::NVarChar),
                         QLatin1String(DbType::DateTime), QLatin1String(DbType::Boolean),
                         QLatin1String(DbType::DWord)));
    }

    static int InsertItem(TNexusDbHandler& db, const QString& title, TDateTime due = {})
    {
        db.Exec(QStringLiteral("INSERT INTO Items(sTitle,dDue,bFlag,nCount) VALUES(?,?,?,?)"), title, due, false, 0);
        return db.GetLastAutoInc(QStringLiteral("Items"));
    }

    // The titles of the items in the order they were inserted.
    static QStringList Titles(TNexusDbHandler& db)
    {
        QStringList titles;
        TDbQuery query = db.Query(QStringLiteral("SELECT sTitle FROM Items ORDER BY nID"));
        while (query.Next())
            titles << query.ColumnString(0);
        return titles;
    }

    static int CountItems(TNexusDbHandler& db)
    {
        TDbQuery query = db.Query(QStringLiteral("SELECT count(*) FROM Items"));
        query.Next();
        return query.ColumnInt(0);
    }

    QTemporaryDir Dir;
    TNexusDbHandler Db{Dir.path()};
};

