// The data module's manager with its stored settings, applied in the order of its properties.
#include "lang/lang_module.h"

#include "lang/lang_manager.h"

namespace lang {

TLumoBase::TLumoBase(QObject* owner) : QObject(owner), LanMan(new TLangManager(this))
{
    setObjectName(QStringLiteral("LumoBase"));
    LanMan->setObjectName(QStringLiteral("LanMan"));
    // No folder and no application file are stored, so the manager never opens a file.
    LanMan->SetLanguage(QStringLiteral("English"));
    LanMan->SetCreated(QStringLiteral("\"13.02.2007 Orrery (orrery@example.org)\""));
    LanMan->SetBuildLanguage(false);
    LanMan->SetLangExtension(QStringLiteral(".lan"));
    LanMan->SetOptions(TLangManager::lmNumUnits);
}

} // namespace lang
