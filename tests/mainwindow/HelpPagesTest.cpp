#include "dialogs/LookupItemDialog.h"
#include "dialogs/ReminderDialog.h"
#include "dialogs/ReportPrinters.h"
#include "library/core/IAlertOutput.h"
#include "library/ui/HelpContext.h"
#include "tests/mainwindow/DialogCommandsFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

class SilentAlerts final : public IAlertOutput {
public:
    void Beep() override {}
    bool PlaySoundFile(const QString&) override { return true; }
    bool HasVoice() const override { return false; }
    void Say(const QString&) override {}
};

// A caption as the user reads it: without the marks of underlined letters,
// markup or runs of blanks.
QString Readable(QString text)
{
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    text.replace(QLatin1String("&&"), QString(QChar(1))).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
    return text.simplified();
}

// Every caption under root, shown or not: buttons and boxes, labels, group
// boxes, tabs, list entries, column headers, menus and their commands.
// Nothing inside skip counts.
QSet<QString> CaptionsIn(const QWidget& root, const QWidget* skip = nullptr)
{
    QSet<QString> captions;
    const auto add = [&captions](const QString& text) {
        if (const QString caption = Readable(text); !caption.isEmpty())
            captions.insert(caption);
    };
    QList<const QWidget*> widgets{&root};
    for (const QWidget* const child : root.findChildren<const QWidget*>())
        widgets << child;
    for (const QWidget* const widget : widgets) {
        if (skip && (widget == skip || skip->isAncestorOf(widget)))
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            add(button->text());
        else if (const auto* label = qobject_cast<const QLabel*>(widget))
            add(label->text());
        else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            add(box->title());
        else if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            for (int tab = 0; tab < tabs->count(); ++tab)
                add(tabs->tabText(tab));
        else if (const auto* list = qobject_cast<const QListWidget*>(widget))
            for (int row = 0; row < list->count(); ++row)
                add(list->item(row)->text());
        else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int row = 0; row < combo->count(); ++row)
                add(combo->itemText(row));
        else if (const auto* menu = qobject_cast<const QMenu*>(widget))
            add(menu->title());
        else if (const auto* header = qobject_cast<const QHeaderView*>(widget); header && header->model())
            for (int section = 0; section < header->count(); ++section)
                add(header->model()->headerData(section, header->orientation()).toString());
        for (const QAction* const action : widget->actions())
            add(action->text());
    }
    // The commands of a window are its children, whether a menu shows them yet or not.
    if (!skip)
        for (const QAction* const action : root.findChildren<const QAction*>())
            add(action->text());
    return captions;
}

// The captions a page quotes, in bold, as the controls of its window show them.
QStringList QuotedCaptions(const QString& page)
{
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QStringList quoted;
    for (auto match = bold.globalMatch(html); match.hasNext();)
        quoted << QTextDocumentFragment::fromHtml(match.next().captured(1)).toPlainText().simplified();
    return quoted;
}

// The words of the help page of a context.
QString PageText(int context)
{
    QFile file(QStringLiteral(VANTREL_HELP_PAGES "/%1.html").arg(context));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(file.readAll())).toPlainText().simplified();
}

// Every help context the program asks for, found the way a user finds them:
// each main-window command's own context, and in every window that a
// command opens, the Help button on each page and F1 on each control. With
// each context goes what the user had in front of them when asking: the
// captions of the window, or of the page of it and the controls around the
// pages.
class HelpPages : public DialogCommandsFixture {
protected:
    HelpPages()
    {
        SetHelpHandler([this](int context) { Note(context); });
    }
    ~HelpPages() override { SetHelpHandler({}); }

    void Note(int context)
    {
        Found.emplace(context, Where);
        Reach[context] += InReach;
    }

    // Asks every page and every control of the window for its help. What the
    // user has in front of them is the page shown and the controls around
    // the pages.
    void Walk(QDialog& dialog)
    {
        ++Walked;
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << dialog.objectName().toStdString();
        const QList<QTabWidget*> tabs = dialog.findChildren<QTabWidget*>();
        QTabWidget* const pageControl = tabs.isEmpty() ? nullptr : tabs.front();
        const int pages = pageControl ? pageControl->count() : 1;
        const auto captionsOfPage = [&](int page) {
            if (!pageControl)
                return CaptionsIn(dialog);
            return CaptionsIn(*pageControl->widget(page)) + CaptionsIn(dialog, pageControl) +
                   CaptionsIn(*pageControl->tabBar());
        };
        for (int page = 0; page < pages; ++page) {
            if (pageControl)
                pageControl->setCurrentIndex(page);
            Where = dialog.metaObject()->className() + std::string(" page ") + std::to_string(page);
            InReach = captionsOfPage(page);
            for (QAbstractButton* const button : dialog.findChildren<QAbstractButton*>())
                if (button->text().remove(QLatin1Char('&')) == QLatin1String("Help") && button->isVisible() &&
                    button->isEnabled())
                    button->click();
            for (QWidget* const control : dialog.findChildren<QWidget*>()) {
                if (!control->isVisible() || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
                    continue;
                Where = dialog.metaObject()->className() + std::string(" control ") +
                        control->objectName().toStdString();
                control->setFocus();
                QTest::keyClick(control, Qt::Key_F1);
            }
        }
        dialog.reject();
    }

    std::map<int, std::string> Found;
    std::map<int, QSet<QString>> Reach;
    QSet<QString> InReach;
    std::string Where;
    int Walked = 0;
};

TEST_F(HelpPages, EveryHelpContextOfTheProgramHasItsPage)
{
    StartWith([](TTdAppOptions& options) {
        // A printer and paper chosen, so every control of the print wizard can be reached.
        options.PrinterName = QLatin1String(PdfPrinterName);
        options.PaperName = QPageSize(QPageSize::A4).name();
    });

    Where = "main window";
    InReach = CaptionsIn(*Form);
    Note(Form->property("helpContext").toInt());
    QTest::keyClick(Form.get(), Qt::Key_F1);
    // Each command: the window it opens with its pages and controls, else the main window.
    for (QAction* const command : Form->findChildren<QAction*>()) {
        const int context = command->property("helpContext").toInt();
        if (context <= 0)
            continue;
        bool opened = false;
        if (command->isEnabled()) {
            const TModalAnswer<QDialog> walk([&](QDialog& dialog) {
                Where = "command " + command->objectName().toStdString();
                InReach = CaptionsIn(dialog);
                Note(context);
                Walk(dialog);
            });
            command->trigger();
            opened = walk.Answered();
        }
        if (!opened) {
            Where = "command " + command->objectName().toStdString();
            InReach = CaptionsIn(*Form);
            Note(context);
        }
    }

    // The windows that open from other windows or from the timer.
    TAddAuxDialog item(*Form->TodoApp()->Categories, true, -1, QString(), 0);
    item.show();
    Walk(item);
    TTodo& task = *Form->TodoApp()->FTodos->List().Tasks().front();
    SilentAlerts alerts;
    TReminderDialog reminder(*Form->TodoApp()->FTodos, task, 5, alerts, [](const std::exception&) {});
    reminder.show();
    Walk(reminder);

    EXPECT_GE(Walked, 8) << "the walk reached the program's windows";
    const QString folder = QStringLiteral(VANTREL_HELP_PAGES);
    for (const auto& [context, where] : Found) {
        EXPECT_GT(context, 0) << where;
        EXPECT_TRUE(QFileInfo(QStringLiteral("%1/%2.html").arg(folder).arg(context)).isFile())
            << "no help page " << context << ".html for " << where;
    }

    // Each page names only controls that the user has in front of them
    // when the page opens; and every page opens from somewhere.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.html")});
    EXPECT_GE(files.size(), 28);
    for (const QString& file : files) {
        const int context = QFileInfo(file).baseName().toInt();
        if (!Reach.contains(context)) {
            ADD_FAILURE() << file.toStdString() << " opens from nowhere in the program";
            continue;
        }
        for (const QString& caption : QuotedCaptions(folder + QLatin1Char('/') + file))
            EXPECT_TRUE(Reach[context].contains(caption))
                << file.toStdString() << " names \"" << caption.toStdString() << "\", which " << Found[context]
                << " does not show";
    }
}

// F1 on a command or a control opens the page that tells about it, which
// names it.
TEST_F(HelpPages, F1OnACommandOrAControlOpensThePageThatNamesIt)
{
    StartWith(
        [](TTdAppOptions& options) {
            options.PrinterName = QLatin1String(PdfPrinterName);
            options.PaperName = QPageSize(QPageSize::A4).name();
        },
        /*trayAvailable=*/true);
    std::vector<int> asked;
    SetHelpHandler([&asked](int context) { asked.push_back(context); });

    struct Case {
        const char* how;
        QString caption;
        std::function<void()> askForHelp;
    };
    const auto pressF1On = [this](QMenu& menu, QAction& command) {
        menu.popup(Form->mapToGlobal(QPoint(0, 0)));
        menu.setActiveAction(&command);
        QTest::keyClick(&menu, Qt::Key_F1);
        menu.close();
    };
    const auto pressF1InMenuBar = [&](const char* name) {
        QAction& command = Action(name);
        for (QMenu* const menu : Form->menuBar()->findChildren<QMenu*>())
            if (menu->actions().contains(&command))
                pressF1On(*menu, command);
    };
    const Case cases[] = {
        {"F1 on Delete Task in the Actions menu", QStringLiteral("Delete Task"),
         [&] { pressF1InMenuBar("acDeleteTodo"); }},
        {"F1 on Export in the File menu", QStringLiteral("Export"), [&] { pressF1InMenuBar("acFileExport"); }},
        {"F1 on Restore in the notification area's menu", QStringLiteral("Restore"),
         [&] {
             auto& tray = Child<QSystemTrayIcon>(*Form, "FTrayIcon");
             pressF1On(*tray.contextMenu(), Action("acRestoreFromTray"));
         }},
        {"F1 on Use margins in the print wizard", QStringLiteral("Use margins"),
         [this] {
             const TModalAnswer<QDialog> wizard([](QDialog& dialog) {
                 dialog.activateWindow();
                 EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
                 Child<QTabWidget>(dialog, "PageControl").setCurrentWidget(&Child<QWidget>(dialog, "tsLayout"));
                 QWidget& box = Child<QWidget>(dialog, "chkUseMargins");
                 box.setFocus();
                 QTest::keyClick(&box, Qt::Key_F1);
                 dialog.reject();
             });
             Action("acFilePrint").trigger();
         }},
    };
    for (const Case& c : cases) {
        asked.clear();
        c.askForHelp();
        ASSERT_EQ(asked.size(), 1u) << c.how;
        EXPECT_TRUE(PageText(asked.front()).contains(c.caption))
            << c.how << " opens page " << asked.front() << ", which does not name " << c.caption.toStdString();
    }
}

// The printing system names no paper sources here, so the print wizard's
// Paper source list is always empty: its pages say so rather than offer
// trays to choose from.
TEST_F(HelpPages, ThePaperSourcePagesDescribeTheListAsItIs)
{
    const TSystemPrinterCatalogue printers;
    for (const QString& printer : printers.PrinterNames())
        ASSERT_TRUE(printers.PaperSources(printer).isEmpty())
            << printer.toStdString() << " has paper sources: its pages must tell how to choose one";
    for (const int context : {52, 53, 195}) {
        const QString text = PageText(context);
        EXPECT_TRUE(text.contains(QLatin1String("list stays empty"))) << context;
        EXPECT_FALSE(text.contains(QLatin1String("must be chosen"))) << context;
    }
}

} // namespace
