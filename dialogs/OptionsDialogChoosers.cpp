/*
 * Keeps one process-wide set of window functions that tests can swap, and hands out a copy in
 * which every empty member falls back to a real window. SetOptionsDialogChoosers replaces the
 * stored set as a whole; OptionsDialogChoosers fills only the copy, so the stored set keeps its
 * empty members.
 */
#include "dialogs/OptionsDialogChoosers.h"

#include "library/ui/FileChooser.h"

#include <QMessageBox>

#include <utility>

namespace {

TOptionsDialogChoosers& installed()
{
    // A function-local static, built on first use.
    static TOptionsDialogChoosers choosers;
    return choosers;
}

void RealMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Message"), text, QMessageBox::Ok, parent);
    box.exec();
}

std::optional<QString> RealFolder(QWidget* parent, const QString& prompt, const QString& start)
{
    const QString folder = FileChooser::Folder({parent, prompt, start, {}});
    // An empty path from the chooser counts as a cancel, so an empty string is never returned.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QString> RealFile(QWidget* parent, const QString& fileName, const QString& filter)
{
    const QString file = FileChooser::OpenFile({parent, QString(), fileName, filter});
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace

TOptionsDialogChoosers SetOptionsDialogChoosers(TOptionsDialogChoosers choosers)
{
    return std::exchange(installed(), std::move(choosers));
}

TOptionsDialogChoosers OptionsDialogChoosers()
{
    TOptionsDialogChoosers choosers = installed();
    if (!choosers.ShowMessage)
        choosers.ShowMessage = RealMessage;
    if (!choosers.ChooseFolder)
        choosers.ChooseFolder = RealFolder;
    if (!choosers.ChooseFile)
        choosers.ChooseFile = RealFile;
    return choosers;
}
