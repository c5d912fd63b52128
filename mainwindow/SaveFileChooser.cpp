#include "mainwindow/SaveFileChooser.h"

#include <QFileDialog>

#include <utility>

namespace {

QString RealSaveFileChooser(const TSaveFileRequest& request)
{
    QFileDialog dialog(request.Parent, request.Caption, request.Directory, request.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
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
