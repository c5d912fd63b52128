#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

class QRadioButton;

// Small controls of the options dialog's pages.

// A framed set of choices, filled column by column; the chosen position is
// the stored value. Each choice is named prefix + its position.
class TOptionsRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    TOptionsRadioGroup(const QString& name, const QString& caption, const QStringList& choices, int columns,
                       QWidget* parent);

    // -1 when nothing is chosen.
    int ItemIndex() const { return m_choices.checkedId(); }
    // A position outside the choices leaves none chosen.
    void SetItemIndex(int position);
    QRadioButton* Choice(int position) const;
    int Count() const { return static_cast<int>(m_choices.buttons().size()); }

signals:
    // The user or the code chose another position.
    void Changed();

private:
    QButtonGroup m_choices;
};

// A number field whose value changes only through its up-down buttons, the
// arrow keys and the wheel; nothing can be typed into it.
class TUpDownEdit : public QSpinBox {
    Q_OBJECT

public:
    TUpDownEdit(const QString& name, int minimum, int maximum, QWidget* parent);
};

// A label that shows a path shortened in the middle to the label's width,
// and the whole path as its tool tip.
class TPathLabel : public QLabel {
    Q_OBJECT

public:
    explicit TPathLabel(const QString& name, QWidget* parent);

    QString Path() const { return m_path; }
    void SetPath(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPath();

    QString m_path;
};
