// The language manager: finds the language files of a folder, loads the chosen one with the common
// file, applies their texts to forms and strings, and in build mode records the program's texts.
#pragma once

#include "lang/lang_dialogs.h"
#include "lang/lang_file.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QWidget;

namespace lang {

class TLangComponent;

class TLangManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString AppFileName READ AppFileName WRITE SetAppFileName)
    Q_PROPERTY(QString LanguageFolder READ LanguageFolder WRITE SetLanguageFolder)
    Q_PROPERTY(QString Language READ GetLanguage WRITE SetLanguage)
    Q_PROPERTY(QString Created READ Created WRITE SetCreated)
    Q_PROPERTY(QString Modified READ Modified WRITE SetModified)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
    Q_PROPERTY(bool BuildLanguage READ BuildLanguage WRITE SetBuildLanguage)
    Q_PROPERTY(QString LangExtension READ LangExtension WRITE SetLangExtension)
    Q_PROPERTY(TLMSetOptions Options READ Options WRITE SetOptions)

  public:
    enum TLMOptions { lmNumUnits = 0x1, lmClassNames = 0x2 };
    Q_DECLARE_FLAGS(TLMSetOptions, TLMOptions)
    Q_FLAG(TLMSetOptions)

    explicit TLangManager(QObject* owner = nullptr);
    ~TLangManager() override;

    QString AppFileName() const { return m_appFileName; }
    void SetAppFileName(const QString& fileName);
    QString LanguageFolder() const { return m_languageFolder; }
    void SetLanguageFolder(const QString& folder);
    QString GetLanguage() const; // the held value after dequoting
    void SetLanguage(const QString& name);
    // Back to the texts the program is built with: both files are dropped, the language becomes
    // English and every linked form is asked to translate itself again, which now changes nothing.
    void UseBuiltInTexts();
    QString Created() const { return m_created; }
    void SetCreated(const QString& text) { m_created = text; }
    QString Modified() const { return m_modified; }
    void SetModified(const QString& text) { m_modified = text; }
    QString Version() const { return m_version; }
    void SetVersion(const QString& text) { m_version = text; }
    bool BuildLanguage() const { return m_buildLanguage; }
    void SetBuildLanguage(bool on);
    QString LangExtension() const { return m_langExtension; }
    void SetLangExtension(const QString& extension) { m_langExtension = extension; }
    TLMSetOptions Options() const { return m_options; }
    void SetOptions(TLMSetOptions options) { m_options = options; }

    // The application's title, which names the header section of its language files: the value set
    // here, else QGuiApplication::applicationDisplayName() at the moment it is needed.
    QString ApplicationTitle() const;
    void SetApplicationTitle(const QString& title) { m_applicationTitle = title; }

    // Where the manager's messages and file dialogs go; the program's Qt dialogs by default.
    void SetDialogs(std::unique_ptr<LangDialogs> dialogs);

    void TranslateForm(QWidget* form, bool force, bool useCommon);
    void TranslateString(const QString& section, const QString& key, QString& text, bool useCommon);
    // The same for a narrow (UTF-8) text.
    void TranslateAnsiString(const QString& section, const QString& key, std::string& text, bool useCommon);
    void LoadCommonFile(const QString& name);

    void ReadForm(QWidget* form, bool useCommon);
    void WriteForm(QWidget* form, bool useCommon);
    // Runs op on the form and on every component in it, nested forms excluded, processing pending
    // events before each level; objects deleted meanwhile are skipped.
    void WalkComponents(QWidget* form, const std::function<void(QObject*)>& op);

    virtual void WriteComponent(const QString& formName, const QString& sectionName, QObject* component,
                                bool useCommon);
    virtual void ReadComponent(const QString& formName, const QString& sectionName, QObject* component,
                               bool useCommon);

    // The language component's side of linking; a component that is gone leaves an empty slot.
    void Link(TLangComponent* component);
    void Unlink(TLangComponent* component); // removes its first entry
    const QList<QPointer<TLangComponent>>& LinkedComponents() const { return m_linkedComponents; }

    QStringList LanguageNames() const { return m_languageNames; }
    QStringList LanguageFiles() const { return m_languageFiles; }
    QStringList TranslatedForms() const { return m_translatedForms; }
    QString CommonFileName() const { return m_commonFileName; }
    QString BuildFileName() const { return m_buildFileName; }
    void SetBuildFileName(const QString& path) { m_buildFileName = path; }
    bool BuildPending() const { return m_buildPending; }
    bool BuildCancelled() const { return m_buildCancelled; }
    const LangFile* AppFile() const { return m_appFile.get(); }
    const LangFile* CommonFile() const { return m_commonFile.get(); }

  signals:
    void OnBeforeLanguageChanged(lang::TLangManager* sender);

  private:
    void ScanLanguageFolder(const QString& folder);
    void LoadAppFile(const QString& fileName, const std::function<LangFile()>& open);
    // The folder of the common file and its name there (see LoadCommonFile).
    std::pair<QString, QString> CommonFileInFolder() const;
    void SendTranslate(TLangComponent* component);
    QString SectionNameOf(const QWidget* form) const;
    void WalkOwned(QObject* owner, const std::function<void(QObject*)>& op);

    // Build mode (lang_build.cpp)
    void PrepareBuild();
    void WriteBuildHeader(LangFile& file, const QString& section, bool withCommonName) const;
    void RecordString(const QString& section, const QString& key, const QString& text, bool useCommon);
    void SaveFile(const LangFile* file) const;

    LangFile* FileFor(bool useCommon) const;

    QString m_appFileName;
    QString m_languageFolder;
    QString m_language = QStringLiteral("\"English\""); // raw, quotes included
    QString m_created;
    QString m_modified;
    QString m_version;
    bool m_buildLanguage = false;
    QString m_langExtension = QStringLiteral(".lan");
    TLMSetOptions m_options = lmNumUnits;
    QString m_applicationTitle;

    std::unique_ptr<LangFile> m_appFile;
    std::unique_ptr<LangFile> m_commonFile;
    QString m_commonFileName = QStringLiteral("Common.ori");
    QString m_commonFolder; // the language folder that the last LoadCommonFile put in front of the name
    QString m_buildFileName;
    QStringList m_languageNames;
    QStringList m_languageFiles;
    QStringList m_translatedForms;
    QList<QPointer<TLangComponent>> m_linkedComponents;
    bool m_buildPending = true;
    bool m_buildCancelled = false;
    std::unique_ptr<LangDialogs> m_dialogs;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TLangManager::TLMSetOptions)

// Today's date in the user's short date form, as the headers carry it.
QString ShortDateToday();

} // namespace lang
