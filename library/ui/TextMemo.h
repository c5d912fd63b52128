#pragma once

#include <QPlainTextEdit>

class QKeyEvent;
class QMimeData;

// A multi-line plain-text field as every window of the program has it. It
// takes a paste or a drop only as plain text, and one whose source holds no
// text changes nothing: Qt 6.4 crashes inserting such a source, which is
// what the clipboard gives when no program holds it. A key that would type
// into the field while it is read-only beeps, as the desktop's fields do,
// instead of going nowhere without a sign.
class TTextMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TTextMemo(QWidget* parent);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
};
