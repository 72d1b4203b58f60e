/*
 * Turns an exception that escapes an event handler into a message for OnException, instead of
 * letting it cross Qt's event loop.
 */
#include "window/error_hook.h"

#include <exception>
#include <stdexcept>

namespace window {

std::string CurrentErrorMessage()
{
    try {
        // Rethrows the exception being handled to learn its type; outside a catch block this ends
        // in std::terminate.
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown error";
    }
}

TOrreryApplication::TOrreryApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TOrreryApplication::notify(QObject* receiver, QEvent* event)
{
    if (!OnException) return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        OnException(CurrentErrorMessage());
        return true;
    }
}

} // namespace window
