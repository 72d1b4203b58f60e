// The window in the shipped languages: the files against the originals that build mode writes, the
// choice at a first start, the stored choice, a change while the About box is open, and broken
// language files.
#include "about/about_texts.h"
#include "about/frm_about.h"
#include "lang/lang_file.h"
#include "lang/lang_manager.h"
#include "lang/lang_module.h"
#include "lang/lang_values.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/window/window_fixture.h"
#include "window/key_tips.h"
#include "window/skin_image.h"
#include "window/window_language.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The folder comes from the build as a macro, so the tests read the language files of the source
// tree or build that they were compiled for.
const QString ShippedFolder = QStringLiteral(ORRERY_LANGUAGE_DIR);
// All of these are cleared for a test, because any one left over from the desktop could decide the
// language instead of the one the test sets.
const char* const DesktopVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

std::filesystem::path Fs(const QString& path)
{
    // Goes through Qt's file name encoding, so names outside ASCII reach the file system as Qt
    // itself would write them.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The file name less the four characters of ".lan" is the code: "pt_BR.lan" gives "pt_BR". The
// sorting by name lets a test compare the list with a fixed one.
QStringList ShippedLanguages()
{
    QStringList languages;
    for (const QString& file :
         QDir(ShippedFolder).entryList({QStringLiteral("*.lan")}, QDir::Files, QDir::Name))
        languages << file.chopped(4);
    return languages;
}

// Entry names by section, the header sections left out (they describe the file, not the program).
std::map<std::string, std::set<std::string>> Entries(const lang::LangFile& file, const std::string& header)
{
    std::map<std::string, std::set<std::string>> entries;
    for (const std::string& section : file.sectionNames()) {
        if (section == header) continue;
        for (const std::string& line : file.sectionLines(section))
            entries[section].insert(line.substr(0, line.find('=')));
    }
    return entries;
}

// How often each placeholder stands in a value: the version's "%s", the tool tips' "%1" and "%2".
std::map<std::string, std::size_t> Placeholders(const std::string& value)
{
    std::map<std::string, std::size_t> counts;
    for (const char* marker : {"%s", "%1", "%2"})
        for (std::size_t at = value.find(marker); at != std::string::npos; at = value.find(marker, at + 2))
            ++counts[marker];
    return counts;
}

// A shipped text as a widget shows it.
QString Shipped(const QString& file, const char* section, const QString& key)
{
    const lang::LangFile read = lang::LangFile::Open(Fs(ShippedFolder + QLatin1Char('/') + file));
    // A missing entry is recorded as a failure, but the function goes on with an empty text, so
    // the test also reports the comparison that used it.
    EXPECT_TRUE(read.hasEntry(section, key.toStdString())) << file.toStdString() << " " << key.toStdString();
    // Line breaks are expanded and the surrounding quotes removed, because the widgets are
    // compared with the finished text and not with the line in the file.
    return QString::fromStdString(
        lang::Dequote(lang::ExpandLineBreaks(read.readEntry(section, key.toStdString(), {}), "\n")));
}

// The desktop's language variables for one test, put back afterwards.
class DesktopLocale
{
  public:
    // Has to be made before the window starts, since the language is chosen then. The values are
    // used only during construction, so pointers into temporaries are enough.
    explicit DesktopLocale(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const char* name : DesktopVariables) {
            // The flag is kept beside the value because qgetenv gives an empty result both for an
            // empty variable and for one that is not set; only the flag lets the destructor tell
            // them apart.
            m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
            qunsetenv(name);
        }
        for (const auto& [name, value] : values)
            qputenv(name, value);
    }
    ~DesktopLocale()
    {
        for (const auto& [name, value, set] : m_saved)
            set ? qputenv(name, value) : qunsetenv(name);
    }

  private:
    std::vector<std::tuple<const char*, QByteArray, bool>> m_saved;
};

// What a menu shows, item by item, each submenu under its item.
QStringList MenuContents(const QMenu& menu)
{
    QStringList lines{
        QStringLiteral("%1 title=%2 name=%3").arg(menu.objectName(), menu.title(), menu.accessibleName())};
    for (const QAction* item : menu.actions()) {
        // The calls fill the lowest markers still open: two strings take %1 and %2, the four flags
        // %3 to %6 as 0 or 1, and the last call %7 to %9. A new property must keep the numbers in
        // the order of the calls.
        lines << QStringLiteral(
                     "  %1 text=%2 separator=%3 checkable=%4 checked=%5 enabled=%6 tip=%7 keys=%8 data=%9")
                     .arg(item->objectName(), item->text())
                     .arg(item->isSeparator())
                     .arg(item->isCheckable())
                     .arg(item->isChecked())
                     .arg(item->isEnabled())
                     .arg(item->toolTip(), item->shortcut().toString(), item->data().toString());
        // The submenu's lines are appended by the same function, so a difference at any depth
        // makes two lists unequal.
        if (const QMenu* submenu = item->menu()) lines << MenuContents(*submenu);
    }
    return lines;
}

class LanguageTest : public WindowTest
{
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        makeManager();
    }
    void TearDown() override
    {
        // The base class goes first, because the window was given the manager by reference and
        // must not outlive it.
        WindowTest::TearDown();
        m_lumo.reset();
    }
    // The title is the name of the header section in the .lan files, so both must be changed
    // together. The dialogs share one script with the test, which can therefore read the errors
    // that the manager reported.
    void makeManager()
    {
        m_lumo = std::make_unique<lang::TLumoBase>();
        m_lumo->LanMan->SetApplicationTitle(QStringLiteral("Sextant Emulator (https://orrery.example.org)"));
        m_lumo->LanMan->SetDialogs(std::make_unique<ScriptedDialogs>(m_dialogs));
    }
    // The window as a start in that folder leaves it.
    void start(const QString& folder = ShippedFolder)
    {
        m_window->UseLanguages(*m_lumo->LanMan, folder);
        // Lets work that was queued during the start run before the test looks at the window.
        QCoreApplication::processEvents();
    }
    // Saves, then destroys the window before its manager, and builds both anew on the same
    // settings file. The dialog script is kept, so errors collect over several restarts.
    void restart()
    {
        m_window->Settings().SaveSettings();
        m_window.reset();
        m_lumo.reset();
        WindowTest::SetUp();
        makeManager();
        start();
    }
    window::TWindowLanguage& language() { return *m_window->Language(); }
    // Looks the item up by the code in its data, not by its text, which is meant for the reader.
    // An unknown code records a failure and gives nullptr.
    QAction* languageItem(const QString& code)
    {
        for (QAction* item : m_window->Menu().mnLanguage()->actions())
            if (item->data().toString() == code) return item;
        ADD_FAILURE() << "no menu item for " << code.toStdString();
        return nullptr;
    }
    // Raw bytes, so that line ends count in a comparison too. A file that cannot be opened gives
    // an empty array, which the caller has to rule out.
    QByteArray settingsBytes() const
    {
        QFile file(QFile::decodeName(settingsFile().c_str()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::shared_ptr<DialogScript> m_dialogs = std::make_shared<DialogScript>();
    std::unique_ptr<lang::TLumoBase> m_lumo;
};

// Every shipped pair of files against the originals that the program itself writes in build mode:
// the same entries, no more, no fewer, each placeholder kept, in the encoding the folder scan reads.
TEST(LanguageFilesTest, EveryShippedFileHoldsExactlyTheEntriesOfTheOriginals)
{
    QtTempFolder originals;
    QProcess build;
    // Runs the built program itself, so the originals always match the texts it contains now. They
    // go to a temporary folder that disappears with the test.
    build.start(QStringLiteral(ORRERY_PROGRAM), {QStringLiteral("--build-language"), originals.path()});
    ASSERT_TRUE(build.waitForFinished(60000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();
    const lang::LangFile appOriginal =
        lang::LangFile::Open(Fs(originals.filePath(QStringLiteral("orrery.ori"))));
    const lang::LangFile commonOriginal =
        lang::LangFile::Open(Fs(originals.filePath(QStringLiteral("Common.ori"))));
    const std::string title = "Sextant Emulator (https://orrery.example.org)";
    // Two empty sets would compare equal below, so the originals must first be shown to hold
    // something.
    ASSERT_FALSE(Entries(appOriginal, title).empty());
    ASSERT_FALSE(Entries(commonOriginal, "Common").empty());

    const QStringList languages = ShippedLanguages();
    // The list is fixed on purpose: without it, a language file that went missing would simply be
    // left out of the loop. English is absent because its texts are built in.
    EXPECT_EQ(languages, (QStringList{"de", "es", "fr", "it", "pt_BR", "ru"}));
    for (const QString& code : languages) {
        SCOPED_TRACE(code.toStdString());
        const lang::LangFile app = lang::LangFile::Open(Fs(ShippedFolder + QLatin1Char('/') + code + ".lan"));
        // The shared texts are found through the name that the .lan file gives, not by guessing it
        // from the code, so a wrong name in the file fails here.
        const std::string commonName = lang::Dequote(app.readEntry(title, "CommonLanguageFile", {}));
        const lang::LangFile common =
            lang::LangFile::Open(Fs(ShippedFolder + QLatin1Char('/') + QString::fromStdString(commonName)));
        ASSERT_TRUE(common.existedOnDisk()) << commonName;
        // Each file is paired with its original and its own header section. "Common" is wrapped in
        // a std::string because a braced list needs tuples of one type.
        for (const auto& [file, original, header] :
             {std::tuple{&app, &appOriginal, title},
              std::tuple{&common, &commonOriginal, std::string("Common")}}) {
            EXPECT_EQ(file->encoding(), lang::TextEncoding::Utf16Le);
            const std::string name = lang::Dequote(file->readEntry(header, "Language", {}));
            EXPECT_FALSE(name.empty() || name == "ORIGINAL") << name;
            EXPECT_EQ(Entries(*file, header), Entries(*original, header));
            // Walks the original's entries. A translated entry that is missing reads as empty and
            // so fails here too if the original has a placeholder. Order is free: "%2 ... %1"
            // matches "%1 ... %2".
            for (const auto& [section, names] : Entries(*original, header))
                for (const std::string& entry : names)
                    EXPECT_EQ(Placeholders(file->readEntry(section, entry, {})),
                              Placeholders(original->readEntry(section, entry, {})))
                        << section << " " << entry;
        }
    }
}

TEST(DesktopLanguageTest, TheFirstVariableThatIsSetDecides)
{
    const QStringList available{"en", "de", "es", "fr", "it", "pt_BR", "ru"};
    struct Row
    {
        std::map<std::string, QString> environment;
        const char* language;
    };
    // The rows show the precedence and the shortening. LC_MESSAGES, LC_ALL and LANGUAGE each beat
    // LANG. "es_MX.UTF-8" loses its encoding and, as there is no es_MX, its region, leaving "es".
    // In "ja:it_IT:fr" Japanese is not available, so the second entry gives "it". "pt_PT" shortens
    // to "pt", which is not in the list, so English remains. An empty LANGUAGE counts as not set.
    const Row rows[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {{{"LANG", "es_MX.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_CA.UTF-8"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ja:it_IT:fr"}}, "it"},
        {{{"LANGUAGE", "fr_BE@euro"}}, "fr"},
        {{{"LANG", "pt_PT.UTF-8"}}, "en"}, // no Portuguese of Portugal: not the Brazilian one
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "POSIX"}, {"LANGUAGE", ""}}, "en"},
        {{{"LANG", "ja_JP.UTF-8"}}, "en"},
        {{}, "en"},
    };
    for (const Row& row : rows) {
        // The environment is passed in as a function, so the rows need not touch the variables of
        // the test process. A name that the row lacks gives an empty string.
        const QString chosen = window::DesktopLanguage(available, [&](const char* name) {
            const auto found = row.environment.find(name);
            return found == row.environment.end() ? QString() : found->second;
        });
        EXPECT_EQ(chosen.toStdString(), row.language) << row.environment.size();
    }
}

// A copy finds the folder beside itself, an installed program (bin/ and share/, as GNUInstallDirs
// lays them out by default) the one in its data folder; beside
// the program wins, and without either there is none.
TEST(LanguageFolderTest, BesideTheProgramElseInTheInstalledDataFolder)
{
    QtTempFolder prefix;
    const std::filesystem::path program = Fs(prefix.filePath("bin/orrery"));
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin")));
    // Only the bin folder exists so far; the program file itself is never created, since the
    // search works on its path.
    EXPECT_EQ(window::LanguageFolderFor(program), QString());
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("share/orrery/languages")));
    // Canonical paths are compared because the same folder may be reached through ".." or a
    // symbolic link and then be written differently.
    EXPECT_EQ(QFileInfo(window::LanguageFolderFor(program)).canonicalFilePath(),
              QFileInfo(prefix.filePath("share/orrery/languages")).canonicalFilePath());
    // Made last, so that both folders exist now and the result shows which one is preferred.
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin/languages")));
    EXPECT_EQ(QFileInfo(window::LanguageFolderFor(program)).canonicalFilePath(),
              QFileInfo(prefix.filePath("bin/languages")).canonicalFilePath());
}

// A first start under each language: the menu, the accessible names and descriptions, the tool
// tips, the About box and Qt's own texts in that language.
TEST_F(LanguageTest, AFirstStartShowsTheDesktopsLanguageEverywhere)
{
    for (const QString& code : ShippedLanguages()) {
        SCOPED_TRACE(code.toStdString());
        // The temporary bytes live until the end of this declaration, which is long enough: the
        // constructor puts them into the environment. The object ends with each pass, so the next
        // language starts from the restored variables.
        const DesktopLocale locale{{"LANG", (code + ".UTF-8").toLatin1().constData()}};
        // No language is chosen in this test, so the settings saved here hold none and every new
        // start follows the desktop again.
        restart();
        EXPECT_EQ(language().Current(), code);
        const QString lan = code + ".lan";
        const QString common = code + ".common";
        window::TPopupMenu& menu = m_window->Menu();
        // The entry's name is built from the object's name: Copy1 is looked up as
        // "PopupMenu1.Copy1.Caption". Renaming an action therefore needs the same change in every
        // language file.
        for (QAction* item : {menu.mnSound, menu.mnShowOnDesktop, menu.mnStayOnTop, menu.Copy1, menu.Paste1,
                              menu.About1, menu.Close1})
            EXPECT_EQ(item->text(),
                      Shipped(lan, "OrreryMain", "PopupMenu1." + item->objectName() + ".Caption"));
        EXPECT_EQ(menu.mnSize()->title(), Shipped(lan, "OrreryMain", "PopupMenu1.mnSize.Caption"));
        EXPECT_EQ(m_window->Menu().mnLanguage()->title(),
                  Shipped(lan, "OrreryMain", "PopupMenu1.mnLanguage.Caption"));
        EXPECT_TRUE(languageItem(code)->isChecked());
        window::TDisplayPanel& display = m_window->Display();
        EXPECT_EQ(display.lbTrig->accessibleName(), Shipped(lan, "OrreryMain", "lbTrig.AccessibleName"));
        EXPECT_EQ(display.lbTrig->toolTip(), Shipped(lan, "OrreryMain", "lbTrig.Hint"));
        EXPECT_EQ(display.imShift->accessibleName(), Shipped(lan, "OrreryMain", "imShift.AccessibleName"));
        EXPECT_EQ(display.lbDisplay->accessibleDescription(),
                  Shipped(lan, "OrreryMain", "lbDisplay.AccessibleDescription"));
        EXPECT_EQ(spot("imG")->accessibleDescription(),
                  Shipped(lan, "OrreryMain", "imG.AccessibleDescription"));
        EXPECT_EQ(m_window->Menu().PopupMenu1()->accessibleName(),
                  Shipped(lan, "OrreryMain", "PopupMenu1.AccessibleName"));
        EXPECT_EQ(m_window->Menu().mnSize()->accessibleName(), m_window->Menu().mnSize()->title());
        // The keys' tool tips are made of the language's phrases around the legends and PC keys.
        const QString exitTip = spot("imClose")->toolTip();
        // Only the last line of the tip is compared, as the lines before it hold legends and PC
        // keys.
        EXPECT_TRUE(exitTip.endsWith("\n" + Shipped(lan, "KeyTips", "SOff"))) << exitTip.toStdString();
        EXPECT_TRUE(spot("imSum")->toolTip().endsWith("\n" + Shipped(lan, "KeyTips", "STopRow")));
        // Takes what follows the last ": " of the slot's tip, the name of the PC key, and puts it
        // into the language's own phrase. So the test need not know which key belongs to the slot.
        const QString firstKey = window::MenuSlotToolTip(0).section(QStringLiteral(": "), -1);
        EXPECT_EQ(display.MenuLabels[0]->toolTip(), Shipped(lan, "KeyTips", "SMenuItem").arg(firstKey));

        about::TFrmAbout& box = m_window->AboutBox();
        // The box is filled by these two calls, the defaults before the text made from them. They
        // stand in for opening it, which the test does not need.
        box.SetTextDefaults();
        box.BuildAboutText();
        EXPECT_EQ(box.bnClose->text(), Shipped(common, "FrmAbout", "FrmAbout.bnClose.Caption"));
        EXPECT_EQ(box.windowTitle(), Shipped(common, "FrmAbout", "SCaptionAbout"));
        const QString version =
            about::FormatVersionLine(Shipped(common, "FrmAbout", "SVersion"), about::ProductVersion());
        // The notice follows the version line directly; a line break between them has to come from
        // the two texts themselves.
        EXPECT_EQ(box.RichEdit1->toPlainText(), version + Shipped(common, "FrmAbout", "SAboutNotice"));
        EXPECT_TRUE(m_dialogs->errors.isEmpty()) << m_dialogs->errors.join('\n').toStdString();
    }
}

TEST_F(LanguageTest, QtsOwnTextsFollowTheLanguage)
{
    // The native form of a shortcut is translated by Qt's own catalogue, not by the language
    // files, so it shows whether that catalogue was loaded and, for English, taken out again. The
    // portable form would never change.
    const QKeySequence copy(Qt::CTRL | Qt::Key_Insert);
    const DesktopLocale locale{{"LANG", "de_DE.UTF-8"}};
    restart();
    EXPECT_EQ(copy.toString(QKeySequence::NativeText), QStringLiteral("Strg+Einfg"));
    languageItem(QStringLiteral("en"))->trigger();
    EXPECT_EQ(copy.toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Ins"));
}

// Without a choice a default file keeps its bytes; a choice adds its one key and survives a restart
// whatever the desktop's language then is.
TEST_F(LanguageTest, TheChoiceIsStoredOnceMadeAndSurvivesARestart)
{
    const DesktopLocale locale{{"LANG", "de_DE.UTF-8"}};
    // Saved before a language is chosen, as the state that the later files are measured against.
    m_window->Settings().SaveSettings();
    const QByteArray before = settingsBytes();
    ASSERT_FALSE(before.isEmpty());
    restart();
    EXPECT_EQ(language().Current(), QStringLiteral("de"));
    m_window->Settings().SaveSettings();
    // German came from the desktop and not from a choice, so nothing of it may reach the file.
    EXPECT_EQ(settingsBytes(), before);

    languageItem(QStringLiteral("it"))->trigger();
    EXPECT_EQ(m_window->Menu().mnSound->text(),
              Shipped("it.lan", "OrreryMain", "PopupMenu1.mnSound.Caption"));
    restart();
    const QByteArray after = settingsBytes();
    // Takes each old line out once, so repeated lines such as empty ones are counted correctly,
    // and what is left was added. The remaining '\r' shows that the new line ends like the others,
    // with CR LF, since the split is at '\n' only.
    QList<QByteArray> added = after.split('\n');
    for (const QByteArray& line : before.split('\n'))
        added.removeOne(line);
    EXPECT_EQ(added, (QList<QByteArray>{"Language=it\r"}));
    EXPECT_EQ(language().Current(), QStringLiteral("it"));
    EXPECT_TRUE(languageItem(QStringLiteral("it"))->isChecked());
    EXPECT_EQ(m_window->Menu().mnSound->text(),
              Shipped("it.lan", "OrreryMain", "PopupMenu1.mnSound.Caption"));

    // English is a choice like any other.
    languageItem(QStringLiteral("en"))->trigger();
    restart();
    EXPECT_EQ(language().Current(), QStringLiteral("en"));
    EXPECT_EQ(m_window->Menu().mnSound->text(), QStringLiteral("Sound"));
}

// A menu made as it first opens shows what a menu made at the start shows after the same changes:
// the options' and the size's check marks, and the texts and language list of the language chosen.
TEST_F(LanguageTest, AMenuMadeAtItsFirstOpeningShowsTheChangesMadeBeforeIt)
{
    const DesktopLocale locale{{"LANG", "C"}};
    int startZoom = 0;
    // Runs the same steps twice; only the moment at which the menu is made differs. The result is
    // the whole menu as text, so any property that a late menu misses shows up as a difference.
    const auto contents = [this, &startZoom](bool madeFirst, const QString& code) {
        m_window.reset();
        m_lumo.reset();
        // The file has to go once the old window is gone and before the new one reads it.
        // Otherwise the second run would start from the first run's switches and trigger them
        // back.
        std::filesystem::remove(settingsFile());
        WindowTest::SetUp();
        makeManager();
        start();
        window::TPopupMenu& menu = m_window->Menu();
        if (madeFirst) menu.PopupMenu1();
        menu.mnSound->trigger();
        menu.mnStayOnTop->trigger();
        startZoom = m_window->WindowZoom().Zoom();
        QTest::keyClick(m_window.get(), Qt::Key_Plus, Qt::ControlModifier);
        language().Show(code); // as a start or the Language submenu shows it
        // Asked before the next line, because PopupMenu1() makes the menu if there is none. Made()
        // only tells whether it exists.
        EXPECT_EQ(menu.Made() != nullptr, madeFirst);
        return MenuContents(*menu.PopupMenu1());
    };
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("it")}) {
        SCOPED_TRACE(code.toStdString());
        // The early menu has to come first: the window left over is then that of the late run, and
        // the checks below look at the menu made at its first opening.
        const QStringList early = contents(true, code);
        const QStringList late = contents(false, code);
        EXPECT_EQ(late, early);

        window::TPopupMenu& menu = m_window->Menu();
        EXPECT_EQ(language().Current(), code);
        EXPECT_TRUE(languageItem(code)->isChecked());
        EXPECT_FALSE(menu.mnSound->isChecked());
        EXPECT_FALSE(menu.mnStayOnTop->isChecked());
        const int zoom = m_window->WindowZoom().Zoom();
        // If the zoom had not changed, the check mark on the size would be right without ever
        // having been carried over.
        EXPECT_GT(zoom, startZoom);
        // Compares every item in both directions, so the current size must be marked and no other
        // may be.
        for (const QAction* size : menu.mnSize()->actions())
            EXPECT_EQ(size->isChecked(), size->objectName() == QStringLiteral("mnSize%1").arg(zoom))
                << size->objectName().toStdString();
        if (code == QStringLiteral("it")) {
            const QString lan = code + ".lan";
            EXPECT_EQ(menu.mnSound->text(), Shipped(lan, "OrreryMain", "PopupMenu1.mnSound.Caption"));
            EXPECT_EQ(menu.mnLanguage()->title(),
                      Shipped(lan, "OrreryMain", "PopupMenu1.mnLanguage.Caption"));
            EXPECT_EQ(menu.mnLanguage()->accessibleName(), menu.mnLanguage()->title());
            EXPECT_EQ(menu.PopupMenu1()->accessibleName(),
                      Shipped(lan, "OrreryMain", "PopupMenu1.AccessibleName"));
        } else {
            EXPECT_EQ(menu.mnSize()->title(), QStringLiteral("Size"));
            EXPECT_EQ(menu.PopupMenu1()->accessibleName(), QStringLiteral("Orrery menu"));
        }
    }
}

// A change reaches the open About box and a message on the display at once; back in English every
// text is the built-in one again.
TEST_F(LanguageTest, AChangeReachesTheOpenAboutBoxAndTheDisplay)
{
    const DesktopLocale locale{{"LANG", "de_DE.UTF-8"}};
    restart();
    // Divides 1 by 0, which leaves a message on the display. It comes from the language file and
    // so has to change with the language.
    clicks({"im1", "imEnter", "im0", "imDiv"});
    EXPECT_EQ(QString::fromStdString(xLine()), Shipped("de.lan", "Messages", "SDivideByZero"));
    about::TFrmAbout& box = m_window->AboutBox();
    box.SetTextDefaults();
    box.BuildAboutText();
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    // No key is pressed and the box is not filled again by the test; the change itself has to
    // replace the message and the texts of the open box.
    languageItem(QStringLiteral("es"))->trigger();
    EXPECT_EQ(QString::fromStdString(xLine()), Shipped("es.lan", "Messages", "SDivideByZero"));
    EXPECT_EQ(box.bnClose->text(), Shipped("es.common", "FrmAbout", "FrmAbout.bnClose.Caption"));
    EXPECT_TRUE(box.RichEdit1->toPlainText().startsWith(
        about::FormatVersionLine(Shipped("es.common", "FrmAbout", "SVersion"), about::ProductVersion())));

    // The box must have stayed open through the first change, or the second would no longer test
    // an open one.
    ASSERT_TRUE(box.isVisible());
    languageItem(QStringLiteral("en"))->trigger();
    EXPECT_EQ(xLine(), "Divide by 0");
    EXPECT_EQ(box.bnClose->text(), about::DefaultCloseCaption());
    // The built-in notice has CR LF line ends while the text control gives back plain '\n', so
    // they are made equal before the comparison.
    EXPECT_EQ(box.RichEdit1->toPlainText().toStdString(),
              (about::FormatVersionLine(about::DefaultVersionFormat(), about::ProductVersion()) +
               QString(about::DefaultBody()).replace("\r\n", "\n"))
                  .toStdString());
    box.hide();
}

// A file that cannot be read is not offered; an entry a language lacks shows the built-in text, not
// the previous language's; a stray placeholder changes nothing else; a stored name that is no
// language follows the desktop.
TEST_F(LanguageTest, BrokenLanguageFilesGiveTheBuiltInTexts)
{
    QtTempFolder folder;
    // German is copied unchanged, as the language that the desktop asks for and from which the
    // test later switches to the incomplete French.
    for (const char* name : {"de.lan", "de.common"})
        ASSERT_TRUE(QFile::copy(ShippedFolder + "/" + name, folder.filePath(name)));
    lang::LangFile common = lang::LangFile::Open(Fs(ShippedFolder + "/fr.common"));
    common.writeEntry("FrmAbout", "SVersion", "\"%n Orrery %s %s\"");
    // The changed contents are bound to a new path, so that saving writes into the temporary
    // folder and leaves the shipped file as it is.
    lang::LangFile strayCommon =
        lang::LangFile::FromBytes(common.toBytes(), Fs(folder.filePath("fr.common")));
    ASSERT_TRUE(strayCommon.save());
    lang::LangFile french = lang::LangFile::Open(Fs(ShippedFolder + "/fr.lan"));
    // Starts empty and is filled entry by entry, which leaves out two entries and damages a third.
    // Copying the file would have kept them all.
    lang::LangFile lacking(Fs(folder.filePath("fr.lan")));
    for (const std::string& section : french.sectionNames())
        for (const std::string& line : french.sectionLines(section)) {
            const std::string name = line.substr(0, line.find('='));
            if (name == "SFunction")
                lacking.writeEntry(section, name, "\"%1 sans touche\""); // the keys' placeholder lost
            else if (name != "PopupMenu1.mnSound.Caption" && name != "SOverflow")
                lacking.writeEntry(section, name, french.readEntry(section, name, {}));
        }
    ASSERT_TRUE(lacking.save());
    QFile junk(folder.filePath("junk.lan"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\xFF\xFE\x00\xD8garbage without a header");
    junk.close();

    // This is not one of the listed codes, although it ends in one, so it must be passed over.
    // German then comes from the desktop variable below.
    m_window->Settings().Options().language = "../de";
    const DesktopLocale locale{{"LANG", "de_DE.UTF-8"}};
    start(folder.path());
    // English leads the list without having a file, and the unreadable file does not appear.
    EXPECT_EQ(language().Languages(), (QStringList{"en", "de", "fr"}));
    EXPECT_EQ(language().Current(), QStringLiteral("de"));
    languageItem(QStringLiteral("fr"))->trigger();
    // German was shown just before, so the English word proves that the missing entry went back to
    // the built-in text and did not keep the German one.
    EXPECT_EQ(m_window->Menu().mnSound->text(), QStringLiteral("Sound"));
    EXPECT_EQ(m_window->Menu().Copy1->text(), Shipped("fr.lan", "OrreryMain", "PopupMenu1.Copy1.Caption"));
    // A tool tip phrase without its placeholders is the built-in one; the other phrases stay French.
    const QString sinTip = spot("imSin")->toolTip();
    const QString englishTip = window::KeyToolTip(spot("imSin")->Entry());
    // The first line is made from the damaged phrase and has to equal the English tip; the second
    // comes from an intact phrase and must differ from it.
    EXPECT_EQ(sinTip.section('\n', 0, 0), englishTip.section('\n', 0, 0));
    EXPECT_NE(sinTip.section('\n', 1, 1), englishTip.section('\n', 1, 1));
    // A stray placeholder stays as written; only the first "%s" takes the version.
    about::TFrmAbout& box = m_window->AboutBox();
    box.SetTextDefaults();
    box.BuildAboutText();
    EXPECT_TRUE(box.RichEdit1->toPlainText().startsWith("%n Orrery " + about::ProductVersion() + " %s\n"))
        << box.RichEdit1->toPlainText().toStdString();
    EXPECT_EQ(box.bnClose->text(), Shipped("fr.common", "FrmAbout", "FrmAbout.bnClose.Caption"));
    EXPECT_TRUE(m_dialogs->errors.isEmpty()) << m_dialogs->errors.join('\n').toStdString();
}

} // namespace
