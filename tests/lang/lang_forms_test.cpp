// Applying stored texts to real Qt widgets of every mapped kind, component paths and the form walk.
#include "lang/component_path.h"
#include "lang/lang_manager.h"
#include "lang/qt_class_map.h"
#include "tests/support/qt_temp_folder.h"

#include "lang_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace fake {

// Stands for the About box: a dialog class of its own in a namespace.
class TFrmAbout : public QDialog
{
    Q_OBJECT
  public:
    using QDialog::QDialog;
};

} // namespace fake

namespace {

using langtest::SampleForm;

// A manager with one language chosen whose application file holds the given lines.
class LangFormsTest : public ::testing::Test
{
  protected:
    // Sets the manager up in the order it needs: both files on disk, then the options, then the
    // folder, whose scan builds the list of language names, and last the language, which is looked
    // up in that list. Choosing before the scan would find no Deutsch and leave AppFile null.
    void Choose(const QStringList& lines,
                lang::TLangManager::TLMSetOptions options = lang::TLangManager::lmNumUnits)
    {
        langtest::WriteBytes(
            m_dir.filePath(QStringLiteral("Deutsch.lan")),
            langtest::LanguageFile(QStringLiteral("\"Deutsch\""), QStringLiteral("\"Common.lan\""), lines));
        // Common.lan gets the same lines as the application file after a [Common] section. A test
        // can therefore ask TranslateForm for either file and find the same entries, unless it
        // rewrites this one as CommonFileIsUsedWhenTheFormAsksForIt does.
        langtest::WriteBytes(m_dir.filePath(QStringLiteral("Common.lan")),
                             langtest::Utf16LeFile(QStringList{QStringLiteral("[Common]")} + lines));
        m_manager->SetOptions(options);
        m_manager->SetLanguageFolder(m_dir.path());
        m_manager->SetLanguage(QStringLiteral("Deutsch"));
        // A failed assertion here leaves Choose but not the calling test, which then runs on
        // without a loaded file and reports further failures.
        ASSERT_NE(m_manager->AppFile(), nullptr);
    }

    // The order of these members matters: the script must exist before MakeManager takes it, and
    // since members are destroyed in reverse, the manager is gone before its folder is.
    QtTempFolder m_dir;
    std::shared_ptr<DialogScript> m_script = std::make_shared<DialogScript>();
    std::unique_ptr<lang::TLangManager> m_manager = langtest::MakeManager(m_script);
};

// One section that serves all the cases of LangFormsShownTest. Besides plain texts it holds the
// awkward forms: the /r/n token, empty values, blanks inside quotes, doubled quotes, a gap in a
// list (cbxSize has 0, 1 and 3 but no 2), entries for hints that are not read, and two keys
// without a component name. A changed line needs the matching case below changed too.
const QStringList SampleTranslation = {
    QStringLiteral("[FrmSample]"),
    QStringLiteral("FrmSample.Caption=\"Muster\""),
    QStringLiteral("FrmSample.Hint=\"Muster-Hinweis\""),
    QStringLiteral("lbName.Caption=\"Name:/r/nbitte\""),
    QStringLiteral("lbName.Hint="),
    QStringLiteral("bnOk.Caption="),
    QStringLiteral("cbLoud.Caption=\" Laut \""),
    QStringLiteral("gbUnits.Caption=\"Einheiten\""),
    QStringLiteral("rbMetric.Caption=\"Metrisch\""),
    QStringLiteral("lbxColours.List[0]=\"Rot\""),
    QStringLiteral("lbxColours.List[1]=\"Grün\""),
    QStringLiteral("cbxSize.List[0]=\"Klein\""),
    QStringLiteral("cbxSize.List[1]=\"Groß\""),
    QStringLiteral("cbxSize.List[3]=\"Riesig\""),
    QStringLiteral("edName.Caption=\"Berta\""),
    QStringLiteral("edName.Hint=\"Nur/r/nVorname\""),
    QStringLiteral("edCode.Caption=\"xyz\""),
    QStringLiteral("reNotes.List[0]=\"Erste Zeile\""),
    QStringLiteral("reNotes.List[1]=\"Zweite/r/nZeile\""),
    QStringLiteral("meLog.Hint=\"Protokoll\""),
    QStringLiteral("mbMain.Menu[0]=\"&Datei \"\"neu\"\"\""),
    QStringLiteral("acOpen.Caption=\"Ö&ffnen...\""),
    QStringLiteral("acOpen.Hint=\"Eine Datei öffnen\""),
    QStringLiteral("pcPages.Hint=\"Seiten\""),
    QStringLiteral("tsGeneral.Caption=\"Allgemein\""),
    QStringLiteral("tsExtra.Hint=\"Mehr\""),
    QStringLiteral("tbModes.Hint=\"Modi\""),
    QStringLiteral("sgValues.Caption=\"discarded\""),
    QStringLiteral("sgValues.Hint=\"Werte\""),
    QStringLiteral("pnStatus.Hint=\"Zustand\""),
    QStringLiteral("tbTool.Caption=\"Werkzeug\""),
    QStringLiteral("Caption=\"unnamed components get no entries\""),
    QStringLiteral(".Caption=\"unnamed components get no entries\""),
};

// One widget property to read after the translation. The result is a QVariant so that texts, row
// numbers and whole item lists can share one table and one comparison.
struct ShownCase
{
    const char* name;
    std::function<QVariant(const SampleForm&)> shown;
    QVariant expected;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages.
// Without it the report would show the raw bytes of the structure.
void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the folder, manager and Choose from LangFormsTest and adds the parameter. Each case gets a
// fresh fixture and a fresh SampleForm, so no case sees texts left by another.
class LangFormsShownTest : public LangFormsTest, public ::testing::WithParamInterface<ShownCase>
{
};

// Translates the whole form in each case but checks a single property, so a failure names the one
// widget and rule that broke.
TEST_P(LangFormsShownTest, FormShowsTheStoredTexts)
{
    Choose(SampleTranslation);
    SampleForm sample;
    m_manager->TranslateForm(sample.form, true, false);
    EXPECT_EQ(GetParam().shown(sample), GetParam().expected);
}

// Returns the texts in row order, wrapped in a QVariant to fit ShownCase; LangFormsListTest
// unwraps them again with toStringList.
QVariant Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

QVariant Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// The expected values show how kinds differ. Empty Hint entries clear the hint, while empty
// Caption entries keep the caption: lbName loses its tool tip but bnOk still shows OK. The /r/n
// token becomes a line break in captions and hints but stays as typed in the lines of reNotes.
// cbxSize ends with Klein and Groß, since reading stops at the missing index 2 and Riesig at 3 is
// not reached. The hints stored for meLog and pcPages are left unread.
INSTANTIATE_TEST_SUITE_P(
    LangForms, LangFormsShownTest,
    ::testing::Values(
        ShownCase{"FormCaption", [](auto& s) { return QVariant(s.form->windowTitle()); },
                  QStringLiteral("Muster")},
        ShownCase{"FormHint", [](auto& s) { return QVariant(s.form->toolTip()); },
                  QStringLiteral("Muster-Hinweis")},
        ShownCase{"LabelCaptionWithLineBreak", [](auto& s) { return QVariant(s.lbName->text()); },
                  QStringLiteral("Name:\nbitte")},
        ShownCase{"EmptyHintEntryEmptiesTheHint", [](auto& s) { return QVariant(s.lbName->toolTip()); },
                  QString()},
        ShownCase{"EmptyCaptionEntryKeepsTheCaption", [](auto& s) { return QVariant(s.bnOk->text()); },
                  QStringLiteral("OK")},
        ShownCase{"CheckBoxKeepsBlanksInsideQuotes", [](auto& s) { return QVariant(s.cbLoud->text()); },
                  QStringLiteral(" Laut ")},
        ShownCase{"MissingHintEntryKeepsTheHint", [](auto& s) { return QVariant(s.cbLoud->toolTip()); },
                  QStringLiteral("Louder clicks")},
        ShownCase{"GroupBox", [](auto& s) { return QVariant(s.gbUnits->title()); },
                  QStringLiteral("Einheiten")},
        ShownCase{"RadioButtonInsideGroupBoxHasAFlatPath",
                  [](auto& s) { return QVariant(s.rbMetric->text()); }, QStringLiteral("Metrisch")},
        ShownCase{"ListBoxHoldsExactlyTheStoredItems", [](auto& s) { return Items(s.lbxColours); },
                  QStringList{QStringLiteral("Rot"), QStringLiteral("Grün")}},
        ShownCase{"ListBoxKeepsItsSelectedIndex",
                  [](auto& s) { return QVariant(s.lbxColours->currentRow()); }, 1},
        ShownCase{"ComboBoxStopsAtTheFirstGap", [](auto& s) { return Items(s.cbxSize); },
                  QStringList{QStringLiteral("Klein"), QStringLiteral("Groß")}},
        ShownCase{"ComboBoxKeepsItsSelectedIndex",
                  [](auto& s) { return QVariant(s.cbxSize->currentIndex()); }, 1},
        ShownCase{"EditTextIsItsCaption", [](auto& s) { return QVariant(s.edName->text()); },
                  QStringLiteral("Berta")},
        ShownCase{"EditHintWithLineBreak", [](auto& s) { return QVariant(s.edName->toolTip()); },
                  QStringLiteral("Nur\nVorname")},
        ShownCase{"MaskedEditText", [](auto& s) { return QVariant(s.edCode->text()); },
                  QStringLiteral("xyz")},
        ShownCase{"RichEditLinesKeepTheTokenAsText",
                  [](auto& s) { return QVariant(s.reNotes->toPlainText()); },
                  QStringLiteral("Erste Zeile\nZweite/r/nZeile")},
        ShownCase{"PlainMemoHintIsNotRead", [](auto& s) { return QVariant(s.meLog->toolTip()); },
                  QStringLiteral("Log hint")},
        ShownCase{"MainMenuItemWithDoubledQuotes", [](auto& s) { return QVariant(s.mnFile->title()); },
                  QStringLiteral("&Datei \"neu\"")},
        ShownCase{"ActionCaption", [](auto& s) { return QVariant(s.acOpen->text()); },
                  QStringLiteral("Ö&ffnen...")},
        ShownCase{"ActionHintIsItsStatusTip", [](auto& s) { return QVariant(s.acOpen->statusTip()); },
                  QStringLiteral("Eine Datei öffnen")},
        ShownCase{"PageControlHintIsNotRead", [](auto& s) { return QVariant(s.pcPages->toolTip()); },
                  QStringLiteral("Pages")},
        ShownCase{"TabSheetCaptionIsItsTabText", [](auto& s) { return QVariant(s.pcPages->tabText(0)); },
                  QStringLiteral("Allgemein")},
        ShownCase{"TabSheetHintIsItsTabToolTip", [](auto& s) { return QVariant(s.pcPages->tabToolTip(1)); },
                  QStringLiteral("Mehr")},
        ShownCase{"TabBarHint", [](auto& s) { return QVariant(s.tbModes->toolTip()); },
                  QStringLiteral("Modi")},
        ShownCase{"GridHint", [](auto& s) { return QVariant(s.sgValues->toolTip()); },
                  QStringLiteral("Werte")},
        ShownCase{"PanelHint", [](auto& s) { return QVariant(s.pnStatus->toolTip()); },
                  QStringLiteral("Zustand")},
        ShownCase{"ToolButton", [](auto& s) { return QVariant(s.tbTool->text()); },
                  QStringLiteral("Werkzeug")},
        ShownCase{"UnnamedLabelIsLeftAlone", [](auto& s) { return QVariant(s.unnamed->text()); },
                  QStringLiteral("unnamed")}),
    [](const auto& info) { return std::string(info.param.name); });

// The last argument of TranslateForm picks the file: true reads bnOk from the common file, false
// from the application file. The two files hold different texts here so that the source can be
// told from the result.
TEST_F(LangFormsTest, CommonFileIsUsedWhenTheFormAsksForIt)
{
    Choose({QStringLiteral("[FrmSample]"), QStringLiteral("bnOk.Caption=\"Gut\"")});
    // Replaces the copy that Choose wrote, which would give Gut from both files and prove nothing.
    langtest::WriteBytes(
        m_dir.filePath(QStringLiteral("Common.lan")),
        langtest::Utf16LeFile({QStringLiteral("[FrmSample]"), QStringLiteral("bnOk.Caption=\"Gemeinsam\"")}));
    // Makes the manager take up the rewritten contents. The bare file name is enough, as it is
    // resolved against the language folder.
    m_manager->LoadCommonFile(QStringLiteral("Common.lan"));
    SampleForm sample;
    m_manager->TranslateForm(sample.form, true, true);
    EXPECT_EQ(sample.bnOk->text(), QStringLiteral("Gemeinsam"));
    // The form has already been handled by the call above, so the second argument must be true for
    // it to be translated again.
    m_manager->TranslateForm(sample.form, true, false);
    EXPECT_EQ(sample.bnOk->text(), QStringLiteral("Gut"));
}

// A caption without an entry still passes through the quote rules used for stored values: the text
// between the first pair of quotes is kept and the rest dropped, so "Quoted" text becomes Quoted.
// Captions built in code that start with a quote are therefore changed by a translation.
TEST_F(LangFormsTest, QuotedCaptionLosesItsQuotesWithoutAnEntry)
{
    Choose({QStringLiteral("[FrmSample]")});
    SampleForm sample;
    sample.bnOk->setText(QStringLiteral("\"Quoted\" text"));
    m_manager->TranslateForm(sample.form, true, false);
    EXPECT_EQ(sample.bnOk->text(), QStringLiteral("Quoted"));
}

// The file holds an empty section name and matching keys on purpose. An implementation that looked
// the empty name up would find them and change both texts; the form has to be left as it is, its
// named children included.
TEST_F(LangFormsTest, FormWithoutANameIsNotRead)
{
    Choose({QStringLiteral("[]"), QStringLiteral(".Caption=\"x\""), QStringLiteral("bnOk.Caption=\"x\"")});
    SampleForm sample;
    sample.form->setObjectName(QString());
    m_manager->TranslateForm(sample.form, true, false);
    EXPECT_EQ(sample.form->windowTitle(), QStringLiteral("Sample"));
    EXPECT_EQ(sample.bnOk->text(), QStringLiteral("OK"));
}

// Writing back an unchanged text is not harmless for every widget. QLabel::setText removes a
// pixmap, and setting plain text on a QTextEdit drops its formatting. Both widgets here have no
// entries and would lose what they show if the manager wrote their texts back regardless.
TEST_F(LangFormsTest, WidgetsWithoutEntriesKeepWhatTheyShow)
{
    Choose({QStringLiteral("[FrmSample]"), QStringLiteral("bnOk.Caption=\"Gut\"")});
    SampleForm sample;
    auto* image = new QLabel(sample.form);
    image->setObjectName(QStringLiteral("Image1"));
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    image->setPixmap(picture);
    sample.reNotes->setHtml(QStringLiteral("<p><b>Bold</b> line</p>"));
    m_manager->TranslateForm(sample.form, true, false);
    EXPECT_EQ(sample.bnOk->text(), QStringLiteral("Gut"));
    EXPECT_FALSE(image->pixmap().isNull());
    // Checks the formatting and not the words, since the plain text would survive a careless
    // rewrite and hide the loss. This is how toHtml writes bold text.
    EXPECT_TRUE(sample.reNotes->toHtml().contains(QLatin1String("font-weight:700")));
}

// Replacing the items of a list loses its current row, so the manager has to set it again. Doing
// that with a plain setCurrentRow would also select the row, which the user had not done.
TEST_F(LangFormsTest, TranslatedListKeepsItsCurrentRowWithoutSelectingIt)
{
    Choose({QStringLiteral("[FrmSample]"), QStringLiteral("lbxColours.List[0]=\"Rot\"")});
    SampleForm sample;
    // NoUpdate makes row 0 current without selecting it, and clearSelection then removes any
    // selection the form was built with. It leaves the current row alone.
    sample.lbxColours->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    sample.lbxColours->clearSelection();
    m_manager->TranslateForm(sample.form, true, false);
    EXPECT_EQ(sample.lbxColours->currentRow(), 0);
    EXPECT_TRUE(sample.lbxColours->selectedItems().isEmpty());
}

// A set of stored items and the list expected from them, starting from the five items a to e.
struct ListRuleCase
{
    const char* name;
    const char* langClass; // null: the list box's own row
    // The position is the index in the key. A null string writes no line and so makes a gap, while
    // an empty but non-null string writes a key with nothing after the equals sign; the two are
    // different inputs.
    QStringList entries;
    QStringList expected;
};

void PrintTo(const ListRuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class LangFormsListTest : public LangFormsTest, public ::testing::WithParamInterface<ListRuleCase>
{
};

// Builds the section from the entries, fills the list box with known items and compares what is
// left after the translation, both the texts and the current row.
TEST_P(LangFormsListTest, ListBoxItemsFollowTheirListRule)
{
    QStringList lines = {QStringLiteral("[FrmSample]")};
    // The position i is counted even where no line is written, so the entries after a gap keep
    // their own numbers: with a null third entry the keys are List[0], List[1] and List[3].
    for (qsizetype i = 0; i < GetParam().entries.size(); ++i)
        if (!GetParam().entries[i].isNull())
            lines.append(QStringLiteral("lbxColours.List[%1]=%2").arg(i).arg(GetParam().entries[i]));
    Choose(lines);
    SampleForm sample;
    sample.lbxColours->clear();
    sample.lbxColours->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                 QStringLiteral("d"), QStringLiteral("e")});
    // Row 3 is chosen because it lies beyond the short results and inside the long ones, so one
    // starting point covers both a lost and a kept row.
    sample.lbxColours->setCurrentRow(3);
    // The property overrides the class the manager would derive from the widget, which switches
    // the same QListWidget to another list rule. It has to be set before the form is translated.
    if (GetParam().langClass)
        sample.lbxColours->setProperty(lang::LangClassProperty, QString::fromLatin1(GetParam().langClass));
    m_manager->TranslateForm(sample.form, true, false);
    EXPECT_EQ(Items(sample.lbxColours).toStringList(), GetParam().expected);
    // The row survives when the new list still has it. Two items A and B leave no row 3 and so no
    // current row, which Qt reports as -1; five or six items keep row 3.
    EXPECT_EQ(sample.lbxColours->currentRow(), GetParam().expected.size() > 3 ? 3 : -1);
}

// By default the stored items replace the list, reading from index 0 up to the first gap, and a
// missing or empty first item leaves the list untouched. Under TTntListBox the stored items
// overwrite by index and the others stay, so A and B over a to e give A, B, c, d, e, and a sixth
// stored item is appended. A value of two quotes alone reads as two quote characters and not as an
// empty item.
INSTANTIATE_TEST_SUITE_P(
    LangForms, LangFormsListTest,
    ::testing::Values(
        ListRuleCase{"ListBoxIsReplaced", nullptr, {"\"A\"", "\"B\""}, {"A", "B"}},
        ListRuleCase{"ListBoxStopsAtAGap", nullptr, {"\"A\"", "\"B\"", QString(), "\"D\""}, {"A", "B"}},
        ListRuleCase{
            "ListBoxWithoutFirstItemIsKept", nullptr, {QString(), "\"B\""}, {"a", "b", "c", "d", "e"}},
        ListRuleCase{"ListBoxEmptyFirstItemKeepsTheList", nullptr, {"", "\"B\""}, {"a", "b", "c", "d", "e"}},
        ListRuleCase{"EmptyItemStoredAsTwoQuotesReadsAsTwoQuotes", nullptr, {"\"A\"", "\"\""}, {"A", "\"\""}},
        ListRuleCase{"WideListBoxKeepsItemsBeyondTheStoredOnes",
                     "TTntListBox",
                     {"\"A\"", "\"B\""},
                     {"A", "B", "c", "d", "e"}},
        ListRuleCase{"WideListBoxAppendsBeyondItsItems",
                     "TTntListBox",
                     {"\"A\"", "\"B\"", "\"C\"", "\"D\"", "\"E\"", "\"F\""},
                     {"A", "B", "C", "D", "E", "F"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers controls that are known to the manager by their LangClassProperty alone. Several are
// plain QObjects whose texts live in dynamic properties, so the manager must reach them through
// the object tree and by property name, not by casting to a widget class.
TEST_F(LangFormsTest, StatedRowsApplyToControlsThatKeepTheirTextsInProperties)
{
    Choose({QStringLiteral("[FrmSample]"), QStringLiteral("sbMode.List[0]=\"Aus\""),
            QStringLiteral("sbMode.List[1]=\"An\""), QStringLiteral("sbMode.Hint=\"not read\""),
            QStringLiteral("neLength.Unit=\"Meter\""), QStringLiteral("neLength.Label=\"Länge\""),
            QStringLiteral("neWide.Unit=\"Fuß\""), QStringLiteral("neWide.Label=\"Breite\""),
            QStringLiteral("meWide.Hint=\"Notizen\""), QStringLiteral("meWide.List[0]=\"Eins\""),
            QStringLiteral("aeCode.Text=\"Kennung\"")});
    SampleForm sample;
    // Parented to the form for two reasons: the walk finds it there, and the form deletes it.
    auto state = new QObject(sample.form);
    state->setObjectName(QStringLiteral("sbMode"));
    state->setProperty(lang::LangClassProperty, QStringLiteral("TTntStateButton"));
    state->setProperty("CaptionItems",
                       QStringList{QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Auto")});
    // State is the index of the item shown in Caption. Once item 1 has turned from On into An, the
    // caption must follow, although the file has no Caption entry for this control.
    state->setProperty("State", 1);
    state->setProperty("Caption", QStringLiteral("On"));
    state->setProperty("Hint", QStringLiteral("Mode"));
    auto numEdit = new QObject(sample.form);
    numEdit->setObjectName(QStringLiteral("neLength"));
    numEdit->setProperty(lang::LangClassProperty, QStringLiteral("TNumEdit"));
    numEdit->setProperty("UnitStr", QStringLiteral("m"));
    numEdit->setProperty("LabelStr", QStringLiteral("Length"));
    numEdit->setProperty("Value", 3.5);
    auto wideNumEdit = new QObject(sample.form);
    wideNumEdit->setObjectName(QStringLiteral("neWide"));
    wideNumEdit->setProperty(lang::LangClassProperty, QStringLiteral("TTntNumEdit"));
    wideNumEdit->setProperty("UnitStr", QStringLiteral("ft"));
    // With WithUnit false the stored unit Fuß must not be written and ft stays, while the label is
    // still translated. LabelStr is not set beforehand, so the translation also has to work when
    // that property does not exist yet.
    wideNumEdit->setProperty("WithUnit", false);
    auto* memo = new QPlainTextEdit(QStringLiteral("one\ntwo"), sample.form);
    memo->setObjectName(QStringLiteral("meWide"));
    // As a TTntMemo the same Qt class follows other rules than meLog in the sample form: its hint
    // is read, and its stored lines overwrite by index, so Eins replaces one and the second line,
    // two, remains.
    memo->setProperty(lang::LangClassProperty, QStringLiteral("TTntMemo"));
    auto* ascEdit = new QLineEdit(QStringLiteral("code"), sample.form);
    ascEdit->setObjectName(QStringLiteral("aeCode"));
    ascEdit->setProperty(lang::LangClassProperty, QStringLiteral("TTntAscEdit"));

    m_manager->TranslateForm(sample.form, true, false);

    // Two entries for three items: the first two are replaced and Auto stays, since a shorter
    // stored list does not cut this one.
    EXPECT_EQ(state->property("CaptionItems").toStringList(),
              (QStringList{QStringLiteral("Aus"), QStringLiteral("An"), QStringLiteral("Auto")}));
    EXPECT_EQ(state->property("Caption").toString(), QStringLiteral("An"));
    EXPECT_EQ(state->property("State").toInt(), 1);
    // The file holds a Hint for this control, but its row does not list hints as translatable.
    EXPECT_EQ(state->property("Hint").toString(), QStringLiteral("Mode"));
    EXPECT_EQ(numEdit->property("UnitStr").toString(), QStringLiteral("Meter"));
    EXPECT_EQ(numEdit->property("LabelStr").toString(), QStringLiteral("Länge"));
    EXPECT_EQ(numEdit->property("Value").toDouble(), 3.5);
    EXPECT_EQ(wideNumEdit->property("UnitStr").toString(), QStringLiteral("ft")); // shows no unit
    EXPECT_EQ(wideNumEdit->property("LabelStr").toString(), QStringLiteral("Breite"));
    EXPECT_EQ(memo->toolTip(), QStringLiteral("Notizen"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Eins\ntwo"));
    EXPECT_EQ(ascEdit->text(), QStringLiteral("Kennung"));
}

// The owner chain of the About box: a named main window owns it.
struct PathCase
{
    const char* name;
    bool ownedByMainWindow;
    // Chooses both the section name and the manager's option. When true the section is the short
    // class name and the language is chosen with lmClassNames; when false it is the object name
    // with lmNumUnits. The two must agree, or the lookup goes to a section the file does not have.
    bool classNames;
    QString section;
    QString buttonPath;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class ComponentPathTest : public LangFormsTest, public ::testing::WithParamInterface<PathCase>
{
};

// Checks the path functions on their own first, then puts exactly that section and path into a
// language file and translates, so that writing and reading are shown to use the same names.
TEST_P(ComponentPathTest, NamesTheComponentInItsSection)
{
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("OrreryMain"));
    auto* about = new fake::TFrmAbout(GetParam().ownedByMainWindow ? &mainWindow : nullptr);
    // The dialog has one owner in either case: the main window through Qt's parent link, or this
    // pointer when there is no parent.
    std::unique_ptr<fake::TFrmAbout> ownedHere(GetParam().ownedByMainWindow ? nullptr : about);
    about->setObjectName(QStringLiteral("FrmAbout"));
    // The container has no name and must leave no trace in the path of the button inside it.
    auto* container = new QWidget(about);
    auto* button = new QPushButton(QStringLiteral("OK"), container);
    button->setObjectName(QStringLiteral("bnClose"));
    auto* unnamedButton = new QPushButton(QStringLiteral("?"), container);

    // ShortClassName drops the namespace: fake::TFrmAbout gives TFrmAbout. The class carries
    // Q_OBJECT so that Qt reports this name and not that of QDialog.
    const QString section = GetParam().classNames ? lang::ShortClassName(about) : about->objectName();
    EXPECT_EQ(section, GetParam().section);
    EXPECT_EQ(lang::ComponentPath(button, section), GetParam().buttonPath);
    EXPECT_EQ(lang::ComponentPath(about, section), QStringLiteral("FrmAbout"));
    // An empty path marks a component that cannot have entries, because it has no name to look up.
    EXPECT_EQ(lang::ComponentPath(unnamedButton, section), QString());

    Choose({QLatin1Char('[') + GetParam().section + QLatin1Char(']'),
            GetParam().buttonPath + QStringLiteral(".Caption=\"Schließen\"")},
           GetParam().classNames ? lang::TLangManager::lmClassNames : lang::TLangManager::lmNumUnits);
    // Reads from the common file, which works because Choose writes the same lines into both
    // files.
    m_manager->TranslateForm(about, true, true);
    EXPECT_EQ(button->text(), QStringLiteral("Schließen"));
}

// The form's name goes in front of the button's only when the form has a named owner and sections
// use object names: FrmAbout.bnClose against plain bnClose. The main window's own name does not
// appear in any of the paths.
INSTANTIATE_TEST_SUITE_P(LangForms, ComponentPathTest,
                         ::testing::Values(PathCase{"OwnedByNamedWindow", true, false,
                                                    QStringLiteral("FrmAbout"),
                                                    QStringLiteral("FrmAbout.bnClose")},
                                           PathCase{"OwnedByNothing", false, false,
                                                    QStringLiteral("FrmAbout"), QStringLiteral("bnClose")},
                                           PathCase{"ClassNamesStopAtTheForm", true, true,
                                                    QStringLiteral("TFrmAbout"), QStringLiteral("bnClose")},
                                           PathCase{"ClassNamesOwnedByNothing", false, true,
                                                    QStringLiteral("TFrmAbout"), QStringLiteral("bnClose")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins down which objects a walk visits. It needs no language file, so Choose is not called.
TEST_F(LangFormsTest, WalkSkipsNestedFormsAndQtInternalsAndVisitsTabPages)
{
    SampleForm sample;
    auto* nested = new QDialog(sample.form);
    nested->setObjectName(QStringLiteral("FrmNested"));
    auto* nestedLabel = new QLabel(nested);
    nestedLabel->setObjectName(QStringLiteral("lbNested"));
    QStringList visited;
    m_manager->WalkComponents(sample.form, [&](QObject* obj) {
        // Unnamed objects are visited too but left out of the list, as the checks below go by
        // name.
        if (!obj->objectName().isEmpty()) visited.append(obj->objectName());
    });
    EXPECT_EQ(visited.first(), QStringLiteral("FrmSample"));
    for (const char* name : {"lbName", "bnOk", "rbMetric", "acOpen", "mnFile", "mbMain", "sgValues"})
        EXPECT_TRUE(visited.contains(QLatin1String(name))) << name;
    // A page is reached twice, so whatever a visitor does to it must be harmless when repeated.
    EXPECT_EQ(visited.count(QStringLiteral("tsGeneral")), 2); // in the tree and as a page
    // A dialog inside the form counts as a form of its own, so both it and its children are left
    // to a separate walk.
    EXPECT_FALSE(visited.contains(QStringLiteral("FrmNested")));
    EXPECT_FALSE(visited.contains(QStringLiteral("lbNested")));
    // Qt gives such names to the helper widgets it creates inside tab widgets and scroll areas.
    // They are no part of the form and must not reach the visitor.
    for (const QString& name : visited)
        EXPECT_FALSE(name.startsWith(QLatin1String("qt_"))) << name.toStdString();
}

// The walk handles events between objects, so a slot may delete a component that is still waiting
// for its visit. The walk must notice this and pass over it without touching freed memory.
TEST_F(LangFormsTest, ObjectsDeletedDuringAWalkAreSkipped)
{
    SampleForm sample;
    QPointer<QObject> later = sample.tbTool;
    QStringList visited;
    m_manager->WalkComponents(sample.form, [&](QObject* obj) {
        visited.append(obj->objectName());
        // The call is queued, so the deletion happens inside the walk's event handling and not
        // within the visitor itself.
        if (obj == sample.gbUnits) // deleted by the event pump before the group box's children
            QMetaObject::invokeMethod(
                sample.form, [&] { delete sample.tbTool; }, Qt::QueuedConnection);
    });
    // The test handles no events itself, so a cleared pointer proves that the walk did and that
    // the deletion came before it ended.
    EXPECT_TRUE(later.isNull());
    EXPECT_TRUE(visited.contains(QStringLiteral("rbMetric")));
    EXPECT_FALSE(visited.contains(QStringLiteral("tbTool")));
}

// The harder variant: the form being walked is itself destroyed by an event. The walk must stop
// there and return normally, with no further visit.
TEST_F(LangFormsTest, FormDeletedDuringAWalkEndsIt)
{
    auto* sample = new SampleForm;
    QPointer<QDialog> form = sample->form;
    int visits = 0;
    m_manager->WalkComponents(sample->form, [&](QObject* obj) {
        ++visits;
        // Reads through sample, which is null once the form is gone. A visit after the deletion
        // would therefore be an invalid access and not just a wrong count.
        if (obj == sample->gbUnits)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    delete sample;
                    sample = nullptr;
                },
                Qt::QueuedConnection);
    });
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(sample, nullptr);
    // The form and the group box at least were visited, which shows that the walk was under way
    // when the form went.
    EXPECT_GT(visits, 1);
}

} // namespace

#include "lang_forms_test.moc"
