// Build mode: choosing the original files, recording forms and strings, and the translator's round trip.
#include "lang/lang_component.h"
#include "lang/lang_file.h"
#include "lang/lang_manager.h"
#include "tests/support/qt_temp_folder.h"

#include "lang_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using langtest::Title;

// The date as the headers are expected to hold it: text in the short format of the system's
// locale, so the result differs from one machine to another.
QString Today()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// The lines of one section as Qt strings. A null file gives an empty list, so a manager without
// that file fails a comparison instead of crashing the test.
QStringList Lines(const lang::LangFile* file, const QString& section)
{
    QStringList lines;
    if (file)
        for (const std::string& line : file->sectionLines(section.toStdString()))
            lines.append(QString::fromStdString(line));
    return lines;
}

// For comparisons in which the order of the lines doesn't matter. The list is taken by value
// because sort works in place.
QStringList Sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

// Runs in a folder of its own, since the common original file is named relative to the current folder.
class LangBuildTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The current folder belongs to the whole process, so it is saved before the change and
        // put back in TearDown. Otherwise later tests would run in a folder that no longer exists.
        m_savedCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        m_original = m_dir.filePath(QStringLiteral("Sample.ori"));
        // The answer that the scripted save dialog gives. Tests that need another one change it
        // before they switch build mode on, since the dialog is asked during that call.
        m_script->saveAnswer = m_original;
    }
    // Runs before the members are destroyed, so the temporary folder is no longer the current one
    // when it is removed. Windows refuses to delete a current folder.
    void TearDown() override { QDir::setCurrent(m_savedCurrent); }

    QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // Declared first and so destroyed last: the folder outlives the manager that works with files
    // in it.
    QtTempFolder m_dir;
    QString m_savedCurrent;
    QString m_original;
    // Shared with the manager's dialogs, so a test can still change answers and read the recorded
    // requests after the handover. It must stay above m_manager, whose initializer uses it.
    std::shared_ptr<DialogScript> m_script = std::make_shared<DialogScript>();
    std::unique_ptr<lang::TLangManager> m_manager = langtest::MakeManager(m_script);
};

TEST_F(LangBuildTest, SwitchingOnAsksForTheOriginalFileOnce)
{
    m_manager->SetBuildLanguage(true);
    // Switching on again while already on must ask nothing, which the count of one request below
    // confirms.
    m_manager->SetBuildLanguage(true);
    // An assertion and not an expectation, because front() on an empty list is undefined.
    ASSERT_EQ(m_script->saveRequests.size(), 1u);
    const lang::SaveFileRequest& request = m_script->saveRequests.front();
    EXPECT_EQ(request.title, QStringLiteral("Build Language File"));
    EXPECT_EQ(request.filter, QStringLiteral("Original Language Files (*.ori)|*.ORI"));
    EXPECT_EQ(request.defaultExtension, QStringLiteral(".ori"));
    EXPECT_EQ(request.proposedName, QStringLiteral("lang_tests.ori"));
    EXPECT_EQ(request.initialFolder, QCoreApplication::applicationDirPath());
    // The question is put although the folder is still empty and holds no such file. The list
    // comparison also shows that it is put just once.
    EXPECT_EQ(
        m_script->questions,
        QStringList{QStringLiteral("Do you want to delete the common language file : \r\n\r\nCommon.ori")});
    EXPECT_FALSE(m_manager->BuildPending());
    EXPECT_FALSE(m_manager->BuildCancelled());
    EXPECT_EQ(m_manager->BuildFileName(), m_original);
    // Compared unsorted, so the order of the header lines counts too. Only this header names the
    // common file; the common file's own header, checked next, has no such line.
    EXPECT_EQ(Lines(m_manager->AppFile(), Title),
              (QStringList{QStringLiteral("Language=\"ORIGINAL\""), QStringLiteral("Created=") + Today(),
                           QStringLiteral("Modified=") + Today(), QStringLiteral("Version=0.0.0"),
                           QStringLiteral("CommonLanguageFile=\"Common.ori\"")}));
    EXPECT_EQ(Lines(m_manager->CommonFile(), QStringLiteral("Common")),
              (QStringList{QStringLiteral("Language=\"ORIGINAL\""), QStringLiteral("Created=") + Today(),
                           QStringLiteral("Modified=") + Today(), QStringLiteral("Version=0.0.0")}));
    EXPECT_FALSE(QFile::exists(m_original)); // nothing is written before the first record
    EXPECT_FALSE(QFile::exists(Path("Common.ori")));
}

TEST_F(LangBuildTest, ProposesTheChosenNameAndAnExistingLanguageFolder)
{
    // The folder has to exist and gets a language file before the manager is pointed at it.
    QDir(m_dir.path()).mkdir(QStringLiteral("lang"));
    langtest::WriteBytes(Path("lang/Deutsch.lan"),
                         langtest::LanguageFile(QStringLiteral("Deutsch"), QStringLiteral("Common.lan"), {}));
    // Set without a closing slash, but expected back with one as the dialog's initial folder.
    m_manager->SetLanguageFolder(Path("lang"));
    // Takes the place of the name that would otherwise be proposed, which is lang_tests.ori in the
    // test above.
    m_manager->SetBuildFileName(QStringLiteral("Earlier.ori"));
    m_manager->SetBuildLanguage(true);
    ASSERT_EQ(m_script->saveRequests.size(), 1u);
    EXPECT_EQ(m_script->saveRequests.front().proposedName, QStringLiteral("Earlier.ori"));
    EXPECT_EQ(m_script->saveRequests.front().initialFolder, Path("lang/"));
}

TEST_F(LangBuildTest, CancelledChoiceRecordsNothing)
{
    // An empty answer stands for a cancelled dialog.
    m_script->saveAnswer.reset();
    m_manager->SetBuildLanguage(true);
    EXPECT_TRUE(m_manager->BuildCancelled());
    // The cancel ends the sequence: the question about the common file is no longer put.
    EXPECT_TRUE(m_script->questions.isEmpty());
    langtest::SampleForm sample;
    // Form and string go through the usual recording calls although nothing was chosen. Neither
    // may change a text or fail, and no file may appear.
    m_manager->TranslateForm(sample.form, true, false);
    QString text = QStringLiteral("Orrery Version %s");
    m_manager->TranslateString(QStringLiteral("FrmSample"), QStringLiteral("SVersion"), text, true);
    EXPECT_EQ(text, QStringLiteral("Orrery Version %s"));
    EXPECT_EQ(sample.form->windowTitle(), QStringLiteral("Sample"));
    // Hidden files are listed as well, so a leftover with such a name would be noticed too.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// One answer to the question about the common file, with the lines that its FrmAbout section
// should hold afterwards.
struct CommonAnswerCase
{
    const char* name;
    bool yes;
    QStringList commonLines;
};

void PrintTo(const CommonAnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one LangBuildTest already has.
class LangBuildCommonTest : public LangBuildTest, public ::testing::WithParamInterface<CommonAnswerCase>
{
};

TEST_P(LangBuildCommonTest, AnswerAboutTheCommonFileDecidesWhatIsKept)
{
    // Makes the original file exist beforehand, so that its deletion can be seen below.
    langtest::WriteBytes(m_original, "stale");
    langtest::WriteBytes(
        Path("Common.ori"),
        langtest::Utf16LeFile({QStringLiteral("[Common]"), QStringLiteral("Language=\"Old\""),
                               QStringLiteral("Extra=1"), QStringLiteral("[FrmAbout]"),
                               QStringLiteral("SVersion=\"Old %s\"")}));
    // Has to be set before build mode is switched on, because the question is asked within that
    // call.
    m_script->yesAnswer = GetParam().yes;
    m_manager->SetBuildLanguage(true);
    EXPECT_FALSE(QFile::exists(m_original)); // an existing original file is deleted
    EXPECT_EQ(Lines(m_manager->CommonFile(), QStringLiteral("FrmAbout")), GetParam().commonLines);
    const QStringList header = Lines(m_manager->CommonFile(), QStringLiteral("Common"));
    // The language is set to ORIGINAL whatever the answer. With "no" the old header is therefore
    // updated in place: Language="Old" is replaced while Extra=1 stays.
    EXPECT_EQ(header.first(), QStringLiteral("Language=\"ORIGINAL\""));
    EXPECT_EQ(header.contains(QStringLiteral("Extra=1")), !GetParam().yes);
}

INSTANTIATE_TEST_SUITE_P(
    LangBuild, LangBuildCommonTest,
    ::testing::Values(CommonAnswerCase{"YesDeletesIt", true, {}},
                      CommonAnswerCase{"NoKeepsItsEntries", false, {QStringLiteral("SVersion=\"Old %s\"")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LangBuildTest, SwitchingOnSendsTheRequestToAllButTheFirstLinkedComponent)
{
    // A form with its language component and a count of the requests that the component has passed
    // on.
    struct Linked
    {
        QDialog form;
        // The form is the parent and deletes the component.
        lang::TLangComponent* component = new lang::TLangComponent(&form);
        int requests = 0;
    };
    Linked linked[3];
    for (Linked& each : linked) {
        // The pointer difference is the index in the array, which gives the names Frm0, Frm1 and
        // Frm2.
        each.form.setObjectName(QStringLiteral("Frm%1").arg(&each - linked));
        each.component->setLanManager(m_manager.get());
        // The lambda holds a reference to its array element, which keeps its address until the
        // test ends.
        QObject::connect(each.component, &lang::TLangComponent::OnLanguageChanged,
                         [&each] { ++each.requests; });
    }
    QCoreApplication::processEvents(); // the requests posted by linking
    // Zeroed only after the posted requests have been delivered. In the other order they would be
    // counted as if switching on had sent them.
    for (Linked& each : linked)
        each.requests = 0;
    int before = 0;
    QObject::connect(m_manager.get(), &lang::TLangManager::OnBeforeLanguageChanged, [&] { ++before; });
    // No events are processed between this call and the checks, so the requests must have reached
    // the components by the time it returns.
    m_manager->SetBuildLanguage(true);
    EXPECT_EQ(linked[0].requests, 0);
    EXPECT_EQ(linked[1].requests, 1);
    EXPECT_EQ(linked[2].requests, 1);
    EXPECT_EQ(before, 1);
    // Both forms were recorded by their requests.
    EXPECT_TRUE(m_manager->TranslatedForms().contains(QStringLiteral("Frm1")));
    // Unlike in the first test the file exists now, because recording the linked forms wrote it.
    EXPECT_TRUE(QFile::exists(m_original));
}

TEST_F(LangBuildTest, RecordingAFormWritesTheTextsOfEveryMappedKind)
{
    m_manager->SetBuildLanguage(true);
    langtest::SampleForm sample;
    sample.bnOk->setProperty("Tag", 98); // never recorded
    // Becomes item 3 of the list box. It must be recorded as a pair of quotes and not skipped, or
    // the list would come out one entry short.
    sample.lbxColours->addItem(QString());
    // A bare line feed is recorded as the same /r/n token that edName's hint shows in the list
    // below.
    sample.meLog->setToolTip(QStringLiteral("Log\nhint"));
    m_manager->TranslateForm(sample.form, true, false);
    // The list is complete, so it also pins what must stay out of this section: bnOk's Tag, for
    // example, and the text of edName, of which only the hint appears.
    EXPECT_EQ(Sorted(Lines(m_manager->AppFile(), QStringLiteral("FrmSample"))),
              Sorted({
                  QStringLiteral("FrmSample.Caption=\"Sample\""),
                  QStringLiteral("FrmSample.Hint=\"Sample hint\""),
                  QStringLiteral("lbName.Caption=\"Name:\""),
                  QStringLiteral("lbName.Hint=\"Your name\""),
                  QStringLiteral("cbLoud.Caption=\"Loud\""),
                  QStringLiteral("cbLoud.Hint=\"Louder clicks\""),
                  QStringLiteral("gbUnits.Caption=\"Units\""),
                  QStringLiteral("rbMetric.Caption=\"Metric\""),
                  QStringLiteral("lbxColours.List[0]=\"Red\""),
                  QStringLiteral("lbxColours.List[1]=\"Green\""),
                  QStringLiteral("lbxColours.List[2]=\"Blue\""),
                  QStringLiteral("lbxColours.List[3]=\"\""),
                  QStringLiteral("cbxSize.List[0]=\"Small\""),
                  QStringLiteral("cbxSize.List[1]=\"Large\""),
                  QStringLiteral("edName.Hint=\"First name/r/nonly\""),
                  QStringLiteral("edCode.Caption=\"abc\""),
                  QStringLiteral("edCode.Hint=\"Code\""),
                  QStringLiteral("reNotes.List[0]=\"First line\""),
                  QStringLiteral("reNotes.List[1]=\"Second line\""),
                  QStringLiteral("meLog.Hint=\"Log/r/nhint\""),
                  QStringLiteral("mnFile.Caption=\"&File\""),
                  QStringLiteral("acOpen.Caption=\"&Open...\""),
                  QStringLiteral("acOpen.Hint=\"Open a file\""),
                  QStringLiteral("pcPages.Hint=\"Pages\""),
                  QStringLiteral("tsGeneral.Caption=\"General\""),
                  QStringLiteral("tsExtra.Caption=\"Extra\""),
                  QStringLiteral("tsExtra.Hint=\"More settings\""),
                  QStringLiteral("tbModes.Hint=\"Modes\""),
                  QStringLiteral("sgValues.Hint=\"Values\""),
                  QStringLiteral("pnStatus.Hint=\"Status\""),
                  QStringLiteral("tbTool.Caption=\"Tool\""),
                  QStringLiteral("tbTool.Hint=\"Tool hint\""),
              }));
    // Both files are written back whole after the record.
    const std::string bytes = langtest::ReadBytes(m_original);
    // What is on disk must match what the manager holds in memory, byte for byte.
    EXPECT_EQ(bytes, m_manager->AppFile()->toBytes());
    EXPECT_TRUE(langtest::Utf16LeText(bytes).startsWith(QLatin1Char('[') + Title + QStringLiteral("]\r\n")));
    // Two line ends in a row: the file closes with an empty line after its last entry.
    EXPECT_TRUE(langtest::Utf16LeText(bytes).endsWith(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(langtest::ReadBytes(Path("Common.ori")), m_manager->CommonFile()->toBytes());
}

TEST_F(LangBuildTest, UnitsOfNumericEditsAreRecordedOnlyWithTheOption)
{
    for (const bool numUnits : {true, false}) {
        // Each pass builds a manager of its own with its own original file, so nothing recorded
        // with the option can reach the pass without it.
        lang::TLangManager manager;
        manager.SetApplicationTitle(Title);
        auto script = std::make_shared<DialogScript>();
        script->saveAnswer = Path(numUnits ? "with.ori" : "without.ori");
        manager.SetDialogs(std::make_unique<ScriptedDialogs>(script));
        manager.SetOptions(numUnits ? lang::TLangManager::lmNumUnits : lang::TLangManager::TLMSetOptions());
        manager.SetBuildLanguage(true);
        QDialog form;
        form.setObjectName(QStringLiteral("FrmUnits"));
        // A plain QObject serves as the edit. The langClass property names the kind to treat it
        // as, and the unit and label are read from its properties.
        auto* edit = new QObject(&form);
        edit->setObjectName(QStringLiteral("neLength"));
        edit->setProperty("langClass", QStringLiteral("TNumEdit"));
        edit->setProperty("UnitStr", QStringLiteral("m"));
        edit->setProperty("LabelStr", QStringLiteral("Length"));
        manager.TranslateForm(&form, true, false);
        QStringList expected = {QStringLiteral("neLength.Label=\"Length\"")};
        // Lines are compared in order, and the unit is expected ahead of the label. Without the
        // option only the label is left.
        if (numUnits) expected.prepend(QStringLiteral("neLength.Unit=\"m\""));
        EXPECT_EQ(Lines(manager.AppFile(), QStringLiteral("FrmUnits")), expected) << numUnits;
    }
}

TEST_F(LangBuildTest, SectionIsTheClassNameWithTheOption)
{
    m_manager->SetOptions(lang::TLangManager::lmClassNames);
    m_manager->SetBuildLanguage(true);
    langtest::SampleForm sample;
    // The last argument chooses the file. With true the lines are expected in the common file and
    // the original file's section stays empty; the tests that pass false find theirs in the
    // original file.
    m_manager->TranslateForm(sample.form, true, true);
    EXPECT_TRUE(Lines(m_manager->CommonFile(), QStringLiteral("QDialog"))
                    .contains(QStringLiteral("bnOk.Caption=\"OK\"")));
    EXPECT_TRUE(Lines(m_manager->AppFile(), QStringLiteral("QDialog")).isEmpty());
}

TEST_F(LangBuildTest, EveryRecordedStringRewritesItsFileAtOnce)
{
    m_manager->SetBuildLanguage(true);
    QString text = QStringLiteral("Line 1\r\nLine 2");
    // Recording reads the text and must leave the variable as it was, including its real line
    // break.
    m_manager->TranslateString(QStringLiteral("FrmAbout"), QStringLiteral("SBody"), text, true);
    EXPECT_EQ(text, QStringLiteral("Line 1\r\nLine 2"));
    // Opened afresh from disk, so the entry must have been written already. The value comes back
    // with its quotes, and CR LF has become the token /r/n.
    EXPECT_EQ(lang::LangFile::Open(Path("Common.ori").toStdString()).readEntry("FrmAbout", "SBody", ""),
              "\"Line 1/r/nLine 2\"");
    // A string for the common file rewrites that file alone. The original file first appears with
    // the string below, which passes false.
    EXPECT_FALSE(QFile::exists(m_original));
    QString caption = QStringLiteral("About");
    m_manager->TranslateString(QStringLiteral("Strings"), QStringLiteral("SCaption"), caption, false);
    EXPECT_EQ(lang::LangFile::Open(m_original.toStdString()).readEntry("Strings", "SCaption", ""),
              "\"About\"");
}

// Build mode records a form, a translator changes the texts of the copy, and the form shows them.
TEST_F(LangBuildTest, TranslatorsCopyOfTheRecordedFileTranslatesTheForm)
{
    m_manager->SetBuildLanguage(true);
    {
        // This form lives only in the inner block. The form checked later is a new one and can get
        // its translations only through the files.
        langtest::SampleForm recorded;
        m_manager->TranslateForm(recorded.form, true, false);
        QString version = QStringLiteral("Version %s");
        m_manager->TranslateString(QStringLiteral("FrmSample"), QStringLiteral("SVersion"), version, true);
    }

    // The translator writes every quoted text in capitals, keeping the line-break token.
    QDir(m_dir.path()).mkdir(QStringLiteral("lang"));
    // Plays the translator: takes a recorded file and returns the bytes of a copy whose quoted
    // texts are in capitals.
    auto translate = [](const QString& original) {
        QStringList lines =
            langtest::Utf16LeText(langtest::ReadBytes(original)).split(QStringLiteral("\r\n"));
        // Set anew at each section line and valid until the next one. It keeps header values as
        // they are, above all the name of the common file, which in capitals might no longer be
        // found.
        bool inHeader = false;
        for (QString& line : lines) {
            if (line.startsWith(QLatin1Char('[')))
                inHeader =
                    line == QLatin1Char('[') + Title + QLatin1Char(']') || line == QLatin1String("[Common]");
            // The language name is the one header value that changes, in both files. Elsewhere
            // only quoted values are touched: "First name/r/nonly" becomes "FIRST NAME/R/NONLY",
            // and the replacement then restores the token, giving "FIRST NAME/r/nONLY".
            if (line == QLatin1String("Language=\"ORIGINAL\""))
                line = QStringLiteral("Language=\"Deutsch\"");
            else if (const qsizetype eq = line.indexOf(QLatin1Char('='));
                     !inHeader && eq > 0 && line.mid(eq + 1).startsWith(QLatin1Char('"')))
                line = line.left(eq + 1) +
                       line.mid(eq + 1).toUpper().replace(QLatin1String("/R/N"), QLatin1String("/r/n"));
        }
        QStringList withoutLast = lines;
        withoutLast.removeLast(); // the split leaves an empty text after the final CR LF
        return langtest::Utf16LeFile(withoutLast);
    };
    langtest::WriteBytes(Path("lang/Deutsch.lan"), translate(m_original));
    // Keeps the name Common.ori, since the translated file's header still refers to it by that
    // name.
    langtest::WriteBytes(Path("lang/Common.ori"), translate(Path("Common.ori")));

    auto script = std::make_shared<DialogScript>();
    // A second manager that never enters build mode and shares nothing with the first but the
    // files.
    std::unique_ptr<lang::TLangManager> reader = langtest::MakeManager(script);
    reader->SetLanguageFolder(Path("lang"));
    // The common copy lies in the same folder and carries the same language name, yet Deutsch must
    // be listed only once.
    ASSERT_EQ(reader->LanguageNames(), QStringList{QStringLiteral("Deutsch")});
    langtest::SampleForm shown;
    using Getter = std::function<QString(const langtest::SampleForm&)>;
    // One text of the form: a name for failure messages, a getter, and whether the language change
    // should reach it.
    struct Text
    {
        const char* name;
        Getter get;
        bool translated; // false: the two tables differ, the reader leaves it alone
    };
    const std::vector<Text> texts = {
        {"form caption", [](auto& s) { return s.form->windowTitle(); }, true},
        {"form hint", [](auto& s) { return s.form->toolTip(); }, true},
        {"label", [](auto& s) { return s.lbName->text(); }, true},
        {"label hint", [](auto& s) { return s.lbName->toolTip(); }, true},
        {"button", [](auto& s) { return s.bnOk->text(); }, true},
        {"check box", [](auto& s) { return s.cbLoud->text(); }, true},
        {"group box", [](auto& s) { return s.gbUnits->title(); }, true},
        {"radio button", [](auto& s) { return s.rbMetric->text(); }, true},
        {"list box", [](auto& s) { return s.lbxColours->item(2)->text(); }, true},
        {"combo box", [](auto& s) { return s.cbxSize->itemText(1); }, true},
        {"edit text", [](auto& s) { return s.edName->text(); }, false},
        {"edit hint", [](auto& s) { return s.edName->toolTip(); }, true},
        {"masked edit", [](auto& s) { return s.edCode->text(); }, true},
        {"rich edit", [](auto& s) { return s.reNotes->toPlainText(); }, true},
        {"memo hint", [](auto& s) { return s.meLog->toolTip(); }, false},
        {"menu", [](auto& s) { return s.mnFile->title(); }, true},
        {"action", [](auto& s) { return s.acOpen->text(); }, true},
        {"action hint", [](auto& s) { return s.acOpen->statusTip(); }, true},
        {"page control hint", [](auto& s) { return s.pcPages->toolTip(); }, false},
        {"tab sheet", [](auto& s) { return s.pcPages->tabText(0); }, true},
        {"tab sheet hint", [](auto& s) { return s.pcPages->tabToolTip(1); }, true},
        {"tab bar hint", [](auto& s) { return s.tbModes->toolTip(); }, true},
        {"grid hint", [](auto& s) { return s.sgValues->toolTip(); }, true},
        {"panel hint", [](auto& s) { return s.pnStatus->toolTip(); }, true},
        {"tool button", [](auto& s) { return s.tbTool->text(); }, true},
    };
    QStringList before;
    // Read before the component is linked, so these are the untranslated texts. Their capitals are
    // the expected translation, and no second list has to be kept.
    for (const Text& text : texts)
        before.append(text.get(shown));

    auto* component = new lang::TLangComponent(shown.form);
    component->setLanManager(reader.get());
    reader->SetLanguage(QStringLiteral("Deutsch"));
    // Linking posts its request to the event loop, so the loop has to run before the texts are
    // read.
    QCoreApplication::processEvents();

    // The index ties each getter to its earlier text, so both lists must keep the same order.
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i].get(shown), texts[i].translated ? before[i].toUpper() : before[i])
            << texts[i].name;
    EXPECT_EQ(shown.lbxColours->currentRow(), 1); // the selection stays
    QString version = QStringLiteral("Version %s");
    reader->TranslateString(QStringLiteral("FrmSample"), QStringLiteral("SVersion"), version, true);
    // The placeholder is in capitals too, because the copy changed every quoted text. The reader
    // returns what the file holds, without the quotes.
    EXPECT_EQ(version, QStringLiteral("VERSION %S"));
    EXPECT_TRUE(script->errors.isEmpty());
}

} // namespace
