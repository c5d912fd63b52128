#pragma once

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Icon files in a temporary folder: one whose every picture is yellow, one
// that holds no icon (its extension in capitals, as other systems write
// it), and the name of one that is not there.
struct TIconFiles {
    TIconFiles()
    {
        QImage yellow(32, 32, QImage::Format_ARGB32);
        yellow.fill(Qt::yellow);
        EXPECT_TRUE(yellow.save(Yellow, "ICO"));
        QFile damaged(Damaged);
        EXPECT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not an icon at all");
    }

    QTemporaryDir Folder;
    const QString Yellow = Folder.filePath(QStringLiteral("flag.ico"));
    const QString Damaged = Folder.filePath(QStringLiteral("damaged.ICO"));
    const QString Missing = Folder.filePath(QStringLiteral("missing.ico"));
};
