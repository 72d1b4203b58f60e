// Linking a form to the language manager and handling the translation request.
#include "lang/lang_component.h"

#include "lang/lang_event.h"
#include "lang/lang_manager.h"
#include "lang/qt_class_map.h"

#include <QCoreApplication>

namespace lang {

// With an owner that is not a form, m_form stays null and translation requests are accepted but do
// nothing.
TLangComponent::TLangComponent(QWidget* owner) : QWidget(owner), m_form(IsForm(owner) ? owner : nullptr)
{
    resize(28, 28);
    setVisible(false);
}

TLangComponent::~TLangComponent()
{
    if (m_lanManager) m_lanManager->Unlink(this);
}

void TLangComponent::setLanManager(TLangManager* manager)
{
    if (!manager) return;
    // Leaves the old manager first, so that the component is not linked to two at once.
    if (m_lanManager && m_lanManager != manager) m_lanManager->Unlink(this);
    m_lanManager = manager;
    manager->Link(this);
    // Posted, not sent, so the translation waits for the event loop and code still building the
    // form can finish first. The event queue takes ownership of the event.
    QCoreApplication::postEvent(this, new QEvent(LM_TRANSLATE));
}

bool TLangComponent::event(QEvent* event)
{
    if (event->type() != LM_TRANSLATE) return QWidget::event(event);
    HandleTranslate();
    return true;
}

void TLangComponent::HandleTranslate()
{
    if (!m_form || !m_lanManager) return;
    // Turns null if the component is destroyed during the translation, so the signal is not
    // emitted from a deleted object.
    QPointer<TLangComponent> self(this);
    m_lanManager->TranslateForm(m_form, true, m_useCommonLanguageFile);
    if (self) emit OnLanguageChanged(this);
}

} // namespace lang
