#pragma once

#include <QLoggingCategory>
#include <QString>

// SQL text handed to the debug sink is shown only when this category is
// switched on, e.g. QT_LOGGING_RULES="vantrel.sql.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcVantrelSql)

// The single place where debug output of SQL text goes. It writes through
// Qt's message handler (standard error), never to a file of its own.
class TOdsDebugHandler {
public:
    // Always true, so a caller may use it inside a condition.
    bool Log(const QString& text) const;

    // Lets callers skip building a text nobody will see.
    bool IsEnabled() const;
};

extern const TOdsDebugHandler OdsDebugHandler;
