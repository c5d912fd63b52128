#include "library/ui/FileChooser.h"

#include <QAbstractButton>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>

namespace FileChooser {
namespace {

// The icon provider is set before the dialog's event loop runs: the list
// asks for icons and types only from there.
QString Choose(const TRequest& request, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept,
               const QString& defaultSuffix = {}, QFileDialog::Options options = {})
{
    TNameOnlyIconProvider icons;
    QFileDialog dialog(request.Parent, request.Caption, request.Start, request.Filter);
    dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString OpenFile(const TRequest& request)
{
    return Choose(request, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString SaveFile(const TRequest& request, const QString& defaultSuffix, TOverwrite overwrite)
{
    return Choose(request, QFileDialog::AnyFile, QFileDialog::AcceptSave, defaultSuffix,
                  overwrite == TOverwrite::CallerConfirms ? QFileDialog::DontConfirmOverwrite
                                                          : QFileDialog::Options());
}

QString Folder(const TRequest& request)
{
    return Choose(request, QFileDialog::Directory, QFileDialog::AcceptOpen, {}, QFileDialog::ShowDirsOnly);
}

QIcon TNameOnlyIconProvider::icon(IconType type) const
{
    return QFileIconProvider::icon(type);
}

QIcon TNameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (!info.isFile())
        return icon(info.isDir() ? Folder : File);
    const QMimeType type = TypeByName(info);
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), icon(File)));
}

QString TNameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType type = TypeByName(info);
    return type.comment().isEmpty() ? type.name() : type.comment();
}

QMimeType TNameOnlyIconProvider::TypeByName(const QFileInfo& info) const
{
    return m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

// The field and the button are found by the names Qt's print dialog gives
// them; the dialog keeps its own chooser where they are not found.
void TakeOverOutputFileChooser(QPrintDialog& dialog, TNameOnlyIconProvider& icons)
{
    auto* const field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!field)
        return;
    if (QCompleter* const completer = field->completer())
        if (auto* const files = qobject_cast<QFileSystemModel*>(completer->model()))
            files->setIconProvider(&icons);
    auto* const browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    if (!browse)
        return;
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, field, [&dialog, field] {
        // The print dialog asks itself before it replaces a file.
        const TRequest request{&dialog, QPrintDialog::tr("Print To File ..."), field->text(), {}};
        const QString file = SaveFile(request, {}, TOverwrite::CallerConfirms);
        if (!file.isEmpty())
            field->setText(file);
    });
}

} // namespace FileChooser
