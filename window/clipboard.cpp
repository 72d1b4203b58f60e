#include "window/clipboard.h"

#include "keypad/keypad.h"
#include "platform/x11_selection.h"

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>

namespace window {
namespace {

// How long a paste waits for another program's clipboard, and the most text it takes from it.
constexpr std::chrono::milliseconds PasteTimeout{1000};
constexpr std::size_t PasteLimit = std::size_t{1} << 20;

// Qt reads an X11 selection synchronously, with three waits of five seconds for an owner that does
// not answer; its own Copy it answers from memory.
bool ReadsAside()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QGuiApplication::clipboard()->ownsClipboard();
}

} // namespace

TClipboard::TClipboard(const keypad::Keypad& keypad, PastedHandler pasted)
    : m_keypad(keypad), m_pasted(std::move(pasted))
{
}

TClipboard::~TClipboard() = default;

void TClipboard::Copy1Click()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_keypad.Display.lbDisplay),
                                          QClipboard::Clipboard);
}

void TClipboard::Paste1Click()
{
    if (!ReadsAside()) {
        Deliver(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        return;
    }
    // The owner that keeps one paste waiting would keep the next waiting too.
    if (m_pastePending) return;
    if (!m_reader)
        m_reader = std::make_unique<platform::ClipboardSelectionReader>(
            qEnvironmentVariable("DISPLAY").toStdString(), PasteTimeout, PasteLimit);
    m_pastePending = m_reader->start([this](platform::SelectionText read) {
        QMetaObject::invokeMethod(
            &m_receiver,
            [this, read = std::move(read)] {
                m_pastePending = false;
                if (read.outcome == platform::SelectionOutcome::Text)
                    Deliver(QString::fromStdString(read.utf8));
            },
            Qt::QueuedConnection);
    });
}

void TClipboard::Deliver(const QString& text)
{
    m_pasted(text.toStdString());
}

} // namespace window
