#include "library/ui/HelpContext.h"

#include "library/ui/MessageBoxes.h"
#include "library/ui/ShellOpen.h"
#include "tests/support/QStringPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A help page beside the test program, removed again afterwards. The help
// folder stays: tests running in parallel may be using it.
class HelpPageOnDisk {
public:
    explicit HelpPageOnDisk(int context) : m_page(HelpPagePath(context))
    {
        QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
        QFile file(m_page);
        m_written = file.open(QIODevice::WriteOnly) && file.write("<html></html>") > 0;
    }
    ~HelpPageOnDisk() { QFile::remove(m_page); }
    HelpPageOnDisk(const HelpPageOnDisk&) = delete;
    HelpPageOnDisk& operator=(const HelpPageOnDisk&) = delete;

    bool written() const { return m_written; }
    const QString& page() const { return m_page; }

private:
    QString m_page;
    bool m_written = false;
};

// Records what would reach the desktop browser instead of opening it, and
// the messages shown instead.
class HelpContextTest : public testing::Test {
protected:
    void SetUp() override
    {
        ShellOpenPlatform::setUrlOpener([this](const QUrl& url) {
            m_opened.push_back(url);
            return m_opens;
        });
    }
    void TearDown() override
    {
        SetHelpHandler({});
        ShellOpenPlatform::setUrlOpener({});
    }

    std::vector<QUrl> m_opened;
    bool m_opens = true;
    std::vector<TMessageRequest> m_messages;
    TScopedMessageBoxFunction m_messageBoxes{[this](const TMessageRequest& request) {
        m_messages.push_back(request);
        return QMessageBox::Ok;
    }};
};

TEST_F(HelpContextTest, PagesLiveInTheHelpFolderBesideTheProgram)
{
    EXPECT_EQ(HelpPagePath(33), QCoreApplication::applicationDirPath() + QStringLiteral("/help/33.html"));
}

TEST_F(HelpContextTest, AnInstalledProgramFindsItsPagesInItsDataFolder)
{
    QTemporaryDir root;
    const QString prefix = root.filePath(QStringLiteral("usr/local"));
    const QString build = root.filePath(QStringLiteral("build"));
    for (const QString& folder : {prefix + QStringLiteral("/bin"), prefix + QStringLiteral("/share/vantrel/help"),
                                  build + QStringLiteral("/help"), root.filePath(QStringLiteral("bare/bin"))})
        ASSERT_TRUE(QDir().mkpath(folder));

    struct Case {
        QString programFolder;
        QString expected;
    };
    const Case cases[] = {
        {prefix + QStringLiteral("/bin"), prefix + QStringLiteral("/share/vantrel/help")},
        {build, build + QStringLiteral("/help")},
        // Pages nowhere: looked for beside the program, where a missing page beeps.
        {root.filePath(QStringLiteral("bare/bin")), root.filePath(QStringLiteral("bare/bin/help"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpFolderOf(c.programFolder), c.expected) << c.programFolder.toStdString();
}

TEST_F(HelpContextTest, DefaultHandlerOpensAnExistingPageOnly)
{
    const HelpPageOnDisk page(90033);
    ASSERT_TRUE(page.written());

    ShowHelpContext(90033);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened.front(), QUrl::fromLocalFile(page.page()));

    // A missing page beeps instead; nothing is handed to the browser.
    ShowHelpContext(90034);
    EXPECT_EQ(m_opened.size(), 1u);
}

// Without a program to show web pages (no xdg-open) the user learns where
// the page is, instead of hearing a bare beep.
TEST_F(HelpContextTest, WithoutAProgramToShowItAMessageNamesThePagesFile)
{
    const HelpPageOnDisk page(90036);
    ASSERT_TRUE(page.written());
    m_opens = false;

    ShowHelpContext(90036);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages.front().Text.contains(QDir::toNativeSeparators(page.page()))) << m_messages.front().Text;
    EXPECT_EQ(m_messages.front().Caption, QStringLiteral("Message"));

    // With the program at hand, the page opens without a word.
    m_opens = true;
    ShowHelpContext(90036);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_opened.size(), 2u);
}

TEST_F(HelpContextTest, ReplacedHandlerTakesEveryRequestUntilRestored)
{
    const HelpPageOnDisk page(90035);
    ASSERT_TRUE(page.written());
    std::vector<int> contexts;
    SetHelpHandler([&](int context) { contexts.push_back(context); });

    ShowHelpContext(90035);
    ShowHelpContext(7);
    EXPECT_EQ(contexts, (std::vector<int>{90035, 7}));
    EXPECT_TRUE(m_opened.empty());

    SetHelpHandler({});
    ShowHelpContext(90035);
    EXPECT_EQ(contexts.size(), 2u);
    EXPECT_EQ(m_opened.size(), 1u);
}

} // namespace
