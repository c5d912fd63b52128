/*
 * Builds the small controls the options dialog's pages share: a framed radio group whose chosen
 * position is read and written as an index, a spin box that changes only by steps, and a label
 * that shortens a path to fit its width. The radio group turns its button group's toggles into one
 * Changed signal. The path label keeps the full path and elides it again each time the path is set
 * or the label is resized.
 */
#include "dialogs/OptionsDialogWidgets.h"

#include "library/ui/WidgetHelpers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>

TOptionsRadioGroup::TOptionsRadioGroup(const QString& name, const QString& caption, const QStringList& choices,
                                       int columns, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setObjectName(name);
    auto* const grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    // Rows are the choice count divided by the columns, rounded up: 5 choices in 2 columns give 3
    // rows.
    const int rows = (static_cast<int>(choices.size()) + columns - 1) / columns;
    for (int position = 0; position < choices.size(); ++position) {
        auto* const choice = new QRadioButton(choices[position], this);
        choice->setObjectName(name + QString::number(position));
        // The id is the position, so checkedId() in ItemIndex gives the chosen index directly.
        m_choices.addButton(choice, position);
        // Fills down each column first: with 3 rows, positions 0 to 2 go in column 0 and positions
        // 3 and 4 in column 1.
        grid->addWidget(choice, position % rows, position / rows);
    }
    // The empty stretching row below the last choice keeps the buttons packed at the top of the
    // frame.
    grid->setRowStretch(rows, 1);
    // idToggled fires for the button that lost the check as well as the one that gained it;
    // passing on only the checked one gives one Changed per new choice.
    connect(&m_choices, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Changed();
    });
}

void TOptionsRadioGroup::SetItemIndex(int position)
{
    GVcl::CheckGroupButton(m_choices, position);
}

QRadioButton* TOptionsRadioGroup::Choice(int position) const
{
    return static_cast<QRadioButton*>(m_choices.button(position));
}

TUpDownEdit::TUpDownEdit(const QString& name, int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setObjectName(name);
    setRange(minimum, maximum);
    // A read-only line edit stops typing, while the step buttons, the arrow keys and the wheel
    // still change the value.
    lineEdit()->setReadOnly(true);
    setFixedWidth(50);
}

TPathLabel::TPathLabel(const QString& name, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    // The label takes the width its layout gives it; the path never widens it.
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TPathLabel::SetPath(const QString& path)
{
    m_path = path;
    setToolTip(path);
    ShowPath();
}

void TPathLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowPath();
}

void TPathLabel::ShowPath()
{
    // Elides to the contents rectangle, so the frame and margins are left out of the available
    // width.
    setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, contentsRect().width()));
}
