#include "library/ui/FileChooser.h"

#include "library/ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPrintDialog>

namespace FileChooser {
namespace {

// Shows the refusal of the file, if any; true when the file may be written.
bool PassesRefusal(QWidget* parent, const QString& file, const TRefusal& refusal)
{
    const QString refused = refusal && !file.isEmpty() ? refusal(file) : QString();
    if (!refused.isEmpty())
        ShowErrorBox(parent, parent->windowTitle(), refused);
    return refused.isEmpty();
}

// Qt's chooser, asking the refusal before its own question about replacing
// an existing file.
class TRefusingFileDialog final : public QFileDialog {
public:
    TRefusingFileDialog(const TRequest& request, TRefusal refusal)
        : QFileDialog(request.Parent, request.Caption, request.Start, request.Filter), m_refusal(std::move(refusal))
    {
    }

    void accept() override
    {
        if (PassesRefusal(this, selectedFiles().value(0), m_refusal))
            QFileDialog::accept();
    }

private:
    TRefusal m_refusal;
};

// The icon provider is set before the dialog's event loop runs: the list
// asks for icons and types only from there.
QString Choose(const TRequest& request, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept,
               const QString& defaultSuffix = {}, QFileDialog::Options options = {}, const TRefusal& refusal = {})
{
    TNameOnlyIconProvider icons;
    TRefusingFileDialog dialog(request, refusal);
    dialog.setOptions(options | QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// Print runs the dialog's own check of the output file through a private
// slot; the refusal goes before it. Where the slot is not found, the check
// before anything is printed still holds.
void CheckBeforeTheDialog(QPrintDialog& dialog, const QLineEdit& field, const TRefusal& refusal)
{
    auto* const buttons = dialog.findChild<QDialogButtonBox*>();
    const QMetaObject& type = *dialog.metaObject();
    const QMetaMethod dialogsCheck = type.method(type.indexOfSlot("_q_checkFields()"));
    if (!refusal || !buttons || !dialogsCheck.isValid())
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, &field, dialogsCheck, refusal] {
        // The field is enabled exactly when the dialog prints to a file.
        if (!field.isEnabled() || PassesRefusal(&dialog, field.text(), refusal))
            dialogsCheck.invoke(&dialog);
    });
}

} // namespace

QString OpenFile(const TRequest& request)
{
    return Choose(request, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString SaveFile(const TRequest& request, const QString& defaultSuffix, TOverwrite overwrite,
                 const TRefusal& refusal)
{
    return Choose(request, QFileDialog::AnyFile, QFileDialog::AcceptSave, defaultSuffix,
                  overwrite == TOverwrite::CallerConfirms ? QFileDialog::DontConfirmOverwrite
                                                          : QFileDialog::Options(),
                  refusal);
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
void TakeOverOutputFileChooser(QPrintDialog& dialog, TNameOnlyIconProvider& icons, const TRefusal& refusal)
{
    auto* const field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!field)
        return;
    if (QCompleter* const completer = field->completer())
        if (auto* const files = qobject_cast<QFileSystemModel*>(completer->model()))
            files->setIconProvider(&icons);
    CheckBeforeTheDialog(dialog, *field, refusal);
    auto* const browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
    if (!browse)
        return;
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, field, [&dialog, field, refusal] {
        // The print dialog asks itself before it replaces a file.
        const TRequest request{&dialog, QPrintDialog::tr("Print To File ..."), field->text(),
                               QStringLiteral("PDF files (*.pdf)")};
        const QString file = SaveFile(request, QStringLiteral("pdf"), TOverwrite::CallerConfirms, refusal);
        if (!file.isEmpty())
            field->setText(file);
    });
}

} // namespace FileChooser
