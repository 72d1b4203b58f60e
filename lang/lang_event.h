// The translation request that language components receive: posted by a component to itself when it
// is linked, sent synchronously by the manager when the language changes.
#pragma once

#include <QEvent>

namespace lang {

inline const QEvent::Type LM_TRANSLATE =
    static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 0x0FCC));

} // namespace lang
