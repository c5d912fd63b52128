#include "library/core/AppVersion.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// Both texts are filled in by the build; an unfilled template would show
// "@PROJECT_VERSION@" in the about box.
TEST(AppVersion, TextsComeFromTheBuild)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(GetAppVersion()).hasMatch())
        << GetAppVersion().toStdString();
    EXPECT_TRUE(GetAppCopyright().startsWith(QStringLiteral("Copyright"))) << GetAppCopyright().toStdString();
    EXPECT_TRUE(GetAppCopyright().contains(QStringLiteral("Dunmoor")));
}
