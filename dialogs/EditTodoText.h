#pragma once

#include <QString>

// The text with its first character in upper case and the rest as it is;
// an empty text stays empty. One character maps to one character, so a
// letter without a single-letter capital (such as "ß") stays as it is.
QString CapitalizeFirst(const QString& text);
