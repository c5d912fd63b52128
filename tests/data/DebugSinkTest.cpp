/*
 * Installs Capture as the Qt message handler for each test, keeping only messages of the
 * vantrel.sql category. The tests check that OdsDebugHandler, and statements run with
 * TSqlLog::DebugSink, write nothing until SwitchOn enables that category's debug level.
 */
#include "library/core/DebugSink.h"
#include "tests/data/DbTestSupport.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace {

QStringList& Captured()
{
    // One list shared by all tests; SetUp clears it before each.
    static QStringList messages;
    return messages;
}

void Capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) == QLatin1String("vantrel.sql"))
        Captured() << message;
}

// Collects what the debug sink writes; switches its category on when asked.
class DebugSinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        Captured().clear();
        m_previous = qInstallMessageHandler(Capture);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previous);
        // Drops the rule SwitchOn set, so the next test starts without it.
        QLoggingCategory::setFilterRules(QString());
    }
    static void SwitchOn() { QLoggingCategory::setFilterRules(QStringLiteral("vantrel.sql.debug=true")); }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST_F(DebugSinkTest, WritesOnlyWhenItsCategoryIsOn)
{
    // Log reports true even while the category is off and nothing is written.
    EXPECT_TRUE(OdsDebugHandler.Log(QStringLiteral("quiet")));
    EXPECT_TRUE(Captured().isEmpty());

    SwitchOn();
    EXPECT_TRUE(OdsDebugHandler.Log(QStringLiteral("shown")));
    EXPECT_EQ(Captured(), QStringList{"shown"});
}

TEST_F(DebugSinkTest, LoggedStatementsShowTheirValuesAsSqlLiterals)
{
    TTempDatabase t;
    const QString update = QStringLiteral("UPDATE Items SET sTitle=?,dDue=?,bFlag=? WHERE nID=?");
    const TDateTime due = TDateTime::fromDateTime(QDate(2024, 5, 17), QTime(10, 41, 59));

    t.Db.Exec(TSqlLog::DebugSink, update, QStringLiteral("O'Brien?"), due, true, 3);
    EXPECT_TRUE(Captured().isEmpty()) << "nothing is written while the category is off";

    SwitchOn();
    // Without TSqlLog::DebugSink the statement is not logged, even with the category on.
    t.Db.Exec(update, QStringLiteral("silent"), due, false, 4);
    t.Db.Exec(TSqlLog::DebugSink, update, QStringLiteral("O'Brien?"), due, true, 3);
    // The quote doubles, the ? inside the title stays text rather than a placeholder, and 10:41:59
    // prints as 10:41:00 with the seconds dropped.
    EXPECT_EQ(Captured(), QStringList{"UPDATE Items SET sTitle='O''Brien?',dDue=TIMESTAMP '2024-05-17 10:41:00',"
                                      "bFlag=TRUE WHERE nID=3"});
}
