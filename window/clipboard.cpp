#include "window/clipboard.h"

#include "engine/number_text.h"
#include "keypad/keypad.h"

#include <QClipboard>
#include <QGuiApplication>

namespace window {

std::optional<double> PastedNumber(const QString& text, const engine::NumberSeparators& separators)
{
    return engine::TryPastedTextToFloat(text.toStdString(), separators);
}

TClipboard::TClipboard(const keypad::Keypad& keypad, PastedHandler pasted)
    : m_keypad(keypad), m_pasted(std::move(pasted))
{
}

void TClipboard::Copy1Click()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_keypad.Display.lbDisplay),
                                          QClipboard::Clipboard);
}

void TClipboard::Paste1Click()
{
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    const std::optional<double> value = PastedNumber(text, m_keypad.Calc().DisplaySeparators());
    if (value) m_pasted(*value);
}

} // namespace window
