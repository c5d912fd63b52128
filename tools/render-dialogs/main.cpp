// vantrel-render-dialogs [folder]: draws the main window in its states, every
// dialog of the program page by page, the print preview and a report page, and
// the shared image lists into PNG files in folder (the current one
// when none is given), for a person to look at. It runs on a home folder of its
// own, so the user's settings and tasks are neither read nor changed.

#include "data/TodoAppHandler.h"
#include "data/TodoAppHost.h"
#include "data/TodoHandler.h"
#include "dialogs/EditTodoDialog.h"
#include "dialogs/FilterDialog.h"
#include "dialogs/LookupItemDialog.h"
#include "dialogs/LookupListDialog.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/ReminderDialog.h"
#include "dialogs/SortDialog.h"
#include "library/core/Folders.h"
#include "library/core/IAlertOutput.h"
#include "library/ui/AboutBox.h"
#include "library/ui/CommonModule.h"
#include "tools/render-dialogs/MainWindowPictures.h"
#include "tools/render-dialogs/Renderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The windows as far as the application object asks for them while nothing runs.
class ReviewHost : public ITodoAppHost {
public:
    // The folder given here is the temporary home made in main, and ProgramFolder hands it back
    // unchanged, so anything the application looks up under its program folder is looked up inside
    // that home.
    explicit ReviewHost(QString programFolder) : m_programFolder(std::move(programFolder)) {}
    void SetSplashStatus(const QString&) override {}
    void BackupFailureMsg(const QString&) override {}
    void DatabaseFolderMsg(const QString&) override {}
    void RefreshTree() override {}
    void ShowReminder(TTodoHandler&, TTodo&, std::int32_t) override {}
    // Errors are only printed to standard error; they do not set the Renderer's failure flag, so
    // they never change the exit code that main returns.
    void HandleError(const std::exception& error) override { std::fprintf(stderr, "%s\n", error.what()); }
    std::optional<QRect> MainWindowBounds() const override { return std::nullopt; }
    int AddFileIcon(const QString&) override { return -1; }
    bool HasSpeechVoice() const override { return true; }
    // A fixed 1280 by 1024 screen is reported whatever display the platform really has, so the
    // screen size does not depend on the machine the tool runs on.
    QSize PrimaryScreenSize() const override { return {1280, 1024}; }
    QString ProgramFolder() const override { return m_programFolder; }

private:
    QString m_programFolder;
};

// The reminder window plays nothing while it is drawn.
class SilentAlert : public IAlertOutput {
public:
    void Beep() override {}
    // Reports success without playing anything, so the reminder window takes the sound as played.
    bool PlaySoundFile(const QString&) override { return true; }
    bool HasVoice() const override { return true; }
    void Say(const QString&) override {}
};

// Hour and minute default to zero, so At with only a date gives midnight of that day.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0)
{
    return TDateTime::fromDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The editable task, the template and the reminder task all take these values, so the same fields
// show the same content in their pictures.
void FillSampleTask(TTodo& task)
{
    task.ID = 42;
    task.Title = QStringLiteral("Water the plants");
    task.Notes = QStringLiteral("The ones on the balcony first.");
    task.StatusID = TodoStatus::Open;
    task.Percent = 25;
    task.Due = At(2026, 3, 16, 22, 0);
    task.RedFlag = true;
    task.TemplateDueMode = 1;
    task.TemplateDueFlags = 17;
    task.TemplateShowFactor = 3;
    task.TemplateReminderFactor = 1;
    task.ReminderType = 2;
    task.ReminderSoundPath = QStringLiteral("/usr/share/sounds/bell.wav");
    task.Association = QStringLiteral("/home/user/garden/plan.txt");
}

// Each call of the lambda builds one editor, saves one picture per visible tab and destroys the
// editor when the lambda returns, before the next one is built.
void RenderTaskEditor(Renderer& out, TTodoAppHandler& app)
{
    const auto pages = [&](TTodo& task, bool editable, const QString& name) {
        TEditTodoDialog dialog(task, app, editable, false);
        dialog.show();
        // The editor must contain a tab widget whose object name is PageControl; the result of
        // findChild is dereferenced without a check.
        out.SavePages(dialog, *dialog.findChild<QTabWidget*>(QStringLiteral("PageControl")), name);
    };
    TTodo task;
    FillSampleTask(task);
    pages(task, true, QStringLiteral("EditTodo"));
    TTodo templ;
    FillSampleTask(templ);
    // Same values as the task above, but marked as a template, so the template variant of the
    // editor is drawn.
    templ.SetIsTemplate(true);
    pages(templ, true, QStringLiteral("EditTemplate"));

    // Completed, fully done and with its reminder given and accepted, then shown with editing
    // switched off.
    TTodo archived;
    archived.ID = 7;
    archived.Title = QStringLiteral("Renew the passport");
    archived.StatusID = TodoStatus::OK;
    archived.Completed = At(2026, 2, 27, 16, 20);
    archived.Percent = 100;
    archived.ReminderType = 4;
    archived.Reminder = At(2026, 2, 20, 9, 0);
    archived.SetReminderGiven(true);
    archived.SetReminderAccepted(true);
    pages(archived, false, QStringLiteral("ViewTask"));
}

void RenderImageSheets(Renderer& out, const TCommonModule& module)
{
    // Icons are drawn three times their 16 pixel size, so 48 pixels, in a 72 pixel cell. Rows are
    // rounded up, so a count of 23 gives 3 rows of 84 pixels: 72 plus 12 for the number above each
    // icon, 252 pixels in all.
    constexpr int scale = 3, cell = 16 * scale + 24, columns = 10;
    QImage sheet(columns * cell, (TreeImage::Count + columns - 1) / columns * (cell + 12), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        for (int i = 0; i < TreeImage::Count; ++i) {
            // With 10 columns, icon 13 lands in column 3 of row 1, at (216, 84).
            const QPoint origin((i % columns) * cell, (i / columns) * (cell + 12));
            painter.drawText(QRect(origin, QSize(cell, 14)), Qt::AlignCenter, QString::number(i));
            // The icon sits 16 pixels down, below the 14 pixel number label, and 12 pixels in from
            // the left edge of its cell.
            painter.drawPixmap(QRect(origin + QPoint(12, 16), QSize(16 * scale, 16 * scale)),
                               module.VTreeImages.Icon(i).pixmap(16 * scale));
        }
    }
    out.SaveImage(sheet, QStringLiteral("tree-images"));

    // The rows of the sheet follow this order, from top to bottom: large, disabled large, hot
    // large, then the same three states at small size.
    const TImageList* rows[] = {&module.LargeImages, &module.DisabledLargeImages, &module.HotLargeImages,
                                &module.SmallImages, &module.DisabledSmallImages, &module.HotSmallImages};
    constexpr int commandCell = 34;
    // Each image gets a 34 pixel column; the height is six rows of 34 plus a 14 pixel label strip,
    // 218 pixels.
    QImage commands(CommandImage::Count * commandCell, 6 * commandCell + 14, QImage::Format_ARGB32);
    commands.fill(QColor(0xf0, 0xf0, 0xf0));
    {
        QPainter painter(&commands);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
        for (int i = 0; i < CommandImage::Count; ++i) {
            painter.drawText(QRect(i * commandCell, 0, commandCell, 14), Qt::AlignCenter, QString::number(i));
            for (int row = 0; row < 6; ++row)
                painter.drawPixmap(i * commandCell + 5, 16 + row * commandCell, rows[row]->Pixmap(i));
        }
    }
    out.SaveImage(commands, QStringLiteral("command-images"));
}

// Each variable points to a subfolder named after it inside home; for example, HOME becomes
// home/HOME.
void SetHome(const QString& home)
{
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"}) {
        const QString folder = home + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        qputenv(name, folder.toLocal8Bit());
    }
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The runtime folder is made readable, writable and searchable by its owner only, as the XDG
    // runtime folder is expected to be.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

} // namespace

int main(int argc, char** argv)
{
    // QTemporaryDir deletes the folder when main returns, so the sample data does not outlive the
    // run.
    const QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a home folder for the review\n");
        return 1;
    }
    // The environment is changed before QApplication exists, so Qt and the program find only the
    // temporary folders.
    SetHome(home.path());
    // Draws without a visible display unless the caller chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    if (!folder.exists()) {
        std::fprintf(stderr, "no folder %s\n", qPrintable(folder.path()));
        return 1;
    }

    QApplication application(argc, argv);
    InitFolders(QLatin1String(CompanyName), QStringLiteral("Vantrel"), QString());
    const TCommonModule images;
    Renderer out(folder);
    // These pictures come first. Their sample tasks go into the temporary home's database, which
    // the handler created below then opens.
    RenderMainWindowAndPrinting(out);
    ReviewHost host(home.path());
    TTodoAppServices services;
    // Backing up returns an empty string and converting old data does nothing, so neither acts
    // during the run.
    services.BackupDatabase = [](TNexusDbHandler&, TTdAppOptionsHandler&) { return QString(); };
    services.ConvertOldData = [](TNexusDbHandler&, const QString&) {};
    const std::unique_ptr<TTodoAppHandler> app = TTodoAppHandler::Create(host, services);
    // A copy of the options is changed and written back. That same copy is then handed to the
    // filter, options and sort dialogs.
    TTdAppOptions options = app->FOptions->Options;
    options.UseGreenFlag = options.UseBlueFlag = true;
    app->FOptions->Options = options;

    RenderTaskEditor(out, *app);
    {
        TTdEditFilterDialog filter(options, *app);
        out.Save(filter, QStringLiteral("Filter"));
    }
    {
        TTdOptionDialog dialog(options, *app, 0);
        dialog.show();
        out.SavePages(dialog, *dialog.findChild<QTabWidget*>(), QStringLiteral("Options"));
    }
    {
        TTdEditSortDialog sort(options);
        out.Save(sort, QStringLiteral("Sort"));
    }
    {
        TTdEditAuxDialog list(*app, TLookupKind::Category, 1, {}, {});
        out.Save(list, QStringLiteral("LookupList"));
        TAddAuxDialog item(*app->Priorities, false, 2, QStringLiteral("Low"), 1);
        out.Save(item, QStringLiteral("LookupItem"));
    }
    {
        TTodo& task = *app->FTodos->List().AddNew();
        FillSampleTask(task);
        // One hour before the sample task is due, 21:00 against 22:00.
        task.Reminder = At(2026, 3, 16, 21, 0);
        task.SetReminderActivated(true);
        SilentAlert alert;
        TReminderDialog reminder(*app->FTodos, task, 60, alert, [](const std::exception&) {});
        out.Save(reminder, QStringLiteral("Reminder"));
    }
    {
        TAboutBox about(nullptr, QStringLiteral("Vantrel"), QStringLiteral("Vantrel"), QApplication::windowIcon());
        out.Save(about, QStringLiteral("About"));
    }
    RenderImageSheets(out, images);
    // Returns 1 only when a picture could not be written; errors printed by the host do not count.
    return out.Failed() ? 1 : 0;
}
