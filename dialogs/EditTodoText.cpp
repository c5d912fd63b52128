/*
 * Upper-cases the first character, reading a surrogate pair as one code point, so a letter outside
 * the basic plane changes as a whole.
 */
#include "dialogs/EditTodoText.h"

#include <QChar>

QString CapitalizeFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    const bool pair = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate();
    const char32_t first = pair ? QChar::surrogateToUcs4(text.at(0), text.at(1)) : text.at(0).unicode();
    const char32_t upper = QChar::toUpper(first);
    if (upper == first)
        return text;
    return QString::fromUcs4(&upper, 1) + text.mid(pair ? 2 : 1);
}
