/*
 * Sends every save-file question through one replaceable function kept in a function-local static,
 * and falls back to the real chooser, which confirms an overwrite, whenever that function is
 * empty.
 */
#include "mainwindow/SaveFileChooser.h"

#include "library/ui/FileChooser.h"

#include <QDir>

#include <utility>

namespace {

QString RealSaveFileChooser(const TSaveFileRequest& request)
{
    // With no file name the chooser starts in the folder itself; otherwise "docs" and "a.txt"
    // start it at "docs/a.txt".
    const QString start =
        request.FileName.isEmpty() ? request.Directory : QDir(request.Directory).filePath(request.FileName);
    return FileChooser::SaveFile({request.Parent, request.Caption, start, request.Filter}, request.DefaultSuffix,
                                 FileChooser::TOverwrite::Confirm, request.Refusal);
}

TSaveFileChooser& saveFileChooser()
{
    static TSaveFileChooser chooser;
    return chooser;
}

} // namespace

QString ChooseSaveFile(const TSaveFileRequest& request)
{
    const TSaveFileChooser& chooser = saveFileChooser();
    return chooser ? chooser(request) : RealSaveFileChooser(request);
}

TSaveFileChooser SetSaveFileChooser(TSaveFileChooser chooser)
{
    return std::exchange(saveFileChooser(), std::move(chooser));
}
