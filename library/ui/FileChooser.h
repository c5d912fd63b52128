#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QString>

#include <functional>

class QPrintDialog;
class QWidget;

// Every file and folder chooser of the program is Qt's own dialog, never the
// desktop's, and its list tells file types by their names only. Telling them
// by content opens every file listed, the database among them, and on Linux
// closing any descriptor of a file drops the SQLite locks the program holds
// on it: another program could then take the database for unused and remove
// its write-ahead log.
namespace FileChooser {

struct TRequest {
    QWidget* Parent = nullptr;
    QString Caption;
    // The folder the chooser opens in, or a file in it to offer.
    QString Start;
    // Qt's name-filter form: "Text files (*.txt)".
    QString Filter;
};

// Why the program does not write the named file; empty when it may.
using TRefusal = std::function<QString(const QString& file)>;

// The chosen file's full path, or empty when the user cancelled.
QString OpenFile(const TRequest& request);
// Adds defaultSuffix to a typed name without a suffix of its own. A file
// the refusal names is refused with its message and the chooser stays open;
// only then is the user asked before an existing file is replaced, unless
// the caller asks itself.
enum class TOverwrite { Confirm, CallerConfirms };
QString SaveFile(const TRequest& request, const QString& defaultSuffix, TOverwrite overwrite = TOverwrite::Confirm,
                 const TRefusal& refusal = {});
// The chosen folder, or empty when the user cancelled.
QString Folder(const TRequest& request);

// Icons and type names from file names alone. Declare it before the dialogs
// and models that use it, so it outlives them.
class TNameOnlyIconProvider final : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeType TypeByName(const QFileInfo& info) const;

    QMimeDatabase m_types;
};

// The print dialog's output file: its completion lists and its "..."
// button go through the program's chooser, which lists PDF files, and
// Print refuses what the refusal names before the dialog checks the file
// itself: Qt opens the file to tell whether it may write it and before it
// asks about replacing it, and closing that descriptor drops the locks
// SQLite holds on a database. A refused file keeps the dialog open.
void TakeOverOutputFileChooser(QPrintDialog& dialog, TNameOnlyIconProvider& icons, const TRefusal& refusal = {});

} // namespace FileChooser
