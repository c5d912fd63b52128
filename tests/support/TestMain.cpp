/*
 * Fixes the test environment before the Qt application object exists, as prepareProcess requires.
 * It then hands the command line to Google Mock and runs every registered test.
 */
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef VANTREL_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    TestEnvironment::prepareProcess();
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Vantrel"));
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
