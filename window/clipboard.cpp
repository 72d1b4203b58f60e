#include "window/clipboard.h"

#include "engine/number_text.h"
#include "window/orrery_main.h"

#include <QClipboard>
#include <QGuiApplication>

namespace window {

std::optional<double> PastedNumber(const QString& text, std::string_view decimalSeparator)
{
    return engine::TryTextToFloat(text.toStdString(), decimalSeparator);
}

void TOrreryMain::Copy1Click()
{
    // The X line exactly as shown: a value with its separators, an entry with its cursor, a prompt
    // or a message. The CLIPBOARD only; the X11 primary selection is left alone.
    QGuiApplication::clipboard()->setText(QString::fromStdString(m_keypad->Display.lbDisplay),
                                          QClipboard::Clipboard);
}

void TOrreryMain::Paste1Click()
{
    // Paste ignores the keypad's state: a number being keyed is replaced, a prompt stays pending.
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    const std::optional<double> value = PastedNumber(text, m_calc->Separators.decimal);
    if (!value) return;
    m_calc->Push(*value);
    UpdateDisplay();
}

} // namespace window
