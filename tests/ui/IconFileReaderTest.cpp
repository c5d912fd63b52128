/*
 * Tests TIconFileReader, which reads an icon file off the GUI thread and hands the images to a
 * callback on the application's main thread. THeldIconFileReading stalls the reading of one file
 * until Release(), with Held() and Ended() counting readings that are stalled and that have
 * finished. That lets the tests show delivery after a late answer, dropping of a reading whose
 * reader is gone, and that other image loading goes on meanwhile.
 */
#include "library/ui/IconFileReader.h"

#include "tests/support/HeldIconFileReading.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace {

// Writes a 32x32 yellow picture as an ICO file; EXPECT_TRUE is used because ASSERT_* cannot return
// from a function returning a value.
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
    struct Arrival {
        QList<QImage> Images;
        QThread* Thread = nullptr;
    };
    // A file that answers at once, and one that answers late.
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "late" : "at once");
        std::optional<THeldIconFileReading> held;
        if (late)
            held.emplace(iconFile);
        TIconFileReader reader;
        std::optional<Arrival> arrival;
        reader.Read(iconFile, [&arrival](const QList<QImage>& images) {
            arrival = Arrival{images, QThread::currentThread()};
        });
        if (late) {
            // Waits until the reading is stalled, then runs pending events to show nothing is
            // delivered early.
            ASSERT_TRUE(QTest::qWaitFor([&held] { return held->Held() == 1; }));
            QCoreApplication::processEvents();
            EXPECT_FALSE(arrival.has_value());
            held->Release();
        }
        ASSERT_TRUE(QTest::qWaitFor([&arrival] { return arrival.has_value(); }));
        // The callback runs on the application's main thread, whichever thread read the file.
        EXPECT_EQ(arrival->Thread, QCoreApplication::instance()->thread());
        ASSERT_EQ(arrival->Images.size(), 1);
        EXPECT_EQ(arrival->Images.front().convertToFormat(QImage::Format_ARGB32).pixelColor(16, 16),
                  QColor(Qt::yellow));
        if (late) {
            // The file's contents were not read on the GUI thread.
            EXPECT_FALSE(held->ReadOnGuiThread());
        }
    }
}

TEST(IconFileReader, AReadingStillOutWhenTheReaderGoesIsDropped)
{
    QTemporaryDir folder;
    const QString iconFile = YellowIconIn(folder);
    THeldIconFileReading held(iconFile);
    bool arrived = false;
    // Whatever the reading keeps of the receiving end, gone once nothing holds it.
    auto kept = std::make_shared<int>();
    const std::weak_ptr<int> watch = kept;
    {
        TIconFileReader reader;
        reader.Read(iconFile, [&arrived, keep = std::move(kept)](const QList<QImage>&) { arrived = true; });
        ASSERT_TRUE(QTest::qWaitFor([&held] { return held.Held() == 1; }));
    }
    // Released only after the reader is destroyed, so the reading finishes with no receiver left.
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([&held] { return held.Ended() == 1; }));
    // Flushes posted events so any queued delivery would have run before the checks.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(arrived);
    EXPECT_TRUE(watch.expired());
}

// A message box's icon, a button's glyph: Qt loads them all through one
// image reader, which must not wait on the icon file.
TEST(IconFileReader, OtherPicturesLoadWhileAnIconFileDoesNotAnswer)
{
    QTemporaryDir folder;
    const QString iconFile = YellowIconIn(folder);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));

    THeldIconFileReading held(iconFile);
    TIconFileReader reader;
    reader.Read(iconFile, [](const QList<QImage>&) {});
    ASSERT_TRUE(QTest::qWaitFor([&held] { return held.Held() == 1; }));

    // Loaded on a thread of its own, so a picture that waits fails the test instead of hanging it.
    std::atomic<bool> loaded = false;
    // Decoding a PNG uses Qt's image reading machinery while the icon file is stalled.
    std::thread loading([&png, &loaded] { loaded = !QImage::fromData(png).isNull(); });
    const bool loadedWhileHeld = QTest::qWaitFor([&loaded] { return loaded.load(); });
    // Released before the join, so the loading thread can finish even if it was blocked behind the
    // icon file.
    held.Release();
    loading.join();
    EXPECT_TRUE(loadedWhileHeld);
}

} // namespace
