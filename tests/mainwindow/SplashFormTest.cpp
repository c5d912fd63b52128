#include "mainwindow/SplashForm.h"
#include "tests/support/QStringPrinter.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

// Each phase of the start-up shows its text and, when it ends, the text
// shown before it; the splash window keeps one text back.
TEST(SplashForm, ShowsEachPhaseAndBringsBackTheTextBeforeIt)
{
    std::unique_ptr<TSplashForm> splash;
    CreateSplash(splash);
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(292, 37));
    const QPoint offCentre =
        splash->geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 1);

    const struct {
        const char* Set;
        const char* Shown;
    } steps[] = {
        {"Loading Vantrel...", "Loading Vantrel..."},
        {"Backuping data...", "Backuping data..."},
        {"", "Loading Vantrel..."},
        {"Reading data..", "Reading data.."},
        {"", "Loading Vantrel..."},
        // An empty text without a phase before it shows the kept text again.
        {"", "Loading Vantrel..."},
    };
    for (const auto& step : steps) {
        SetSplashStatus(*splash, QString::fromUtf8(step.Set));
        EXPECT_EQ(splash->StatusText(), QString::fromUtf8(step.Shown)) << "after \"" << step.Set << '"';
    }
}
