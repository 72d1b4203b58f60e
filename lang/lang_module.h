// The data module that holds the program's one language manager with its stored settings.
#pragma once

#include <QObject>

namespace lang {

class TLangManager;

class TLumoBase : public QObject
{
    Q_OBJECT
  public:
    explicit TLumoBase(QObject* owner = nullptr);

    TLangManager* LanMan; // owned as a child; lives as long as the data module
};

} // namespace lang
