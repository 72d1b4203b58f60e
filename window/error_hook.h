// The error hook's plumbing: the message of an error caught at an entry from the event loop, and the
// application object whose event dispatch is the last guard against an error crossing the loop.
#pragma once

#include <QApplication>

#include <functional>
#include <string>

namespace window {

// The message of the error being handled (inside a catch block): what() of a standard exception,
// otherwise a fixed text.
std::string CurrentErrorMessage();

class TOrreryApplication : public QApplication
{
  public:
    TOrreryApplication(int& argc, char** argv);

    // Installed by the calculator window at the end of its start-up; until then an error that
    // reaches the dispatch is the platform's to handle.
    std::function<void(const std::string&)> OnException;

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace window
