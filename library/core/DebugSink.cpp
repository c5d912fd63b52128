#include "library/core/DebugSink.h"

// Off unless switched on: debug output costs nothing in normal runs.
Q_LOGGING_CATEGORY(lcVantrelSql, "vantrel.sql", QtWarningMsg)

const TOdsDebugHandler OdsDebugHandler;

bool TOdsDebugHandler::Log(const QString& text) const
{
    qCDebug(lcVantrelSql).noquote() << text;
    return true;
}

bool TOdsDebugHandler::IsEnabled() const
{
    return lcVantrelSql().isDebugEnabled();
}
