// The language component: placed on a form, it links the form to a language manager, which
// translates the form when the link is made and whenever the language changes.
#pragma once

#include <QPointer>
#include <QWidget>

namespace lang {

class TLangManager;

class TLangComponent : public QWidget
{
    Q_OBJECT
    Q_MOC_INCLUDE("lang/lang_manager.h")
    Q_PROPERTY(lang::TLangManager* LanManager READ LanManager WRITE setLanManager)
    Q_PROPERTY(bool UseCommonLanguageFile READ UseCommonLanguageFile WRITE setUseCommonLanguageFile)

  public:
    // The owner is the form to translate when it is one; the component is never shown.
    explicit TLangComponent(QWidget* owner = nullptr);
    ~TLangComponent() override;

    TLangManager* LanManager() const { return m_lanManager; }
    // Links to manager and posts a translation request to itself. Null keeps the current link;
    // linking to another manager leaves the previous one's list, and linking twice to the same
    // manager keeps one entry.
    void setLanManager(TLangManager* manager);
    bool UseCommonLanguageFile() const { return m_useCommonLanguageFile; }
    void setUseCommonLanguageFile(bool useCommon) { m_useCommonLanguageFile = useCommon; }
    QWidget* Form() const { return m_form; }

  signals:
    // After each translation request passed on to the manager, whether or not a text changed.
    void OnLanguageChanged(lang::TLangComponent* sender);

  protected:
    bool event(QEvent* event) override;

  private:
    void HandleTranslate();

    QPointer<TLangManager> m_lanManager; // becomes null when the manager is destroyed
    QPointer<QWidget> m_form;
    bool m_useCommonLanguageFile = false;
};

} // namespace lang
