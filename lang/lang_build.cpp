// Build mode: choosing the original files, and recording forms, components and looked-up strings.
#include "lang/class_tables.h"
#include "lang/component_path.h"
#include "lang/component_texts.h"
#include "lang/lang_component.h"
#include "lang/lang_manager.h"
#include "lang/lang_values.h"
#include "lang/qt_class_map.h"
#include "platform/file_read.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QVariant>
#include <QtDebug>

namespace lang {
namespace {

constexpr int NotRecordedTag = 98;

std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The executable's file name with its extension replaced by ".ori".
QString DefaultOriginalName()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".ori");
}

void DeleteWithPause(const QString& path)
{
    QFile::remove(path); // a failed deletion leaves the old entries to be overwritten
    QThread::msleep(100);
}

// The record steps of one component: entries under its path in one section of one file. Every value
// is stored quoted on one line; line breaks become the line-break token.
class ComponentWriter
{
  public:
    ComponentWriter(LangFile& file, const QString& section, const QString& path)
        : m_file(file), m_section(section.toStdString()), m_path(path.toStdString())
    {
    }

    void CaptionHint(const QString& caption, const QString& hint) const
    {
        Property(".Caption", caption);
        Property(".Hint", hint);
    }

    void Property(const char* suffix, const QString& text) const
    {
        if (!text.isEmpty())
            m_file.writeEntry(m_section, m_path + suffix, Quoted(CollapseLineBreaks(text.toStdString())));
    }

    void List(const QStringList& items) const
    {
        for (qsizetype i = 0; i < items.size(); ++i)
            m_file.writeEntry(m_section, m_path + ".List[" + std::to_string(i) + "]",
                              Quoted(CollapseLineBreaks(items[i].toStdString())));
    }

  private:
    LangFile& m_file;
    std::string m_section;
    std::string m_path;
};

} // namespace

void TLangManager::SetBuildLanguage(bool on)
{
    m_buildLanguage = on;
    if (on) PrepareBuild();
}

// Runs once per manager: the first translation request or the switch-on in build mode.
void TLangManager::PrepareBuild()
{
    if (!m_buildPending || !m_buildLanguage) return;
    m_buildPending = false;
    // Offer the language folder when it exists, else the executable's folder.
    const QString initialFolder = !m_languageFolder.isEmpty() && QFileInfo(m_languageFolder).isDir()
                                      ? m_languageFolder
                                      : QCoreApplication::applicationDirPath();
    const std::optional<QString> chosen = m_dialogs->AskSaveFileName(
        {QStringLiteral("Build Language File"), QStringLiteral("Original Language Files (*.ori)|*.ORI"),
         QStringLiteral(".ori"), m_buildFileName.isEmpty() ? DefaultOriginalName() : m_buildFileName,
         initialFolder});
    if (chosen) {
        m_buildFileName = *chosen;
        if (QFileInfo::exists(m_buildFileName)) DeleteWithPause(m_buildFileName);
        m_appFile = std::make_unique<LangFile>(FsPath(m_buildFileName));
        WriteBuildHeader(*m_appFile, ApplicationTitle(), true);
        const auto [commonFolder, commonName] = CommonFileInFolder();
        // A name that points out of its folder names nothing of this program's to delete.
        if (platform::IsNameInsideFolder(FsPath(commonName)) &&
            m_dialogs->AskYesNo(QStringLiteral("Do you want to delete the common language file : \r\n\r\n%1")
                                    .arg(m_commonFileName)))
            DeleteWithPause(m_commonFileName);
        // What an earlier build left is kept.
        m_commonFile = std::make_unique<LangFile>(LangFile::OpenIn(FsPath(commonFolder), FsPath(commonName)));
        WriteBuildHeader(*m_commonFile, QStringLiteral("Common"), false);
    } else {
        m_buildCancelled = true;
    }
    // The first linked component is left out: its own request is usually the one that got here.
    emit OnBeforeLanguageChanged(this);
    const QList<QPointer<TLangComponent>> linked = m_linkedComponents;
    for (qsizetype i = 1; i < linked.size(); ++i)
        if (linked[i]) SendTranslate(linked[i]);
}

void TLangManager::WriteBuildHeader(LangFile& file, const QString& section, bool withCommonName) const
{
    const std::string name = section.toStdString();
    const std::string today = ShortDateToday().toStdString();
    file.writeEntry(name, "Language", Quoted("ORIGINAL"));
    file.writeEntry(name, "Created", today);
    file.writeEntry(name, "Modified", today);
    file.writeEntry(name, "Version", "0.0.0");
    if (withCommonName) file.writeEntry(name, "CommonLanguageFile", Quoted(m_commonFileName.toStdString()));
}

void TLangManager::WriteForm(QWidget* form, bool useCommon)
{
    const QString formName = form->objectName();
    const QString section = SectionNameOf(form);
    WalkComponents(form,
                   [&](QObject* component) { WriteComponent(formName, section, component, useCommon); });
    SaveFile(m_appFile.get());
    SaveFile(m_commonFile.get());
}

// One flat switch over the write table's steps.
void TLangManager::WriteComponent(const QString& formName, const QString& sectionName, QObject* component,
                                  bool useCommon)
{
    Q_UNUSED(formName); // a form's path is its own name, which ComponentPath gives
    LangFile* file = FileFor(useCommon);
    if (!file || !component || component->objectName().isEmpty()) return;
    if (component->property("Tag").toInt() == NotRecordedTag) return;
    const WriteRow* row = FindWriteRow(ClassNameOf(component).toStdString());
    if (!row) return;
    const ComponentWriter writer(*file, sectionName, ComponentPath(component, sectionName));
    switch (row->step) {
    case WriteStep::CaptionHint:
        return writer.CaptionHint(CaptionOf(component), HintOf(component));
    case WriteStep::HintOnly:
        return writer.CaptionHint({}, HintOf(component));
    case WriteStep::List:
        return writer.List(ItemsOf(component));
    case WriteStep::CaptionItemsAndHint:
        writer.List(ItemsOf(component));
        return writer.CaptionHint({}, HintOf(component));
    case WriteStep::NumEdit:
        if (m_options.testFlag(lmNumUnits)) writer.Property(".Unit", TextProperty(component, "UnitStr"));
        return writer.Property(".Label", TextProperty(component, "LabelStr"));
    case WriteStep::HintProperty:
        return writer.Property(".Hint", HintOf(component));
    case WriteStep::Nothing:
        return;
    }
}

void TLangManager::RecordString(const QString& section, const QString& key, const QString& text,
                                bool useCommon)
{
    LangFile* file = FileFor(useCommon);
    if (!file) return;
    file->writeEntry(section.toStdString(), key.toStdString(),
                     Quoted(CollapseLineBreaks(text.toStdString())));
    SaveFile(file);
}

// A file that cannot be written keeps its old contents on disk; the recording goes on in memory and
// reaches the disk with the next successful write.
void TLangManager::SaveFile(const LangFile* file) const
{
    if (file && !file->save()) qWarning("Could not write the language file %s", file->fileName().c_str());
}

} // namespace lang
