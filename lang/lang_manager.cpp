// The language manager's properties, folder scan, language choice, loading and string lookups.
#include "lang/lang_manager.h"

#include "lang/component_path.h"
#include "lang/lang_component.h"
#include "lang/lang_event.h"
#include "lang/lang_values.h"
#include "lang/qt_class_map.h"
#include "lang/std_text.h"
#include "platform/file_read.h"
#include "platform/profile_file.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTabWidget>
#include <QWidget>

namespace lang {
namespace {

std::string FsPath(const QString& path)
{
    return StdBytes(QFile::encodeName(path));
}

qsizetype IndexIgnoringCase(const QStringList& list, const QString& text)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Dequoted(const QString& stored)
{
    return QString::fromStdString(Dequote(StdText(stored)));
}

} // namespace

QString ShortDateToday()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

TLangManager::TLangManager(QObject* owner)
    : QObject(owner),
      m_created(QLatin1Char('"') + ShortDateToday() + QStringLiteral(" Orrery (orrery@example.org)\"")),
      m_dialogs(MakeQtLangDialogs())
{
}

TLangManager::~TLangManager() = default;

QString TLangManager::ApplicationTitle() const
{
    return m_applicationTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : m_applicationTitle;
}

void TLangManager::SetDialogs(std::unique_ptr<LangDialogs> dialogs)
{
    if (dialogs) m_dialogs = std::move(dialogs);
}

QString TLangManager::GetLanguage() const
{
    return Dequoted(m_language);
}

void TLangManager::SetLanguageFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    QString text = folder;
    if (!text.endsWith(QLatin1Char('/'))) text.append(QLatin1Char('/'));
    ScanLanguageFolder(text);
    if (!m_languageFiles.isEmpty()) m_languageFolder = text;
}

// Files in name order, so that the languages are offered the same way on every file system. Each
// file is read as SetLanguage will open it, so that the scan offers only what can be loaded.
void TLangManager::ScanLanguageFolder(const QString& folder)
{
    m_languageFiles.clear();
    m_languageNames.clear();
    const std::string title = StdText(ApplicationTitle());
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QLatin1Char('*') + m_langExtension}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
        QDir::Name);
    for (const QFileInfo& entry : entries) {
        const platform::FileRead read =
            platform::ReadRegularFileIn(FsPath(folder), FsPath(entry.fileName()), MaxLanguageFileBytes);
        if (read.outcome != platform::FileReadOutcome::Read) continue;
        if (platform::GetProfileSectionKeysWFromBytes(read.bytes, title).empty()) continue;
        m_languageNames.append(
            QString::fromStdString(platform::GetProfileStringWFromBytes(read.bytes, title, "Language", "")));
        m_languageFiles.append(entry.fileName());
    }
}

// Forms are re-translated when the name differs from the header's raw "Language" value (so a quoted
// header re-translates even for the active language), and also whenever the language before the load
// was another one, so that choosing a language whose header stores its name without quotes still
// translates the linked forms.
void TLangManager::SetLanguage(const QString& name)
{
    const qsizetype found = IndexIgnoringCase(m_languageNames, name);
    if (found < 0) return;
    const QString before = GetLanguage();
    const QString file = m_languageFiles[found];
    LoadAppFile(m_languageFolder + file,
                [&] { return LangFile::OpenIn(FsPath(m_languageFolder), FsPath(file)); });
    LoadCommonFile(m_commonFileName);
    const bool headerDiffers = name.compare(m_language, Qt::CaseInsensitive) != 0;
    const bool languageChanged = name.compare(before, Qt::CaseInsensitive) != 0;
    if (!headerDiffers && !languageChanged) return;
    m_language = name;
    emit OnBeforeLanguageChanged(this);
    m_translatedForms.clear();
    const QList<QPointer<TLangComponent>> linked = m_linkedComponents;
    for (const QPointer<TLangComponent>& component : linked)
        if (component) SendTranslate(component);
}

void TLangManager::UseBuiltInTexts()
{
    if (m_buildLanguage) return;
    m_appFile.reset();
    m_commonFile.reset();
    m_appFileName.clear();
    m_language = QStringLiteral("\"English\"");
    emit OnBeforeLanguageChanged(this);
    m_translatedForms.clear();
    const QList<QPointer<TLangComponent>> linked = m_linkedComponents;
    for (const QPointer<TLangComponent>& component : linked)
        if (component) SendTranslate(component);
}

// A name the program sets itself may lie anywhere; it still has to name a plain file of bounded size.
void TLangManager::SetAppFileName(const QString& fileName)
{
    LoadAppFile(fileName, [&] { return LangFile::Open(FsPath(fileName)); });
}

void TLangManager::LoadAppFile(const QString& fileName, const std::function<LangFile()>& open)
{
    m_appFileName = fileName;
    if (!m_buildLanguage) {
        m_appFile = std::make_unique<LangFile>(open());
        const std::string title = StdText(ApplicationTitle());
        auto header = [&](const char* key, const QString& current) {
            return QString::fromStdString(m_appFile->readEntry(title, key, StdText(current)));
        };
        m_language = header("Language", GetLanguage());
        m_created = header("Created", m_created);
        m_modified = header("Modified", m_modified);
        m_version = header("Version", m_version);
        // Without the entry the common file keeps its default name, relative to the language folder.
        m_commonFileName = header("CommonLanguageFile", QStringLiteral("Common.ori"));
    }
    m_translatedForms.clear();
}

// The name comes from a language file, so it is only taken inside the language folder (the current
// folder when none is set); any other name reads as a missing file.
void TLangManager::LoadCommonFile(const QString& name)
{
    const QString dequoted = Dequoted(name);
    m_commonFolder = m_languageFolder;
    m_commonFileName = m_languageFolder + dequoted;
    m_commonFile = std::make_unique<LangFile>(LangFile::OpenIn(FsPath(m_languageFolder), FsPath(dequoted)));
    if (!m_commonFile->existedOnDisk() && !m_buildLanguage)
        m_dialogs->ShowError(
            QStringLiteral("Error reading common language file :\r\n%1").arg(m_commonFileName));
}

// After a load the name stands behind the folder it was loaded from; a name no load has prefixed
// (the built-in one, or a header's value before its load) is relative to the current folder.
std::pair<QString, QString> TLangManager::CommonFileInFolder() const
{
    if (!m_commonFolder.isEmpty() && m_commonFileName.startsWith(m_commonFolder))
        return {m_commonFolder, m_commonFileName.mid(m_commonFolder.size())};
    return {QString(), m_commonFileName};
}

void TLangManager::TranslateForm(QWidget* form, bool force, bool useCommon)
{
    if (!form) return;
    PrepareBuild();
    if (!m_appFile) return;
    const QString name = form->objectName();
    if (!force && IndexIgnoringCase(m_translatedForms, name) >= 0) return;
    QPointer<QWidget> guard(form);
    if (m_buildLanguage) {
        if (!m_buildCancelled) WriteForm(form, useCommon);
    } else {
        ReadForm(form, useCommon);
    }
    if (guard) m_translatedForms.append(name);
}

void TLangManager::TranslateString(const QString& section, const QString& key, QString& text, bool useCommon)
{
    PrepareBuild();
    const LangFile* file = FileFor(useCommon);
    if (!file) return;
    if (m_buildLanguage) {
        if (!m_buildCancelled) RecordString(section, key, text, useCommon);
        return;
    }
    const std::string sectionName = StdText(section);
    const std::string keyName = StdText(key);
    if (!file->hasEntry(sectionName, keyName)) return;
    const std::string stored = file->readEntry(sectionName, keyName, {});
    text = QString::fromStdString(Dequote(ExpandLineBreaks(stored, "\n")));
}

void TLangManager::TranslateAnsiString(const QString& section, const QString& key, std::string& text,
                                       bool useCommon)
{
    QString wide = QString::fromStdString(text);
    TranslateString(section, key, wide, useCommon);
    text = StdText(wide);
}

LangFile* TLangManager::FileFor(bool useCommon) const
{
    return useCommon ? m_commonFile.get() : m_appFile.get();
}

QString TLangManager::SectionNameOf(const QWidget* form) const
{
    return m_options.testFlag(lmClassNames) ? ShortClassName(form) : form->objectName();
}

void TLangManager::ReadForm(QWidget* form, bool useCommon)
{
    const QString formName = form->objectName();
    if (formName.isEmpty()) return;
    const QString section = SectionNameOf(form);
    WalkComponents(form, [&](QObject* component) { ReadComponent(formName, section, component, useCommon); });
}

void TLangManager::WalkComponents(QWidget* form, const std::function<void(QObject*)>& op)
{
    QPointer<QWidget> guard(form);
    QCoreApplication::processEvents();
    if (!guard) return;
    op(form);
    if (guard) WalkOwned(form, op);
}

void TLangManager::WalkOwned(QObject* owner, const std::function<void(QObject*)>& op)
{
    QList<QPointer<QObject>> components;
    for (QObject* child : owner->children())
        components.append(child);
    for (const QPointer<QObject>& component : components) {
        if (!component || IsForm(component)) continue;
        if (!IsQtInternal(component)) op(component);
        if (component && !component->children().isEmpty()) {
            QCoreApplication::processEvents();
            if (component) WalkOwned(component, op);
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(component.data())) {
            QList<QPointer<QWidget>> pages;
            for (int i = 0; i < tabs->count(); ++i)
                pages.append(tabs->widget(i));
            for (const QPointer<QWidget>& page : pages)
                if (page) op(page);
        }
    }
}

void TLangManager::Link(TLangComponent* component)
{
    if (component && !m_linkedComponents.contains(component)) m_linkedComponents.append(component);
}

void TLangManager::Unlink(TLangComponent* component)
{
    const qsizetype index = m_linkedComponents.indexOf(component);
    if (index >= 0) m_linkedComponents.removeAt(index);
}

void TLangManager::SendTranslate(TLangComponent* component)
{
    QEvent request(LM_TRANSLATE);
    QCoreApplication::sendEvent(component, &request);
}

} // namespace lang
