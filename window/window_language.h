// The calculator window in the user's language: the language folder, the "Language" submenu, the
// choice at start-up (the stored one, else the desktop's, else English), the window's texts looked
// up through the language manager, and Qt's own texts from the system's Qt translations.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lang {
class TLangManager;
}

namespace window {

class TOrreryMain;

// The built-in language, which has no file.
inline constexpr char BuiltInLanguage[] = "en";

// The language files of this program: beside the executable in "languages" (a build, an unpacked
// copy), else in the data folder of an installed program (PREFIX/share/orrery/languages). The first
// that exists; empty when neither does.
QString LanguageFolderFor(const std::string& executable);

// The desktop's language among `available` (names of language files without their extension):
// the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set decides (LANGUAGE is a list
// separated by ":", tried in order). "pt_BR.UTF-8" takes pt_BR, else pt; "C", "POSIX", or a
// language without a file give BuiltInLanguage.
QString DesktopLanguage(const QStringList& available, const std::function<QString(const char*)>& environment);

class TWindowLanguage : public QObject
{
    Q_OBJECT
  public:
    // Fills the "Language" submenu of the window's pop-up menu.
    TWindowLanguage(TOrreryMain& window, lang::TLangManager& manager);
    ~TWindowLanguage() override;

    // Scans the folder and shows the stored language, or the desktop's while none is stored. With
    // the manager in build mode every text of the window is recorded instead.
    void Start(const QString& folder);
    // Switches the window, an open About box and Qt's texts to the language (a name of
    // Languages()); anything else gives the built-in English.
    void Show(const QString& language);
    // The language in use, and every one the menu offers, the built-in one first.
    QString Current() const { return m_current; }
    QStringList Languages() const;
    // The manager the window's texts come from; null once it is gone.
    lang::TLangManager* Manager() const;

  private:
    struct Text
    {
        QString section;
        QString key;
        QString builtIn;
        std::function<void(const QString&)> show;
    };
    void CollectTexts();
    void Add(const QString& section, const QString& key, const QString& builtIn,
             std::function<void(const QString&)> show);
    void ShowTexts();
    void ShowKeyTips();
    void FillMenu();
    void LoadQtTranslations(const QString& language);
    QString MessageText(const QString& shown) const;

    TOrreryMain& m_window;
    QPointer<lang::TLangManager> m_manager; // the window keeps its texts once the manager is gone
    std::vector<Text> m_texts;
    std::vector<std::pair<QString, QString>> m_messages; // built-in text, text in the language
    std::vector<std::pair<QString, QString>> m_phrases;  // a tool tip phrase in English, as it is shown
    QString m_current = QString::fromLatin1(BuiltInLanguage);
    bool m_asBuilt = true; // the window still shows the built-in texts it was made with
    QTranslator m_qtTexts;
    bool m_qtTextsInstalled = false;
};

} // namespace window
