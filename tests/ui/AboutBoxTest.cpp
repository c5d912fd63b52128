/*
 * Tests the about box: its fixed size, label positions and texts, and its Close button. It checks
 * that clicking the two link labels opens the maker's web address and a mailto address, and that
 * Return, Escape and the Close button dismiss the modal box. The fixture swaps the URL opener for
 * one that records each URL in click order instead of opening it, and clears it after each test.
 */
#include "library/ui/AboutBox.h"

#include "library/core/AppVersion.h"
#include "library/ui/ShellOpen.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class AboutBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Reports success as if the URL had opened, so the box takes its normal path after a
        // click.
        ShellOpenPlatform::setUrlOpener([this](const QUrl& url) {
            Opened.push_back(url);
            return true;
        });
    }
    // Passes an empty opener so that the one capturing this fixture is no longer the one set.
    void TearDown() override { ShellOpenPlatform::setUrlOpener({}); }

    // A solid 48x48 picture; the layout test expects icoProgram to show a non-null pixmap in a
    // 48x48 rectangle.
    static QIcon ProgramIcon()
    {
        QPixmap picture(48, 48);
        picture.fill(Qt::darkGreen);
        return QIcon(picture);
    }
    // Throws instead of using ASSERT, because gtest's ASSERT macros can only return from functions
    // returning void, and this one returns a reference.
    static QLabel& Label(const QWidget& box, const char* name)
    {
        auto* const label = box.findChild<QLabel*>(QLatin1String(name));
        if (!label)
            throw std::runtime_error(std::string("no label ") + name);
        return *label;
    }

    // Runs ShowAboutBox; step acts on the open box and must close it.
    static void WhileShown(bool stayOnTop, const std::function<void(QWidget&)>& step)
    {
        // If a step leaves the box open, this closes whatever modal widget is active after ten
        // seconds, so ShowAboutBox returns and the test fails instead of hanging.
        QTimer fallback;
        fallback.setSingleShot(true);
        QObject::connect(&fallback, &QTimer::timeout, [] {
            if (QWidget* const modal = QApplication::activeModalWidget())
                modal->close();
        });
        fallback.start(10000);
        bool ran = false;
        // A zero-delay timer fires once the event loop runs inside ShowAboutBox, while the box is
        // modal. A failed ASSERT_NE returns only from this lambda: step is skipped, ran stays
        // false and EXPECT_TRUE below reports it.
        QTimer::singleShot(0, [&] {
            QWidget* const box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            ran = true;
            step(*box);
        });
        ShowAboutBox(QStringLiteral("Vantrel"), QStringLiteral("Vantrel"), ProgramIcon(), stayOnTop);
        EXPECT_TRUE(ran);
        // Once ShowAboutBox has returned, no modal widget may remain.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box has closed";
    }

    std::vector<QUrl> Opened;
};

} // namespace

TEST_F(AboutBoxTest, ShowsTitleVersionCopyrightAndTheMakersLinksInPlace)
{
    TAboutBox box(nullptr, QStringLiteral("Vantrel"), QStringLiteral("unused"), ProgramIcon());
    box.show();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Vantrel"));
    // The minimum and maximum size must be equal, so the user cannot resize the box.
    EXPECT_EQ(box.size(), QSize(362, 232));
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "a fixed border";

    struct TExpected {
        const char* Name;
        QPoint At;
        QString Text;
    };
    // Each label is looked up by object name; Label throws if one is missing, which fails the
    // test.
    const TExpected labels[] = {
        {"lblAppName", {80, 16}, QStringLiteral("Vantrel")},
        {"lblVer", {80, 48}, QStringLiteral("Version ") + GetAppVersion()},
        {"lblCopyright", {80, 68}, GetAppCopyright()},
        {"lblWebURL", {80, 92}, QStringLiteral("Visit Dunmoor on the Internet:")},
        {"lblTheURLWeb", {80, 108}, QLatin1String(Maker::WebAddress)},
        {"lblMail", {80, 132}, QStringLiteral("Send a mail to Dunmoor:")},
        {"lblTheMail", {80, 148}, QLatin1String(Maker::MailAddress)},
    };
    for (const TExpected& expected : labels) {
        const QLabel& label = Label(box, expected.Name);
        EXPECT_EQ(label.pos(), expected.At) << expected.Name;
        EXPECT_EQ(label.text(), expected.Text) << expected.Name;
        EXPECT_LE(label.geometry().right(), box.width()) << expected.Name << " fits the box";
    }
    EXPECT_FALSE(GetAppVersion().isEmpty());
    EXPECT_TRUE(Label(box, "lblTheURLWeb").font().underline());
    EXPECT_TRUE(Label(box, "lblAppName").font().bold());
    EXPECT_EQ(Label(box, "icoProgram").geometry(), QRect(20, 21, 48, 48));
    EXPECT_FALSE(Label(box, "icoProgram").pixmap().isNull());
    auto* const close = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    EXPECT_EQ(close->geometry(), QRect(80, 188, 75, 25));
    EXPECT_TRUE(close->isDefault());

    // Checks all named controls at once for clipping, cut text and overlaps.
    EXPECT_THAT(LayoutFaults::Of(box), testing::IsEmpty());
}

TEST_F(AboutBoxTest, TheLinksOpenTheWebSiteAndAMail)
{
    TAboutBox box(nullptr, QStringLiteral("Vantrel"), QStringLiteral("Vantrel"), ProgramIcon());
    box.show();
    QTest::mouseClick(&Label(box, "lblTheURLWeb"), Qt::LeftButton);
    QTest::mouseClick(&Label(box, "lblTheMail"), Qt::LeftButton);
    // lblWebURL is only a caption, so this click must open nothing: exactly two URLs, web address
    // first, then mailto.
    QTest::mouseClick(&Label(box, "lblWebURL"), Qt::LeftButton);
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[0], QUrl(QLatin1String(Maker::WebAddress)));
    EXPECT_EQ(Opened[1], QUrl(QStringLiteral("mailto:") + QLatin1String(Maker::MailAddress)));
}

TEST_F(AboutBoxTest, EnterEscapeAndTheButtonCloseTheBox)
{
    // Both keys must close a box that does not stay on top; the run below checks that stayOnTop
    // sets the hint and that the Close button closes the box.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        WhileShown(false, [key](QWidget& box) {
            EXPECT_FALSE(box.windowFlags() & Qt::WindowStaysOnTopHint);
            QTest::keyClick(&box, key);
        });
    }
    WhileShown(true, [](QWidget& box) {
        EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    });
}
