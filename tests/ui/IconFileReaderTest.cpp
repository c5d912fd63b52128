#include "library/ui/IconFileReader.h"

#include "tests/support/HeldIconFileReading.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

QString YellowIconIn(const QTemporaryDir& folder)
{
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    const QString fileName = folder.filePath(QStringLiteral("flag.ico"));
    EXPECT_TRUE(picture.save(fileName, "ICO"));
    return fileName;
}

TEST(IconFileReader, HandsThePicturesToItsOwnThreadOnceTheFileAnswers)
{
    QTemporaryDir folder;
    const QString iconFile = YellowIconIn(folder);
    THeldIconFileReading held;
    struct Arrival {
        QList<QImage> Images;
        QThread* Thread = nullptr;
    };
    // The held reading, and the file system's own.
    for (const bool fromFileSystem : {false, true}) {
        SCOPED_TRACE(fromFileSystem ? "file system" : "held");
        TIconFileReader reader(fromFileSystem ? TIconFileReader::TRead() : held.Read());
        std::optional<Arrival> arrival;
        reader.Read(iconFile, [&arrival](const QList<QImage>& images) {
            arrival = Arrival{images, QThread::currentThread()};
        });
        if (!fromFileSystem) {
            ASSERT_TRUE(QTest::qWaitFor([&held] { return held.Held() == 1; }));
            QCoreApplication::processEvents();
            EXPECT_FALSE(arrival.has_value());
            held.Release();
        }
        ASSERT_TRUE(QTest::qWaitFor([&arrival] { return arrival.has_value(); }));
        EXPECT_EQ(arrival->Thread, QCoreApplication::instance()->thread());
        ASSERT_EQ(arrival->Images.size(), 1);
        EXPECT_EQ(arrival->Images.front().convertToFormat(QImage::Format_ARGB32).pixelColor(16, 16),
                  QColor(Qt::yellow));
    }
    EXPECT_FALSE(held.ReadOnGuiThread());
}

TEST(IconFileReader, AReadingStillOutWhenTheReaderGoesIsDropped)
{
    QTemporaryDir folder;
    const QString iconFile = YellowIconIn(folder);
    THeldIconFileReading held;
    bool arrived = false;
    // Whatever the reading keeps of the receiving end, gone once nothing holds it.
    auto kept = std::make_shared<int>();
    const std::weak_ptr<int> watch = kept;
    {
        TIconFileReader reader(held.Read());
        reader.Read(iconFile, [&arrived, keep = std::move(kept)](const QList<QImage>&) { arrived = true; });
        ASSERT_TRUE(QTest::qWaitFor([&held] { return held.Held() == 1; }));
    }
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([&held] { return held.Ended() == 1; }));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(arrived);
    EXPECT_TRUE(watch.expired());
}

} // namespace
