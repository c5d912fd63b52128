#include "library/ui/TextMemo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace {

// A key that types a character into an editable field.
bool TypesCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() && !(event.modifiers() & Qt::ControlModifier);
}

} // namespace

TTextMemo::TTextMemo(QWidget* parent) : QPlainTextEdit(parent) {}

bool TTextMemo::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void TTextMemo::insertFromMimeData(const QMimeData* source)
{
    // Every road in - a paste key, the context menu, the middle button, a
    // drop - comes here, and Qt's own insertion must not see a source without text.
    if (!canInsertFromMimeData(source))
        return;
    QMimeData text;
    text.setText(source->text());
    QPlainTextEdit::insertFromMimeData(&text);
}

void TTextMemo::keyPressEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyPressEvent(event);
    if (isReadOnly() && TypesCharacter(*event))
        QApplication::beep();
}
