// The language manager: the folder scan, choosing languages, loading files and looking up strings.
#include "lang/lang_component.h"
#include "lang/lang_manager.h"
#include "lang/lang_module.h"
#include "tests/support/qt_temp_folder.h"

#include "lang_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using langtest::Title;

// The section header of this program's language files. Written out rather than as
// "[" + std::string&&, which GCC 12 at -O3 mistakes for an overlapping copy (-Wrestrict).
std::string TitleHeader()
{
    std::string header = "[";
    header += Title.toStdString();
    header += ']';
    return header;
}

// Gives each test its own folder with files that the scan must accept or pass over, and a manager
// that has not yet been pointed at it. Tests may rewrite files with Write before they call
// SetLanguageFolder.
class LangManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Ends with a slash because the manager reports its folder that way, and because Write and
        // the tests append file names directly. It must be set before the first Write.
        m_folder = m_dir.path() + QLatin1Char('/');
        Write("Deutsch.lan",
              langtest::LanguageFile(
                  QStringLiteral("\"Deutsch\""), QStringLiteral("\"Common.lan\""),
                  {QStringLiteral("[Strings]"), QStringLiteral("Greeting=\"Hallo\""),
                   QStringLiteral("TwoQuotes=\"\""), QStringLiteral("Lines=\"Zeile 1/r/nZeile 2\""),
                   QStringLiteral("Unquoted=  Guten Tag  "), QStringLiteral("Remark=\"Ja\" (kurz)")}));
        // An 8-bit file, where the byte E7 stands for ç. The literal is split after it because a
        // hexadecimal escape runs on as long as hex digits follow and would swallow the a of ais.
        Write("Francais.lan", langtest::AnsiFile({TitleHeader(),
                                                  "Language=Fran\xE7"
                                                  "ais",
                                                  "CommonLanguageFile=\"Common.lan\"", "", "[Strings]",
                                                  "Greeting=\"Bonjour\""}));
        // From here on come files the scan must not offer: one for another program, one that
        // starts with a UTF-8 byte order mark, one without a Language entry, and one with another
        // extension.
        Write("Other.lan", langtest::AnsiFile({"[Another Program]", "Language=\"Klingon\""}));
        Write("Bom8.lan",
              std::string("\xEF\xBB\xBF").append(langtest::AnsiFile({TitleHeader(), "Language=\"Utf8\""})));
        Write("EmptyHeader.lan", langtest::AnsiFile({TitleHeader(), "", "[X]", "A=1"}));
        Write("readme.txt", langtest::AnsiFile({TitleHeader(), "Language=\"Text\""}));
        // Has no section with the program's title, so the scan does not offer it as a language,
        // even though it has a Language entry.
        Write("Common.lan",
              langtest::Utf16LeFile({QStringLiteral("[Common]"), QStringLiteral("Language=\"Deutsch\""),
                                     QStringLiteral("[FrmAbout]"),
                                     QStringLiteral("SVersion=\"Orrery Fassung %s\"")}));
    }

    void Write(const char* name, const std::string& bytes)
    {
        langtest::WriteBytes(m_folder + QLatin1String(name), bytes);
    }

    // Declared first and so destroyed last, after the manager that reads from it.
    QtTempFolder m_dir;
    QString m_folder;
    std::shared_ptr<DialogScript> m_script = std::make_shared<DialogScript>();
    std::unique_ptr<lang::TLangManager> m_manager = langtest::MakeManager(m_script);
};

// Two of the six .lan files qualify. The folder is passed without its final slash and comes back
// with one.
TEST_F(LangManagerTest, ScanOffersTheLanguagesOfThisApplicationInFileNameOrder)
{
    m_manager->SetLanguageFolder(m_dir.path());
    EXPECT_EQ(m_manager->LanguageNames(),
              (QStringList{QStringLiteral("Deutsch"), QStringLiteral("Français")}));
    // Runs parallel to LanguageNames: the same index gives a language and its file.
    EXPECT_EQ(m_manager->LanguageFiles(),
              (QStringList{QStringLiteral("Deutsch.lan"), QStringLiteral("Francais.lan")}));
    EXPECT_EQ(m_manager->LanguageFolder(), m_folder);
    EXPECT_EQ(m_manager->AppFile(), nullptr); // nothing is loaded before a language is chosen
    EXPECT_TRUE(m_script->errors.isEmpty());
}

// The extension must be set before the folder, because the scan runs inside SetLanguageFolder.
// With .txt2 the .lan files drop out, and readme.txt does not match either.
TEST_F(LangManagerTest, ScanUsesTheCurrentExtension)
{
    Write("Italiano.txt2", langtest::AnsiFile({TitleHeader(), "Language=\"Italiano\""}));
    m_manager->SetLangExtension(QStringLiteral(".txt2"));
    m_manager->SetLanguageFolder(m_folder);
    EXPECT_EQ(m_manager->LanguageNames(), QStringList{QStringLiteral("Italiano")});
}

// The folder exists but has nothing for this program. The lists then describe the new folder and
// are empty, while LanguageFolder still names the old one.
TEST_F(LangManagerTest, FolderWithoutFilesForThisApplicationEmptiesTheListsButKeepsTheFolder)
{
    m_manager->SetLanguageFolder(m_folder);
    QtTempFolder other;
    langtest::WriteBytes(other.filePath(QStringLiteral("x.lan")),
                         langtest::AnsiFile({"[Another Program]", "A=1"}));
    m_manager->SetLanguageFolder(other.path());
    EXPECT_EQ(m_manager->LanguageFolder(), m_folder);
    EXPECT_TRUE(m_manager->LanguageNames().isEmpty());
    EXPECT_TRUE(m_manager->LanguageFiles().isEmpty());
    // Deutsch.lan still exists in the folder that is reported, but the choice goes by the emptied
    // list, so nothing is loaded.
    m_manager->SetLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(m_manager->AppFile(), nullptr);
}

// Three inputs that are not folders: a null string, a path that does not exist and the path of a
// file. They are turned down before any scan, so the lists survive, unlike with an existing folder
// that holds no matching file.
TEST_F(LangManagerTest, MissingFolderOrEmptyTextChangesNothing)
{
    m_manager->SetLanguageFolder(m_folder);
    for (const QString& folder :
         {QString(), m_folder + QStringLiteral("missing"), m_folder + QStringLiteral("Deutsch.lan")}) {
        m_manager->SetLanguageFolder(folder);
        EXPECT_EQ(m_manager->LanguageFolder(), m_folder) << folder.toStdString();
        EXPECT_EQ(m_manager->LanguageNames().size(), 2) << folder.toStdString();
    }
}

// A single SetLanguage call loads the application file, takes over its header values and loads the
// common file named there.
TEST_F(LangManagerTest, ChoosingALanguageLoadsItsFileHeaderAndCommonFile)
{
    m_manager->SetLanguageFolder(m_folder);
    m_manager->SetLanguage(QStringLiteral("DEUTSCH"));
    EXPECT_EQ(m_manager->AppFileName(), m_folder + QStringLiteral("Deutsch.lan"));
    // The name is matched without regard to case, and the caller's spelling is then reported, not
    // the Deutsch of the file.
    EXPECT_EQ(m_manager->GetLanguage(), QStringLiteral("DEUTSCH"));
    EXPECT_EQ(m_manager->Created(), QStringLiteral("01.02.2026"));
    EXPECT_EQ(m_manager->Modified(), QStringLiteral("03.04.2026"));
    EXPECT_EQ(m_manager->Version(), QStringLiteral("1.2.3"));
    EXPECT_EQ(m_manager->CommonFileName(), m_folder + QStringLiteral("Common.lan"));
    QString version = QStringLiteral("Orrery Version %s");
    // The last argument true looks in the common file. The %s is returned untouched for the caller
    // to fill in.
    m_manager->TranslateString(QStringLiteral("FrmAbout"), QStringLiteral("SVersion"), version, true);
    EXPECT_EQ(version, QStringLiteral("Orrery Fassung %s"));
    EXPECT_TRUE(m_script->errors.isEmpty());

    // The comparison must ignore case beyond ASCII as well and match the ç decoded from the 8-bit
    // file.
    m_manager->SetLanguage(QStringLiteral("français"));
    QString greeting = QStringLiteral("Hello");
    m_manager->TranslateString(QStringLiteral("Strings"), QStringLiteral("Greeting"), greeting, false);
    EXPECT_EQ(greeting, QStringLiteral("Bonjour"));
}

struct LookupCase
{
    const char* name;
    const char* section;
    const char* key;
    QString expected;
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

class LangManagerLookupTest : public LangManagerTest, public ::testing::WithParamInterface<LookupCase>
{
};

// The text goes in as the fallback and comes out replaced or unchanged. The starting text matches
// no stored value, so a kept text cannot be mistaken for a found one.
TEST_P(LangManagerLookupTest, ReplacesTheCallersTextByTheStoredOne)
{
    m_manager->SetLanguageFolder(m_folder);
    m_manager->SetLanguage(QStringLiteral("Deutsch"));
    QString text = QStringLiteral("caller's text");
    m_manager->TranslateString(QString::fromLatin1(GetParam().section), QString::fromLatin1(GetParam().key),
                               text, false);
    EXPECT_EQ(text, GetParam().expected);
}

// Blanks around an unquoted value are cut, so "  Guten Tag  " loses two on each side. In a quoted
// value all that follows the closing quote is dropped, so (kurz) disappears. Two quotes alone are
// not an empty text but come out as two quote characters.
INSTANTIATE_TEST_SUITE_P(
    LangManager, LangManagerLookupTest,
    ::testing::Values(
        LookupCase{"QuotedText", "Strings", "Greeting", QStringLiteral("Hallo")},
        LookupCase{"KeyAndSectionIgnoreCase", "STRINGS", "greeting", QStringLiteral("Hallo")},
        LookupCase{"TwoQuotesAloneGiveTwoQuotes", "Strings", "TwoQuotes", QStringLiteral("\"\"")},
        LookupCase{"TokenGivesLineBreak", "Strings", "Lines", QStringLiteral("Zeile 1\nZeile 2")},
        LookupCase{"UnquotedLosesItsBlanks", "Strings", "Unquoted", QStringLiteral("Guten Tag")},
        LookupCase{"RemarkAfterQuoteIsDropped", "Strings", "Remark", QStringLiteral("Ja")},
        LookupCase{"MissingKeyKeepsText", "Strings", "Missing", QStringLiteral("caller's text")},
        LookupCase{"MissingSectionKeepsText", "Nowhere", "Greeting", QStringLiteral("caller's text")}),
    [](const auto& info) { return std::string(info.param.name); });

// The std::string variant returns UTF-8 whatever the file's encoding, so Größe comes back as seven
// bytes, two each for ö and ß. Callers must not count its bytes as characters.
TEST_F(LangManagerTest, AnsiLookupGivesUtf8)
{
    Write("Deutsch.lan",
          langtest::LanguageFile(QStringLiteral("\"Deutsch\""), QStringLiteral("\"Common.lan\""),
                                 {QStringLiteral("[S]"), QStringLiteral("Size=\"Größe\"")}));
    m_manager->SetLanguageFolder(m_folder);
    m_manager->SetLanguage(QStringLiteral("Deutsch"));
    std::string text = "Size";
    m_manager->TranslateAnsiString(QStringLiteral("S"), QStringLiteral("Size"), text, false);
    EXPECT_EQ(text, "Größe");
}

// A missing common file costs one error message and nothing else: the language stays chosen and
// the application file works.
TEST_F(LangManagerTest, MissingCommonFileIsReportedAndTheManagerGoesOn)
{
    QFile::remove(m_folder + QStringLiteral("Common.lan"));
    m_manager->SetLanguageFolder(m_folder);
    m_manager->SetLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(m_script->errors, QStringList{QStringLiteral("Error reading common language file :\r\n") +
                                            m_folder + QStringLiteral("Common.lan")});
    // The object exists even though its file could not be read; lookups in it find nothing and so
    // keep the caller's text.
    ASSERT_NE(m_manager->CommonFile(), nullptr);
    QString text = QStringLiteral("Orrery Version %s");
    m_manager->TranslateString(QStringLiteral("FrmAbout"), QStringLiteral("SVersion"), text, true);
    EXPECT_EQ(text, QStringLiteral("Orrery Version %s"));
    QString greeting;
    m_manager->TranslateString(QStringLiteral("Strings"), QStringLiteral("Greeting"), greeting, false);
    EXPECT_EQ(greeting, QStringLiteral("Hallo"));
}

// Klingon does occur in the folder, but in another program's file, so it is not in the list. The
// choice is dropped without a message and the manager keeps its initial language, English.
TEST_F(LangManagerTest, UnknownLanguageIsIgnored)
{
    m_manager->SetLanguageFolder(m_folder);
    m_manager->SetLanguage(QStringLiteral("Klingon"));
    EXPECT_EQ(m_manager->AppFile(), nullptr);
    EXPECT_EQ(m_manager->GetLanguage(), QStringLiteral("English"));
    EXPECT_TRUE(m_script->errors.isEmpty());
}

// Loading by path goes round the scan, so no folder is set and a file the scan passes over can be
// read. The language name then comes from the file's header.
TEST_F(LangManagerTest, Utf8FileWithBomIsReadOnceChosenByName)
{
    m_manager->SetAppFileName(m_folder + QStringLiteral("Bom8.lan"));
    EXPECT_EQ(m_manager->GetLanguage(), QStringLiteral("Utf8"));
}

// Loading a file that does not exist still leaves an AppFile object, but the header values of the
// previous file stay. GetLanguage can therefore name a language whose entries are no longer
// loaded.
TEST_F(LangManagerTest, MissingApplicationFileKeepsTheHeaderValues)
{
    m_manager->SetAppFileName(m_folder + QStringLiteral("Deutsch.lan"));
    m_manager->SetAppFileName(m_folder + QStringLiteral("Gone.lan"));
    ASSERT_NE(m_manager->AppFile(), nullptr);
    EXPECT_EQ(m_manager->GetLanguage(), QStringLiteral("Deutsch"));
    EXPECT_EQ(m_manager->Version(), QStringLiteral("1.2.3"));
}

TEST_F(LangManagerTest, TitleComesFromTheApplicationUnlessSet)
{
    // The display name belongs to the whole process, so it is saved here and put back at the end
    // to keep other tests unaffected.
    const QString saved = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(Title);
    // Built directly and not with MakeManager, which would set a title and hide the fallback to
    // the application's name.
    lang::TLangManager manager;
    manager.SetDialogs(std::make_unique<ScriptedDialogs>(m_script));
    EXPECT_EQ(manager.ApplicationTitle(), Title);
    manager.SetLanguageFolder(m_folder);
    EXPECT_EQ(manager.LanguageNames().size(), 2);
    manager.SetApplicationTitle(QStringLiteral("Another Program"));
    // Passing the same folder again scans it again, which is how a new title takes effect on the
    // lists. Other.lan is now the one file that matches.
    manager.SetLanguageFolder(m_folder);
    EXPECT_EQ(manager.LanguageNames(), QStringList{QStringLiteral("Klingon")});
    QGuiApplication::setApplicationDisplayName(saved);
}

// A form with one linked component; counts the requests that reach the manager.
struct LinkedForm
{
    // The member initialisers have already built the widgets when this body runs. The names are
    // set before the link is made, since the manager looks texts up by them.
    explicit LinkedForm(lang::TLangManager* manager)
    {
        form.setObjectName(QStringLiteral("FrmTest"));
        label->setObjectName(QStringLiteral("lbHello"));
        component->setLanManager(manager);
        QObject::connect(component, &lang::TLangComponent::OnLanguageChanged, [this] { ++requests; });
        QCoreApplication::processEvents(); // the request posted by linking
        // Drops the request caused by linking, so that tests count only those that follow from
        // their own calls.
        requests = 0;
    }
    // Must stay ahead of label and component, which take its address as their parent. It also
    // deletes them.
    QWidget form;
    QLabel* label = new QLabel(QStringLiteral("Hello"), &form);
    lang::TLangComponent* component = new lang::TLangComponent(&form);
    int requests = 0;
};

struct RechooseCase
{
    const char* name;
    QString storedLanguage;
    int requestsAfterSecondChoice;
};

void PrintTo(const RechooseCase& c, std::ostream* os)
{
    *os << c.name;
}

class LangManagerRechooseTest : public LangManagerTest, public ::testing::WithParamInterface<RechooseCase>
{
};

// Choosing the current language again translates the linked forms a second time if the header
// value is quoted and does nothing to them if it is not. The test fixes this difference so that a
// change to the comparison is noticed.
TEST_P(LangManagerRechooseTest, RetranslatesTheLinkedFormsAsTheHeaderIsQuoted)
{
    Write("Deutsch.lan",
          langtest::LanguageFile(GetParam().storedLanguage, QStringLiteral("\"Common.lan\""),
                                 {QStringLiteral("[FrmTest]"), QStringLiteral("lbHello.Caption=\"Hallo\"")}));
    m_manager->SetLanguageFolder(m_folder);
    LinkedForm linked(m_manager.get());
    m_manager->SetLanguage(QStringLiteral("Deutsch"));
    // No events are handled by the test in between, so the linked forms must have been translated
    // by the time SetLanguage returns.
    EXPECT_EQ(linked.requests, 1); // another language before: always translated
    EXPECT_EQ(linked.label->text(), QStringLiteral("Hallo"));
    m_manager->SetLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(linked.requests, GetParam().requestsAfterSecondChoice);
}

INSTANTIATE_TEST_SUITE_P(
    LangManager, LangManagerRechooseTest,
    ::testing::Values(RechooseCase{"QuotedHeaderRetranslates", QStringLiteral("\"Deutsch\""), 2},
                      RechooseCase{"UnquotedHeaderDoesNot", QStringLiteral("Deutsch"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Listeners can rely on the event coming while the forms still show their old texts.
TEST_F(LangManagerTest, BeforeLanguageChangedFiresBeforeTheFormsAreTranslated)
{
    m_manager->SetLanguageFolder(m_folder);
    LinkedForm linked(m_manager.get());
    // Starts at -1 so that an event that never fires is told apart from one that fires with no
    // requests made.
    int requestsSeenByTheEvent = -1;
    QObject::connect(m_manager.get(), &lang::TLangManager::OnBeforeLanguageChanged,
                     [&](lang::TLangManager* sender) {
                         EXPECT_EQ(sender, m_manager.get());
                         requestsSeenByTheEvent = linked.requests;
                     });
    m_manager->SetLanguage(QStringLiteral("Deutsch"));
    EXPECT_EQ(requestsSeenByTheEvent, 0);
    EXPECT_EQ(linked.requests, 1);
}

// The manager remembers handled forms by name, and the second argument of TranslateForm overrides
// that memory.
TEST_F(LangManagerTest, HandledFormIsTranslatedAgainOnlyWhenForced)
{
    Write("Deutsch.lan",
          langtest::LanguageFile(QStringLiteral("\"Deutsch\""), QStringLiteral("\"Common.lan\""),
                                 {QStringLiteral("[FrmTest]"), QStringLiteral("lbHello.Caption=\"Hallo\"")}));
    m_manager->SetLanguageFolder(m_folder);
    m_manager->SetLanguage(QStringLiteral("Deutsch"));
    QWidget form;
    form.setObjectName(QStringLiteral("FrmTest"));
    auto* label = new QLabel(QStringLiteral("Hello"), &form);
    label->setObjectName(QStringLiteral("lbHello"));
    m_manager->TranslateForm(&form, false, false);
    EXPECT_EQ(label->text(), QStringLiteral("Hallo"));
    EXPECT_EQ(m_manager->TranslatedForms(), QStringList{QStringLiteral("FrmTest")});
    // A visible change between the calls: it survives the unforced call, which proves that the
    // form was skipped, and is overwritten by the forced one.
    label->setText(QStringLiteral("changed"));
    m_manager->TranslateForm(&form, false, false);
    EXPECT_EQ(label->text(), QStringLiteral("changed"));
    m_manager->TranslateForm(&form, true, false);
    EXPECT_EQ(label->text(), QStringLiteral("Hallo"));
}

// The program's own set-up: no folder, so every text stays as built and no dialog appears.
TEST(LumoBase, UnconfiguredManagerLeavesEveryTextAsBuilt)
{
    auto script = std::make_shared<DialogScript>();
    lang::TLumoBase lumoBase;
    lang::TLangManager* manager = lumoBase.LanMan;
    // Dialogs are recorded in the script instead of being shown, which lets the end of the test
    // prove that none was asked for.
    manager->SetDialogs(std::make_unique<ScriptedDialogs>(script));
    EXPECT_EQ(lumoBase.objectName(), QStringLiteral("LumoBase"));
    EXPECT_EQ(manager->objectName(), QStringLiteral("LanMan"));
    EXPECT_EQ(manager->GetLanguage(), QStringLiteral("English"));
    EXPECT_EQ(manager->LangExtension(), QStringLiteral(".lan"));
    EXPECT_EQ(manager->Options(), lang::TLangManager::TLMSetOptions(lang::TLangManager::lmNumUnits));
    EXPECT_FALSE(manager->BuildLanguage());
    EXPECT_TRUE(manager->LanguageFolder().isEmpty());
    EXPECT_TRUE(manager->AppFileName().isEmpty());
    EXPECT_TRUE(manager->Created().contains(QStringLiteral("orrery@example.org")));

    QWidget form;
    form.setObjectName(QStringLiteral("FrmAbout"));
    form.setWindowTitle(QStringLiteral("About"));
    auto* button = new QPushButton(QStringLiteral("OK"), &form);
    button->setObjectName(QStringLiteral("bnClose"));
    auto* component = new lang::TLangComponent(&form);
    component->setLanManager(manager);
    component->setUseCommonLanguageFile(true);
    int requests = 0;
    QObject::connect(component, &lang::TLangComponent::OnLanguageChanged, [&] { ++requests; });
    // Linking posts its request, so the slot connected afterwards still receives it here. Linking
    // and switching to the common file together give one request, not two.
    QCoreApplication::processEvents();
    EXPECT_EQ(requests, 1);
    QString version = QStringLiteral("Orrery Version %s");
    manager->TranslateString(QStringLiteral("FrmAbout"), QStringLiteral("SVersion"), version, true);
    EXPECT_EQ(version, QStringLiteral("Orrery Version %s"));
    EXPECT_EQ(button->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About"));
    // With no file loaded the form is not recorded as handled, so an unforced translation is still
    // possible once a language has been chosen.
    EXPECT_TRUE(manager->TranslatedForms().isEmpty());
    EXPECT_TRUE(script->errors.isEmpty());
    EXPECT_TRUE(script->saveRequests.empty());
}

} // namespace
