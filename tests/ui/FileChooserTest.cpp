/*
 * Tests FileChooser's OpenFile, SaveFile and Folder, its icon provider that types files by name,
 * and its hook that routes a print dialog's output-file button through the chooser. The modal
 * dialogs block, so answers are scheduled before each call. ChooserAnswer posts a zero-delay timer
 * that looks for the active modal QFileDialog and re-posts itself until one appears. It then
 * records what it saw and either selects a name or rejects. The refusal test uses a
 * self-rescheduling lambda that also answers message boxes, with a scoped message-box function
 * that collects refusals instead of showing them.
 */
#include "library/ui/FileChooser.h"
#include "library/ui/MessageBoxes.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // ASSERT inside a void helper returns only from the helper, not from the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Answers the next chooser that opens: fills in its file name, or cancels.
class ChooserAnswer {
public:
    // An empty name cancels.
    explicit ChooserAnswer(QString name) : m_name(std::move(name)) { Watch(); }

    // Whether the chooser was Qt's own dialog with a list typed by names only.
    bool SawOwnDialog() const { return m_ownDialog; }
    // The kinds of file the chooser listed.
    QStringList Filters() const { return m_filters; }

private:
    // The timer is tied to m_context, so if the answer object dies first a pending call is dropped
    // instead of running on a destroyed object.
    void Watch() { QTimer::singleShot(0, &m_context, [this] { Answer(); }); }

    void Answer()
    {
        // This is null until the chooser's modal loop has shown it, so polling repeats on each
        // event-loop pass.
        auto* const chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser) {
            Watch();
            return;
        }
        // Counts as the program's own dialog only if it is non-native and has a
        // TNameOnlyIconProvider installed.
        m_ownDialog = chooser->testOption(QFileDialog::DontUseNativeDialog) &&
                      dynamic_cast<FileChooser::TNameOnlyIconProvider*>(chooser->iconProvider()) != nullptr;
        m_filters = chooser->nameFilters();
        if (m_name.isEmpty()) {
            chooser->reject();
            return;
        }
        chooser->selectFile(m_name);
        QMetaObject::invokeMethod(chooser, "accept");
    }

    QString m_name;
    bool m_ownDialog = false;
    QStringList m_filters;
    QObject m_context;
};

} // namespace

// What each chooser gives back for what the user chose, and for a cancel.
TEST(FileChooser, GivesBackWhatTheUserChose)
{
    QTemporaryDir folder;
    Write(folder.filePath(QStringLiteral("chime.wav")), "RIFF");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Letters")));
    const QString start = folder.path();
    struct Case {
        const char* Name;
        std::function<QString()> Choose;
        QString Answer;
        QString Expected;
    };
    // Each case holds the chooser call, the name to answer with (empty cancels) and the expected
    // result. Cancels give an empty string, and the save case answers "tasks" and expects
    // "tasks.txt".
    const Case cases[] = {
        {"a file to open", [&] { return FileChooser::OpenFile({nullptr, {}, start, {}}); },
         folder.filePath(QStringLiteral("chime.wav")), folder.filePath(QStringLiteral("chime.wav"))},
        {"a name to save under gets the suffix",
         [&] { return FileChooser::SaveFile({nullptr, {}, start, QStringLiteral("Text files (*.txt)")}, "txt"); },
         folder.filePath(QStringLiteral("tasks")), folder.filePath(QStringLiteral("tasks.txt"))},
        {"a folder", [&] { return FileChooser::Folder({nullptr, {}, start, {}}); },
         folder.filePath(QStringLiteral("Letters")), folder.filePath(QStringLiteral("Letters"))},
        {"a cancelled file", [&] { return FileChooser::OpenFile({nullptr, {}, start, {}}); }, {}, {}},
        {"a cancelled save", [&] { return FileChooser::SaveFile({nullptr, {}, start, {}}, "txt"); }, {}, {}},
        {"a cancelled folder", [&] { return FileChooser::Folder({nullptr, {}, start, {}}); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Built before Choose, so its timer is already queued when the modal dialog starts its
        // event loop.
        const ChooserAnswer answer(c.Answer);
        EXPECT_EQ(c.Choose(), c.Expected);
        EXPECT_TRUE(answer.SawOwnDialog());
    }
}

// A file's type comes from its name, whatever its content says.
TEST(FileChooser, TypesFilesByTheirNamesOnly)
{
    QTemporaryDir folder;
    // Name and content disagree on purpose: png bytes in a .txt file and in a file without
    // extension, and sqlite content in .db and .db-wal files.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0');
    const QByteArray sqlite = QByteArray("SQLite format 3", 16) + QByteArray(4080, '\0');
    const struct {
        const char* Name;
        QByteArray Content;
    } files[] = {
        {"notes.txt", png},
        {"Vantrel.db", sqlite},
        {"Vantrel.db-wal", sqlite},
        {"picture", png},
    };
    const QMimeDatabase types;
    const FileChooser::TNameOnlyIconProvider icons;
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        const QString path = folder.filePath(QLatin1String(file.Name));
        Write(path, file.Content);
        // MatchExtension looks only at the name, and the provider's type string must equal that
        // mime type's comment.
        const QMimeType byName = types.mimeTypeForFile(QLatin1String(file.Name), QMimeDatabase::MatchExtension);
        EXPECT_EQ(icons.type(QFileInfo(path)), byName.comment());
        // It must also differ from what content sniffing gives, which shows the content is not
        // read.
        EXPECT_NE(icons.type(QFileInfo(path)), types.mimeTypeForFile(path, QMimeDatabase::MatchContent).comment());
        EXPECT_FALSE(icons.icon(QFileInfo(path)).isNull());
    }
    // Folders get an icon too.
    EXPECT_FALSE(icons.icon(QFileInfo(folder.path())).isNull());
}

// The print dialog's output file: the "..." button opens the program's
// chooser and takes its answer; the field's completion types by name too.
TEST(FileChooser, ThePrintDialogsOutputFileGoesThroughTheProgramsChooser)
{
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("Vantrel.pdf")));
    FileChooser::TNameOnlyIconProvider icons;
    QPrintDialog dialog(&printer);
    // This installs the hook before the dialog's children are looked up and clicked below.
    FileChooser::TakeOverOutputFileChooser(dialog, icons);

    // These object names pick the output-file field and its browse button inside Qt's print
    // dialog.
    auto* const field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* const browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    ASSERT_NE(field, nullptr);
    ASSERT_NE(browse, nullptr);
    ASSERT_NE(field->completer(), nullptr);
    auto* const completions = qobject_cast<QFileSystemModel*>(field->completer()->model());
    ASSERT_NE(completions, nullptr);
    // The completer's file model uses the same provider, so completions are also typed by name.
    EXPECT_EQ(completions->iconProvider(), &icons);

    const QString chosen = folder.filePath(QStringLiteral("tasks.pdf"));
    {
        const ChooserAnswer answer(chosen);
        browse->click();
        EXPECT_TRUE(answer.SawOwnDialog());
        // The chooser lists only PDF files, in line with the printer's PDF output format.
        EXPECT_EQ(answer.Filters(), QStringList{QStringLiteral("PDF files (*.pdf)")});
    }
    // An accepted choice is written into the output-file field.
    EXPECT_EQ(field->text(), chosen);
    {
        const ChooserAnswer cancel({});
        browse->click();
        EXPECT_TRUE(cancel.SawOwnDialog());
    }
    EXPECT_EQ(field->text(), chosen) << "a cancelled chooser keeps the name";
}

// A file the caller refuses is refused before the chooser's own question
// about replacing it, and the chooser stays open for another name.
TEST(FileChooser, RefusesAFileBeforeAskingToReplaceIt)
{
    QTemporaryDir folder;
    const QString refused = folder.filePath(QStringLiteral("Vantrel.db"));
    const QString other = folder.filePath(QStringLiteral("tasks.txt"));
    Write(refused, "SQLite format 3");
    Write(other, "last week's tasks");
    std::vector<QString> refusals;
    const TScopedMessageBoxFunction boxes([&](const TMessageRequest& request) {
        refusals.push_back(request.Text);
        return QMessageBox::Ok;
    });
    QStringList named;
    QStringList questions;
    QObject context;
    // answer re-posts itself first, so it keeps running on every loop pass for as long as context
    // lives and handles whichever modal shows next.
    std::function<void()> answer = [&] {
        QTimer::singleShot(0, &context, answer);
        QWidget* const modal = QApplication::activeModalWidget();
        // The replace question is answered Yes, and its text is kept to show which file it was
        // about.
        if (auto* const question = qobject_cast<QMessageBox*>(modal)) {
            questions << question->text();
            question->button(QMessageBox::Yes)->click();
        } else if (auto* const chooser = qobject_cast<QFileDialog*>(modal)) {
            // Typed into the name field, as a user gives a name.
            const QString name = named.isEmpty() ? refused : other;
            named << name;
            chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            QMetaObject::invokeMethod(chooser, "accept");
        }
    };
    QTimer::singleShot(0, &context, answer);

    // Confirm asks before replacing an existing file. The last callable returns a refusal text for
    // a path, or an empty string to allow it.
    const QString chosen = FileChooser::SaveFile(
        {nullptr, {}, folder.path(), QStringLiteral("Text files (*.txt)")}, "txt", FileChooser::TOverwrite::Confirm,
        [&refused](const QString& file) { return file == refused ? QStringLiteral("not that one") : QString(); });
    EXPECT_EQ(chosen, other);
    EXPECT_EQ(named, (QStringList{refused, other}));
    // The refusal is shown once, through the message-box function, with the callable's text.
    EXPECT_EQ(refusals, std::vector<QString>{QStringLiteral("not that one")});
    // Exactly one replace question, about tasks.txt, shows the refused file was turned down before
    // any question was asked.
    ASSERT_EQ(questions.size(), 1) << "asked only about the file it may replace";
    EXPECT_TRUE(questions.front().contains(QStringLiteral("tasks.txt"))) << questions.front().toStdString();
}
