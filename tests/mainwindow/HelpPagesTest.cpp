#include "dialogs/LookupItemDialog.h"
#include "dialogs/ReminderDialog.h"
#include "dialogs/ReportPrinters.h"
#include "library/core/IAlertOutput.h"
#include "library/ui/HelpContext.h"
#include "tests/mainwindow/DialogCommandsFixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileInfo>
#include <QPageSize>
#include <QTabWidget>
#include <QTest>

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

// Every help context the program asks for, found the way a user finds them:
// each main-window command's own context, and in every window that a
// command opens, the Help button on each page and F1 on each control.
class HelpPages : public DialogCommandsFixture {
protected:
    HelpPages()
    {
        SetHelpHandler([this](int context) { Note(context); });
    }
    ~HelpPages() override { SetHelpHandler({}); }

    void Note(int context) { Found.emplace(context, Where); }

    // Asks every page and every control of the window for its help.
    void Walk(QDialog& dialog)
    {
        ++Walked;
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << dialog.objectName().toStdString();
        const QList<QTabWidget*> tabs = dialog.findChildren<QTabWidget*>();
        const int pages = tabs.isEmpty() ? 1 : tabs.front()->count();
        for (int page = 0; page < pages; ++page) {
            if (!tabs.isEmpty())
                tabs.front()->setCurrentIndex(page);
            Where = dialog.metaObject()->className() + std::string(" page ") + std::to_string(page);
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
    Note(Form->property("helpContext").toInt());
    QTest::keyClick(Form.get(), Qt::Key_F1);
    std::vector<QAction*> commands;
    for (QAction* const action : Form->findChildren<QAction*>()) {
        const int context = action->property("helpContext").toInt();
        if (context <= 0)
            continue;
        Where = "command " + action->objectName().toStdString();
        Note(context);
        commands.push_back(action);
    }
    // Each command that opens a window: its pages and controls.
    for (QAction* const command : commands) {
        if (!command->isEnabled())
            continue;
        const TModalAnswer<QDialog> walk([this](QDialog& dialog) { Walk(dialog); });
        command->trigger();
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
}

} // namespace
