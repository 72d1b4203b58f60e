#include "window/window_language.h"

#include "about/about_texts.h"
#include "about/frm_about.h"
#include "lang/lang_manager.h"
#include "platform/path_text.h"
#include "window/display_label.h"
#include "window/display_panel.h"
#include "window/hot_spot.h"
#include "window/key_tips.h"
#include "window/orrery_main.h"
#include "window/popup_menu.h"
#include "window/settings.h"
#include "window/skin_image.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>

#include <array>
#include <utility>

#ifndef ORRERY_LANGUAGES_FROM_BIN
#error "ORRERY_LANGUAGES_FROM_BIN must be set by the build"
#endif

namespace window {
namespace {

// The window's texts stand in the application file under the window's name, its messages in a
// section of their own.
const QString WindowSection = QStringLiteral("OrreryMain");
const QString MessageSection = QStringLiteral("Messages");

// The display's messages as the engine, the error hook and the About box give them.
struct Message
{
    const char* key;
    QString builtIn;
};

std::vector<Message> Messages()
{
    return {{"SDivideByZero", QStringLiteral("Divide by 0")},
            {"SOverflow", QStringLiteral("Overflow")},
            {"SLnZero", QStringLiteral("ln(0)")},
            {"SLogZero", QStringLiteral("log(0)")},
            {"SInvalidData", QStringLiteral("Invalid Data")},
            {"SNoBrowser", about::NoBrowserMessage()},
            {"SNoMail", about::NoMailMessage()}};
}

const QString TipSection = QStringLiteral("KeyTips");

struct TipPhrase
{
    const char* key;
    const char* english;
};

std::vector<TipPhrase> TipPhrases()
{
    return {{"SFunction", KeyTips.function},
            {"SFunctionNoKey", KeyTips.functionNoKey},
            {"SGFunction", KeyTips.gFunction},
            {"SGFunctionNoKey", KeyTips.gFunctionNoKey},
            {"SFFunction", KeyTips.fFunction},
            {"SFFunctionNoKey", KeyTips.fFunctionNoKey},
            {"SKeyThenKey", KeyTips.keyThenKey},
            {"STopRow", KeyTips.topRow},
            {"SExit", KeyTips.exit},
            {"SOff", KeyTips.off},
            {"SGShift", KeyTips.gShift},
            {"SFShift", KeyTips.fShift},
            {"SMenuItem", KeyTips.menuItem}};
}

// The placeholders of a phrase ("%1", "%2"), sorted.
QStringList Placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%[0-9]"));
    QStringList found;
    for (QRegularExpressionMatchIterator it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

QString LanguageOfFile(const QString& fileName)
{
    return QFileInfo(fileName).completeBaseName();
}

// "pt_BR.UTF-8@euro" as pt_BR, then pt.
QStringList Candidates(QString locale)
{
    locale = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    QStringList candidates{locale};
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    if (language != locale) candidates << language;
    return candidates;
}

} // namespace

void TOrreryMain::UseLanguages(lang::TLangManager& manager, const QString& folder)
{
    if (!m_language) m_language = std::make_unique<TWindowLanguage>(*this, manager);
    m_language->Start(folder);
}

QString LanguageFolderFor(const std::string& executable)
{
    const std::string_view folder = platform::ParentOf(executable);
    for (const std::string& candidate :
         {platform::JoinPath(folder, "languages"),
          platform::LexicallyNormal(platform::JoinPath(folder, ORRERY_LANGUAGES_FROM_BIN))}) {
        const QString path = QString::fromStdString(candidate);
        if (QFileInfo(path).isDir()) return path;
    }
    return {};
}

QString DesktopLanguage(const QStringList& available, const std::function<QString(const char*)>& environment)
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment(variable);
        if (value.isEmpty()) continue;
        for (const QString& item : value.split(QLatin1Char(':'), Qt::SkipEmptyParts))
            for (const QString& candidate : Candidates(item))
                for (const QString& language : available)
                    if (language.compare(candidate, Qt::CaseInsensitive) == 0) return language;
        break;
    }
    return QString::fromLatin1(BuiltInLanguage);
}

TWindowLanguage::TWindowLanguage(TOrreryMain& window, lang::TLangManager& manager)
    : m_window(window), m_manager(&manager)
{
    m_window.Menu().WhenLanguageChosen([this](const QString& language) {
        m_window.Guarded([&] {
            Show(language);
            m_window.Settings().Options().language = m_current.toStdString();
        });
    });
    // An open About box shows the new language at once; whatever the new language lacks is the
    // built-in text, not the previous language's.
    connect(m_manager, &lang::TLangManager::OnBeforeLanguageChanged, this, [this] {
        if (m_window.FrmAbout) m_window.FrmAbout->RestoreBuiltInTexts();
    });
    m_window.Display().MessageText = [this](const QString& shown) { return MessageText(shown); };
    CollectTexts();
}

TWindowLanguage::~TWindowLanguage()
{
    m_window.Menu().WhenLanguageChosen(nullptr);
    m_window.Display().MessageText = nullptr;
    if (m_qtTextsInstalled) QCoreApplication::removeTranslator(&m_qtTexts);
}

void TWindowLanguage::Add(const QString& section, const QString& key, const QString& builtIn,
                          std::function<void(const QString&)> show)
{
    m_texts.push_back({section, key, builtIn, std::move(show)});
}

// Every text of the window that a person reads or hears, with its built-in form as the window was
// built. Key legends, the soft-menu labels and the numbers are the calculator's own and stay.
void TWindowLanguage::CollectTexts()
{
    TPopupMenu& menu = m_window.Menu();
    for (QAction* item : {menu.mnSound, menu.mnShowOnDesktop, menu.mnStayOnTop, menu.Copy1, menu.Paste1,
                          menu.About1, menu.Close1})
        Add(WindowSection, QStringLiteral("PopupMenu1.%1.Caption").arg(item->objectName()), item->text(),
            [item](const QString& text) { item->setText(text); });
    // A submenu is named as its title reads.
    for (const auto& [submenu, name] : {std::pair{TPopupMenu::Submenu::Size, "mnSize"},
                                        std::pair{TPopupMenu::Submenu::Language, "mnLanguage"}})
        Add(WindowSection, QStringLiteral("PopupMenu1.%1.Caption").arg(QLatin1String(name)),
            menu.Caption(submenu), [&menu, submenu](const QString& text) { menu.SetCaption(submenu, text); });
    Add(WindowSection, QStringLiteral("PopupMenu1.AccessibleName"), menu.AccessibleName(),
        [&menu](const QString& text) { menu.SetAccessibleName(text); });
    QAction* stayOnTop = menu.mnStayOnTop;
    Add(WindowSection, QStringLiteral("PopupMenu1.mnStayOnTop.Hint"), StayOnTopUnavailableHint(),
        [stayOnTop](const QString& text) {
            if (!stayOnTop->isEnabled()) stayOnTop->setToolTip(text);
        });

    // The one key description that is a sentence rather than legends.
    if (THotSpot* shift = m_window.HotSpot("imG"))
        Add(WindowSection, QStringLiteral("imG.AccessibleDescription"), shift->accessibleDescription(),
            [shift](const QString& text) { shift->setAccessibleDescription(text); });
    // The phrases the keys' tool tips are made of; a phrase that loses or gains a placeholder
    // would misplace the legends and keys, so it keeps its built-in form.
    for (const TipPhrase& phrase : TipPhrases()) {
        m_phrases.emplace_back(QString::fromUtf8(phrase.english), QString::fromUtf8(phrase.english));
        const std::size_t index = m_phrases.size() - 1;
        Add(TipSection, QString::fromLatin1(phrase.key), m_phrases[index].first,
            [this, index](const QString& text) {
                const QString& builtIn = m_phrases[index].first;
                m_phrases[index].second = Placeholders(text) == Placeholders(builtIn) ? text : builtIn;
            });
    }

    TDisplayPanel& display = m_window.Display();
    auto addWidget = [this](QWidget* control) {
        const QString name = control->objectName();
        if (!control->toolTip().isEmpty())
            Add(WindowSection, name + QStringLiteral(".Hint"), control->toolTip(),
                [control](const QString& text) { control->setToolTip(text); });
        if (!control->accessibleName().isEmpty())
            Add(WindowSection, name + QStringLiteral(".AccessibleName"), control->accessibleName(),
                [control](const QString& text) { control->setAccessibleName(text); });
        if (!control->accessibleDescription().isEmpty())
            Add(WindowSection, name + QStringLiteral(".AccessibleDescription"),
                control->accessibleDescription(),
                [control](const QString& text) { control->setAccessibleDescription(text); });
    };
    const std::array<QWidget*, 5> controls{display.lbDisplay, display.lbYDisplay, display.lbTrig,
                                           display.imShift, display.imFShift};
    for (QWidget* control : controls)
        addWidget(control);

    for (const Message& message : Messages()) {
        m_messages.emplace_back(message.builtIn, message.builtIn);
        const std::size_t index = m_messages.size() - 1;
        Add(MessageSection, QString::fromLatin1(message.key), message.builtIn,
            [this, index](const QString& text) { m_messages[index].second = text; });
    }
}

void TWindowLanguage::Start(const QString& folder)
{
    if (!m_manager) return;
    m_manager->SetLanguageFolder(folder);
    const QStringList languages = Languages();
    const QString stored = QString::fromStdString(m_window.Settings().Options().language);
    Show(languages.contains(stored) ? stored : DesktopLanguage(languages, [](const char* name) {
        return qEnvironmentVariable(name);
    }));
}

QStringList TWindowLanguage::Languages() const
{
    QStringList languages{QString::fromLatin1(BuiltInLanguage)};
    if (!m_manager) return languages;
    for (const QString& file : m_manager->LanguageFiles())
        languages << LanguageOfFile(file);
    return languages;
}

lang::TLangManager* TWindowLanguage::Manager() const
{
    return m_manager;
}

void TWindowLanguage::Show(const QString& language)
{
    if (!m_manager) return;
    const QStringList files = m_manager->LanguageFiles();
    qsizetype found = -1;
    for (qsizetype i = 0; i < files.size(); ++i)
        if (language != QLatin1String(BuiltInLanguage) && LanguageOfFile(files[i]) == language) found = i;
    if (found >= 0) {
        m_manager->SetLanguage(m_manager->LanguageNames()[found]);
        m_current = language;
    } else {
        m_manager->UseBuiltInTexts();
        m_current = QString::fromLatin1(BuiltInLanguage);
    }
    LoadQtTranslations(m_current);
    // A start in the built-in language finds every text as the window was made: nothing to put back,
    // unless build mode is recording the texts as they pass.
    const bool unchanged = m_asBuilt && found < 0 && !m_manager->BuildLanguage();
    m_asBuilt = unchanged;
    if (!unchanged) {
        ShowTexts();
        ShowKeyTips();
    }
    FillMenu();
    if (!unchanged) m_window.Display().ShowLinesAgain();
}

// Each text from its built-in form, so that an entry the language lacks shows the built-in text.
void TWindowLanguage::ShowTexts()
{
    for (const Text& entry : m_texts) {
        QString text = entry.builtIn;
        m_manager->TranslateString(entry.section, entry.key, text, false);
        entry.show(text);
    }
}

// The built-in language first, then the files' languages by their own names, the one in use checked.
void TWindowLanguage::FillMenu()
{
    const QStringList languages = Languages();
    const QStringList names = m_manager->LanguageNames();
    std::vector<TPopupMenu::LanguageItem> items;
    for (qsizetype i = 0; i < languages.size(); ++i)
        items.push_back({i == 0 ? QStringLiteral("English") : names[i - 1], languages[i]});
    m_window.Menu().OfferLanguages(std::move(items), m_current);
}

// Qt's own texts (the shortcut keys' names in the menu, "Ctrl+Ins") from the system's translations
// of Qt, where they are installed.
void TWindowLanguage::LoadQtTranslations(const QString& language)
{
    if (m_qtTextsInstalled) QCoreApplication::removeTranslator(&m_qtTexts);
    m_qtTextsInstalled = language != QLatin1String(BuiltInLanguage) &&
                         m_qtTexts.load(QStringLiteral("qtbase_") + language,
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                         QCoreApplication::installTranslator(&m_qtTexts);
}

void TWindowLanguage::ShowKeyTips()
{
    // Phrases are matched by their text: the same phrase may stand at another address in each unit.
    const KeyTipPhrase phrase = [this](const char* english) {
        const QString wanted = QString::fromUtf8(english);
        for (const auto& [builtIn, text] : m_phrases)
            if (builtIn == wanted) return text;
        return wanted;
    };
    TDisplayPanel& display = m_window.Display();
    for (std::size_t slot = 0; slot < display.MenuLabels.size(); ++slot)
        display.MenuLabels[slot]->setToolTip(MenuSlotToolTip(slot, phrase));
    for (THotSpot* spot : m_window.findChildren<THotSpot*>(QString(), Qt::FindDirectChildrenOnly))
        spot->setToolTip(KeyToolTip(spot->Entry(), phrase));
}

QString TWindowLanguage::MessageText(const QString& shown) const
{
    for (const auto& [builtIn, text] : m_messages)
        if (shown == builtIn) return text;
    return shown;
}

} // namespace window
