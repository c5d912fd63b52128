// A desktop whose panel comes after the program (started with the login
// before the panel): the icon shows once the notification area is there,
// and the settings for it apply from then on.

#include "tests/mainwindow/StartedMainForm.h"

#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

class NotificationAreaAfterStartOnDisplayTest : public StartedMainFormTest {
protected:
    // Starts the window, shown, on a desktop whose notification area is there when trayThere says so.
    void StartWithTrayWhen(const std::function<void(TTdAppOptions&)>& change, const bool& trayThere)
    {
        WriteSettings(change);
        WriteFixtureDatabase();
        Form = std::make_unique<TTodoMainForm>(TMainFormSetup{
            .Services = FakeServices(),
            .SingleInstance = false,
            .SystemTrayAvailable = [&trayThere] { return trayThere; },
        });
        ASSERT_EQ(Form->FormCreate(), TTodoMainForm::TStartResult::Started);
        Form->ShowAtStart();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    // The moment the window looks for the notification area again, when it is waiting for one.
    void LookForTheNotificationArea() const
    {
        if (auto* const wait = Form->findChild<QTimer*>(QStringLiteral("FNotificationAreaWait")))
            QMetaObject::invokeMethod(wait, "timeout");
        QTest::qWait(20);
    }
    bool IconShown() const { return Form->TrayIcon() && Form->TrayIcon()->isVisible(); }
};

} // namespace

TEST_F(NotificationAreaAfterStartOnDisplayTest, TheIconComesWithTheNotificationArea)
{
    const struct Case {
        bool useSystemTray, minimizeOnStart;
    } cases[] = {{true, false}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "UseSystemTray " << c.useSystemTray << ", MinimizeOnStart "
                                        << c.minimizeOnStart);
        bool trayThere = false;
        StartWithTrayWhen(
            [&c](TTdAppOptions& o) {
                o.UseSystemTray = c.useSystemTray;
                o.MinimizeOnStart = c.minimizeOnStart;
            },
            trayThere);
        // Without a notification area the window shows, whatever the settings.
        EXPECT_TRUE(Form->isVisible());
        LookForTheNotificationArea();
        EXPECT_FALSE(IconShown());

        trayThere = true;
        LookForTheNotificationArea();
        EXPECT_EQ(IconShown(), c.useSystemTray);
        EXPECT_TRUE(Form->isVisible()) << "the icon's coming hides nothing";
        LookForTheNotificationArea();
        EXPECT_EQ(Form->findChildren<QSystemTrayIcon*>().size(), c.useSystemTray ? 1 : 0) << "one icon";

        // The close box now puts the window into the notification area.
        QSignalSpy closed(Form.get(), &TTodoMainForm::FormClosed);
        Form->close();
        EXPECT_FALSE(Form->isVisible());
        EXPECT_EQ(closed.count(), c.useSystemTray ? 0 : 1);
        Form.reset();
    }
}
