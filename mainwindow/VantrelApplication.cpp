#include "mainwindow/VantrelApplication.h"

#include <QDebug>

#include <stdexcept>
#include <utility>

namespace {

TVantrelApplication::TErrorHandler& errorHandler()
{
    static TVantrelApplication::TErrorHandler handler;
    return handler;
}

} // namespace

TVantrelApplication::TVantrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVantrelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportError(error);
    } catch (...) {
        ReportError(std::runtime_error("An unexpected error occurred."));
    }
    return false;
}

void TVantrelApplication::SetErrorHandler(TErrorHandler handler)
{
    errorHandler() = std::move(handler);
}

void TVantrelApplication::ReportError(const std::exception& error) noexcept
{
    try {
        if (const TErrorHandler& handler = errorHandler())
            handler(error);
        else
            qWarning().noquote() << QString::fromUtf8(error.what());
    } catch (...) {
        // The handler itself failed (no memory for a message box): the
        // program goes on rather than ending on an unhandled exception.
    }
}
