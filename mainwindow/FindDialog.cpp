#include "mainwindow/FindDialog.h"

#include "library/ui/DialogKeys.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent)
{
    FollowDesktopReturnKey(*this);
    setObjectName(u"FindDialog"_s);
    setWindowTitle(u"Find"_s);
    setModal(false);
    setSizeGripEnabled(false);

    auto* const label = new QLabel(u"Fi&nd what:"_s, this);
    edFindText = new QLineEdit(this);
    edFindText->setObjectName(u"edFindText"_s);
    edFindText->setMinimumWidth(220);
    label->setBuddy(edFindText);

    btnFindNext = new QPushButton(u"&Find Next"_s, this);
    btnFindNext->setObjectName(u"btnFindNext"_s);
    btnFindNext->setDefault(true);
    btnCancel = new QPushButton(u"Cancel"_s, this);
    btnCancel->setObjectName(u"btnCancel"_s);
    // A clicked Cancel keeps the focus while the box is hidden; were it to
    // take the default with the focus, Enter would cancel the next search.
    // With the focus it still takes Return.
    btnCancel->setAutoDefault(false);

    auto* const grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(edFindText, 0, 1);
    grid->addWidget(btnFindNext, 0, 2);
    grid->addWidget(btnCancel, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(edFindText, &QLineEdit::textChanged, this, &TFindDialog::UpdateStatus);
    connect(btnFindNext, &QPushButton::clicked, this, [this] {
        if (!FindText().isEmpty())
            emit Find();
    });
    // Cancel only hides the box: its text stays for Search Again.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateStatus();
}

QString TFindDialog::FindText() const
{
    return edFindText->text();
}

void TFindDialog::SetFindText(const QString& text)
{
    edFindText->setText(text);
}

void TFindDialog::Execute()
{
    show();
    raise();
    activateWindow();
    edFindText->selectAll();
    edFindText->setFocus();
}

void TFindDialog::UpdateStatus()
{
    btnFindNext->setEnabled(!FindText().isEmpty());
}
