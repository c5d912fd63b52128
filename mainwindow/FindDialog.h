#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The modeless find box of the main window: one text, searched downwards.
// It stays open beside the window; each press of "Find Next" (or Enter)
// asks for the next match through Find, and Cancel or Escape hides it.
class TFindDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    void SetFindText(const QString& text);

    // Shows the box, or brings it forward when it is open, with its text selected.
    void Execute();

signals:
    // The user asked for the next match of FindText.
    void Find();

private:
    void UpdateStatus();

    QLineEdit* edFindText = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnCancel = nullptr;
};
