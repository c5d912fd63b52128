#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The program's application object. Its notify() is the last line of
// defence: an exception that escaped a slot or an event handler goes to the
// installed error handler instead of through Qt's event loop, which cannot
// carry it.
class TVantrelApplication : public QApplication {
    Q_OBJECT
public:
    using TErrorHandler = std::function<void(const std::exception&)>;

    TVantrelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The main window's error handler; empty until it exists. Without one an
    // error goes to the debug output only.
    static void SetErrorHandler(TErrorHandler handler);

    // Hands an error to the handler; never throws.
    static void ReportError(const std::exception& error) noexcept;
};
