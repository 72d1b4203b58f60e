// The About box as a person meets it: its layout and texts, what a click on its text opens, the
// message when nothing can open a link, the trace line, and the modal showing.
#include "about/frm_about.h"
#include "about/rich_links.h"
#include "lang/lang_component.h"
#include "lang/lang_manager.h"
#include "tests/about/link_format.h"
#include "tests/support/qt_temp_folder.h"
#include "tests/support/scripted_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// WebAddress and MailAddress serve both as search keys in the box's text and as expected link
// stretches, so they must be spelled exactly as in DefaultText. A search that misses gives offset
// -1, and the click would land somewhere else.
const QString WebAddress = QStringLiteral("https://orrery.example.org");
const QString MailAddress = QStringLiteral("orrery@example.org");
// Compared as a whole, so the empty lines and the final line break count too.
// ORRERY_PROJECT_VERSION has to be a string literal, because it is joined to its neighbours at
// compile time.
const QString DefaultText = QStringLiteral("Orrery Version " ORRERY_PROJECT_VERSION "\n"
                                           "\n"
                                           "Copyright \u00a9 2026 The Orrery developers\n"
                                           "https://orrery.example.org\n"
                                           "All rights reserved.\n"
                                           "\n"
                                           "e-mail: orrery@example.org\n");
const QString DefaultCaption = QStringLiteral("https://orrery.example.org Orrery");

// Stands in for the desktop's URL handlers: offscreen, nothing could open a URL.
class UrlCatcher : public QObject
{
    Q_OBJECT
  public:
    QStringList urls; // as encoded, the form a browser or mail program receives
  public slots:
    // Called by name through the meta-object system, so it must stay a slot that takes one QUrl; a
    // rename would still compile and then catch nothing. toEncoded keeps a blank as "%20", which
    // is how the expected mail subjects are written.
    void open(const QUrl& url) { urls.append(QString::fromLatin1(url.toEncoded())); }
};

// SetUp and TearDown both walk this list, so a scheme added here is caught and released again
// without further changes.
const char* const CaughtSchemes[] = {"http", "https", "mailto"};

// A hidden box with its owner, made afresh for each test. Tests fill it with buildAsShown or
// showNonModal, act on it through clickAtOffset, and read the outcome from catcher.urls and
// messages.
class AboutBox : public ::testing::Test
{
  protected:
    // The calculator window's name, through which the box's language entries run.
    AboutBox() { owner.setObjectName(QStringLiteral("OrreryMain")); }

    void SetUp() override
    {
        // URL handlers belong to the whole process, not to the box. That is why TearDown takes
        // them away again before the catcher is destroyed.
        for (const char* scheme : CaughtSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        // Collects what the box reports, so that a test can compare the exact messages or check
        // that there were none.
        box->ErrorHook = [this](const QString& message) { messages.append(message); };
    }
    void TearDown() override
    {
        for (const char* scheme : CaughtSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // The calculator window's About request runs these steps before ShowModal.
    void buildAsShown()
    {
        box->SetTextDefaults();
        box->SetIcon();
        box->BuildAboutText();
    }

    void showNonModal()
    {
        buildAsShown();
        box->show();
        // The waiting matters because clicks and caret rectangles need a window that is really
        // laid out. A failed ASSERT leaves just this helper, and the calling test carries on with
        // the failure recorded.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    }

    QString text() const { return about::EditText(box->RichEdit1); }

    // Clicks just right of the caret place in front of the character at offset.
    void clickAtOffset(int offset)
    {
        // This cursor is separate from the control's own, so measuring the place neither moves the
        // visible caret nor triggers a selection change before the click.
        QTextCursor cursor(box->RichEdit1->document());
        cursor.setPosition(offset);
        const QRect caret = box->RichEdit1->cursorRect(cursor);
        // cursorRect answers in viewport coordinates, hence the click goes to the viewport and not
        // to the edit control. One pixel to the right is still in the character's left part, so
        // the caret lands at offset itself and not behind the character.
        QTest::mouseClick(box->RichEdit1->viewport(), Qt::LeftButton, {},
                          QPoint(caret.x() + 1, caret.center().y()));
    }

    UrlCatcher catcher;
    QStringList messages;
    QWidget owner;
    // Owned by the owner widget, which deletes it, so no test may delete it. It has to be declared
    // after owner. Members are destroyed in reverse order, so messages and catcher outlive the box
    // that reports to them.
    about::TFrmAbout* box = new about::TFrmAbout(&owner);
};

TEST_F(AboutBox, IsCreatedHiddenWithItsControlsInPlace)
{
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), &owner);
    EXPECT_EQ(box->objectName(), QStringLiteral("FrmAbout"));
    EXPECT_EQ(box->size(), QSize(345, 311));
    struct Placed
    {
        const QWidget* control;
        QRect geometry;
    };
    // Each rectangle is relative to the control's own parent. The button at (250, 11) in Panel1,
    // which starts at y = 262, therefore sits at (250, 273) in the box. Panel1 ends at 262 + 49 =
    // 311, the box's lower edge.
    const Placed placed[] = {
        {box->Image1, QRect(6, 7, 32, 32)},     {box->RichEdit1, QRect(42, 0, 281, 257)},
        {box->Bevel1, QRect(5, 251, 337, 9)},   {box->Panel1, QRect(0, 262, 345, 49)},
        {box->bnClose, QRect(250, 11, 75, 25)}, // inside Panel1
    };
    for (const Placed& p : placed)
        EXPECT_EQ(p.control->geometry(), p.geometry) << p.control->objectName().toStdString();
    EXPECT_EQ(box->bnClose->parentWidget(), box->Panel1);
    EXPECT_EQ(box->bnClose->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box->RichEdit1->isReadOnly());
}

TEST_F(AboutBox, ShowsTheBuiltInTextsWithoutALanguageManager)
{
    buildAsShown();
    EXPECT_EQ(box->windowTitle(), DefaultCaption);
    EXPECT_EQ(box->VersionLine(), QStringLiteral("Orrery Version " ORRERY_PROJECT_VERSION));
    EXPECT_EQ(text(), DefaultText);
    // Equal text is not enough: the mask compares which characters carry the link format, here
    // exactly the two addresses and nothing around them.
    EXPECT_EQ(about_test::LinkMask(box->RichEdit1),
              about_test::MaskOf(DefaultText, {WebAddress, MailAddress}));
}

TEST_F(AboutBox, BuildingAgainGivesTheSameText)
{
    buildAsShown();
    // A second build must replace the first. Appending would double the text, and formats left
    // over from the first build would show up in the mask.
    box->BuildAboutText();
    EXPECT_EQ(text(), DefaultText);
    EXPECT_EQ(about_test::LinkMask(box->RichEdit1),
              about_test::MaskOf(DefaultText, {WebAddress, MailAddress}));
}

TEST_F(AboutBox, TakesTheApplicationIconAndKeepsItWhenThereIsNone)
{
    const QIcon before = QApplication::windowIcon();
    QPixmap red(64, 64);
    red.fill(QColor(200, 0, 0));
    QApplication::setWindowIcon(QIcon(red));
    box->SetIcon();
    // With an empty application icon the second SetIcon has nothing to take, and the red picture
    // must survive it. The old icon is put back before the first check, so that a failing ASSERT
    // cannot leave the changed icon to later tests.
    QApplication::setWindowIcon(QIcon());
    box->SetIcon();
    QApplication::setWindowIcon(before);

    const QImage shown = box->Image1->Picture().toImage();
    ASSERT_FALSE(shown.isNull());
    // The picture may hold more pixels than its shown size: 64 pixels at a device pixel ratio of 2
    // are 32 on the screen. The colour is read at the centre, away from edges that scaling may
    // blend.
    EXPECT_EQ(shown.size() / shown.devicePixelRatio(), QSize(32, 32));
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(200, 0, 0));
}

struct ClickCase
{
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* word;  // the click lands inside the first occurrence of this text...
    int into;          // ...this many characters in
    const char* opens; // nullptr: nothing opens
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the row type's namespace.
// Without it a failure would print the row's raw bytes, pointers included.
void PrintTo(const ClickCase& row, std::ostream* out)
{
    *out << row.name;
}

class AboutBoxClick : public AboutBox, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(AboutBoxClick, OpensWhatTheClickedWordLinksTo)
{
    showNonModal();
    const qsizetype at = text().indexOf(QString::fromUtf8(GetParam().word));
    ASSERT_GE(at, 0);
    clickAtOffset(int(at) + GetParam().into);

    if (GetParam().opens)
        EXPECT_EQ(catcher.urls, QStringList{QString::fromUtf8(GetParam().opens)});
    else
        EXPECT_EQ(catcher.urls, QStringList{});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(box->isVisible());
}

// The two link rows click inside an address. The mail link also carries the version line as its
// subject, percent-encoded. The other rows click plain words, among them the label right before
// the mail address, which must not count as part of the link.
INSTANTIATE_TEST_SUITE_P(
    FrmAbout, AboutBoxClick,
    ::testing::Values(ClickCase{"WebAddress", "https://orrery", 9, "https://orrery.example.org"},
                      ClickCase{
                          "MailAddress", "orrery@", 2,
                          "mailto:orrery@example.org?subject=Orrery%20Version%20" ORRERY_PROJECT_VERSION},
                      ClickCase{"PlainWord", "Copyright", 3, nullptr},
                      ClickCase{"ContactLabel", "e-mail:", 2, nullptr},
                      ClickCase{"VersionLine", "Version", 2, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutBox, ClickRightOfTheWebAddressTakesTheNextLineAndOpensNothing)
{
    showNonModal();
    const int lineEnd = int(text().indexOf(WebAddress) + WebAddress.size());
    QTextCursor cursor(box->RichEdit1->document());
    cursor.setPosition(lineEnd);
    const QRect caret = box->RichEdit1->cursorRect(cursor);
    // Four pixels from the viewport's right edge is far behind the text, at the height of the
    // address's line. The caret then goes to the line's end, directly behind the last character of
    // the address, and even there the address must not be taken as the link.
    QTest::mouseClick(box->RichEdit1->viewport(), Qt::LeftButton, {},
                      QPoint(box->RichEdit1->viewport()->width() - 4, caret.center().y()));
    EXPECT_EQ(box->RichEdit1->textCursor().position(), lineEnd);
    EXPECT_TRUE(box->LinkUrl.isEmpty());
    EXPECT_EQ(catcher.urls, QStringList{});
}

TEST_F(AboutBox, WordsThatOnlyHoldAWebPrefixAreStyledButOpenNothing)
{
    showNonModal();
    const QString odd = QStringLiteral("javascript:http://a.example file:///http:/x www.example.org");
    box->RichEdit1->setPlainText(odd);
    // setPlainText brings in bare text without link formats, so the styling has to be run by hand
    // here.
    about::StyleLinks(box->RichEdit1);
    EXPECT_EQ(about_test::LinkMask(box->RichEdit1),
              about_test::MaskOf(odd, {QStringLiteral("http://a.example"), QStringLiteral("http:/x"),
                                       QStringLiteral("www.example.org")}));

    // Both clicks hit the unstyled front part of a word whose later part is styled. The styled
    // stretch alone must not make such a word open anything.
    clickAtOffset(int(odd.indexOf(QStringLiteral("script"))));
    clickAtOffset(int(odd.indexOf(QStringLiteral("file"))) + 2);
    EXPECT_EQ(catcher.urls, QStringList{});
    clickAtOffset(int(odd.indexOf(QStringLiteral("example.org"))));
    EXPECT_EQ(catcher.urls, QStringList{QStringLiteral("http://www.example.org")});
}

TEST_F(AboutBox, AnyMouseButtonActsOnTheLinkAtTheCaret)
{
    showNonModal();
    clickAtOffset(int(text().indexOf(MailAddress)) + 3);
    // The right click lands in the viewport's corner, on the version line, but does not move the
    // caret, which the left click left in the mail address. So the same link opens a second time.
    QTest::mouseClick(box->RichEdit1->viewport(), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(catcher.urls.size(), 2);
    // value(1) gives an empty string when there is no second entry, so a missing URL fails this
    // check instead of reading past the list's end.
    EXPECT_TRUE(catcher.urls.value(1).startsWith(QStringLiteral("mailto:orrery@example.org?")));
}

struct NoHandlerCase
{
    const char* name;
    const char* scheme;
    const char* word;
    const char* message;
};

void PrintTo(const NoHandlerCase& row, std::ostream* out)
{
    *out << row.name;
}

class AboutBoxNoHandler : public AboutBox, public ::testing::WithParamInterface<NoHandlerCase>
{
};

TEST_P(AboutBoxNoHandler, ReportsThroughTheErrorHookAndStaysOpen)
{
    // Only the offscreen platform is sure to have no handler; elsewhere xdg-open would really start.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "needs the offscreen platform, which opens no URL";
    showNonModal();
    // Removes just the catcher of the row's own scheme, which SetUp had installed; the click then
    // finds nothing that can open the link. TearDown's second removal of the same scheme has no
    // effect.
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(GetParam().scheme));
    clickAtOffset(int(text().indexOf(QString::fromLatin1(GetParam().word))) + 3);
    EXPECT_EQ(messages, QStringList{QString::fromLatin1(GetParam().message)});
    EXPECT_TRUE(box->isVisible());
}

INSTANTIATE_TEST_SUITE_P(FrmAbout, AboutBoxNoHandler,
                         ::testing::Values(NoHandlerCase{"NoBrowser", "https", "https://orrery",
                                                         "No web browser installed, cannot open the link"},
                                           NoHandlerCase{
                                               "NoMailProgram", "mailto", "orrery@",
                                               "No mail program installed, cannot send the message"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Given to the manager as the application title and written as the section name of each
// application language file. Both uses must take this one constant for the two to agree.
const QString AppTitle = QStringLiteral("Sextant Emulator (https://orrery.example.org)");

// A language file as the manager's writer produces it: UTF-16LE after FF FE, CR LF line ends.
void writeLanguageFile(const QString& path, const QStringList& lines)
{
    QStringEncoder toUtf16(QStringConverter::Utf16LE);
    // The encoder writes no byte order mark by default, so the two bytes are put in front by hand.
    // The explicit length keeps them apart from any rule about terminating zeros.
    QByteArray bytes("\xff\xfe", 2);
    bytes += toUtf16(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed, and its buffer written out, when file goes out of scope at the end of
    // this function, before a test points the manager at the folder.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class AboutBoxLanguages : public AboutBox
{
  protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base's URL handlers and error hook
        // have to be installed from here.
        AboutBox::SetUp();
        manager.SetApplicationTitle(AppTitle);
        manager.SetDialogs(std::make_unique<ScriptedDialogs>(langScript));
        box->LangComponent1->setLanManager(&manager);
        QApplication::processEvents(); // the component's posted translation request
    }

    // One application file naming its own common file, which holds the About texts given.
    void addLanguage(const QString& name, const QStringList& aboutEntries)
    {
        // For "Deutsch" this gives Deutsch.lan, which names Deutsch.ori as its common file. Both
        // go into the same folder and carry the same language name.
        const QString common = name + QStringLiteral(".ori");
        writeLanguageFile(folder.filePath(name + QStringLiteral(".lan")),
                          {QLatin1Char('[') + AppTitle + QLatin1Char(']'),
                           QStringLiteral("Language=\"%1\"").arg(name), QStringLiteral("Version=1.0"),
                           QStringLiteral("CommonLanguageFile=\"%1\"").arg(common)});
        writeLanguageFile(folder.filePath(common),
                          QStringList{QStringLiteral("[Common]"), QStringLiteral("Language=\"%1\"").arg(name),
                                      QString(), QStringLiteral("[FrmAbout]")} +
                              aboutEntries);
    }

    QtTempFolder folder;
    // Any message the language manager would show lands here instead of in a blocking dialog.
    std::shared_ptr<DialogScript> langScript = std::make_shared<DialogScript>();
    // Refers into the object langScript points to, so it must be declared after it.
    QStringList& langErrors = langScript->errors;
    lang::TLangManager manager;
};

TEST_F(AboutBoxLanguages, ShowsTheBuiltInTextsWhenNoFolderIsConfigured)
{
    buildAsShown();
    EXPECT_EQ(box->windowTitle(), DefaultCaption);
    EXPECT_EQ(box->VersionLine(), QStringLiteral("Orrery Version " ORRERY_PROJECT_VERSION));
    EXPECT_EQ(text(), DefaultText);
    EXPECT_TRUE(langErrors.isEmpty());
}

TEST_F(AboutBoxLanguages, FollowsTheChosenLanguageAtTheNextShowing)
{
    // In a language file a line break is spelled "/r/n" with forward slashes, and "%s" marks the
    // version's place. The notice starts with two breaks, which end the version line and leave one
    // empty line, as the expected text below shows.
    addLanguage(QStringLiteral("Deutsch"),
                {QStringLiteral("SVersion=\"Orrery Fassung %s\""),
                 QStringLiteral("SCaptionAbout=\"\u00dcber Orrery\""),
                 QStringLiteral("FrmAbout.bnClose.Caption=\"Schlie\u00dfen\""),
                 QStringLiteral("SAboutNotice=\"/r/n/r/n\u00a9 Die Entwickler/r/nwww.example.org/r/n"
                                "Post: orrery@example.org/r/n\"")});
    addLanguage(QStringLiteral("Kurz"), {QStringLiteral("SCaptionAbout=\"Nur der Titel\"")});
    manager.SetLanguageFolder(folder.path());
    // Two languages from four files: a common file does not count as a language of its own.
    ASSERT_EQ(manager.LanguageNames().size(), 2);

    QPixmap art(32, 32);
    art.fill(QColor(30, 60, 120));
    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon(art));
    box->SetIcon();
    QApplication::setWindowIcon(before);

    manager.SetLanguage(QStringLiteral("Deutsch"));
    // Translating the form walks all its controls; the icon is no text and stays.
    EXPECT_FALSE(box->Image1->Picture().isNull());
    buildAsShown();
    const QString german =
        QStringLiteral("Orrery Fassung " ORRERY_PROJECT_VERSION "\n\n\u00a9 Die Entwickler\nwww.example.org\n"
                       "Post: orrery@example.org\n");
    EXPECT_EQ(box->windowTitle(), QStringLiteral("\u00dcber Orrery"));
    // The box's own controls come from the common file through its language component.
    EXPECT_EQ(box->bnClose->text(), QStringLiteral("Schlie\u00dfen"));
    EXPECT_EQ(box->VersionLine(), QStringLiteral("Orrery Fassung " ORRERY_PROJECT_VERSION));
    EXPECT_EQ(text(), german);
    EXPECT_EQ(about_test::LinkMask(box->RichEdit1),
              about_test::MaskOf(german, {QStringLiteral("www.example.org"), MailAddress}));

    // A language without "SVersion" or a notice of its own shows the built-in ones again.
    manager.SetLanguage(QStringLiteral("Kurz"));
    buildAsShown();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Nur der Titel"));
    EXPECT_EQ(box->VersionLine(), QStringLiteral("Orrery Version " ORRERY_PROJECT_VERSION));
    EXPECT_EQ(text(), DefaultText);
    EXPECT_TRUE(langErrors.isEmpty()) << langErrors.join(QLatin1Char('|')).toStdString();
}

TEST_F(AboutBoxLanguages, TranslatedMailLinkCarriesTheTranslatedVersionLine)
{
    // The "&" is the point here: left as it is, it would end the subject inside the mail URL, so
    // it must arrive as "%26". The entry holds no notice, so the built-in one supplies the mail
    // address to click.
    addLanguage(QStringLiteral("Deutsch"), {QStringLiteral("SVersion=\"Orrery Fassung %s & mehr\"")});
    manager.SetLanguageFolder(folder.path());
    manager.SetLanguage(QStringLiteral("Deutsch"));
    showNonModal();
    clickAtOffset(int(text().indexOf(MailAddress)) + 3);
    EXPECT_EQ(catcher.urls, QStringList{QStringLiteral(
                                "mailto:orrery@example.org?subject=Orrery%20Fassung%20" ORRERY_PROJECT_VERSION
                                "%20%26%20mehr")});
}

// Collects the lines of the trace category while it is switched on.
class TraceCapture
{
  public:
    TraceCapture()
    {
        s_lines.clear();
        // The category starts at warning level, so without this rule its debug lines would never
        // reach the handler.
        QLoggingCategory::setFilterRules(QStringLiteral("orrery.trace.debug=true"));
        m_previous = qInstallMessageHandler(&TraceCapture::handle);
    }
    ~TraceCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // Static because a Qt message handler is a plain function without a user pointer. All captures
    // share the list, so the constructor empties it and two captures must not overlap.
    static QStringList s_lines;

  private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // Compares the category's name by content, after a check for null. Messages of other
        // categories are dropped while the capture lives, not passed on to the previous handler.
        if (context.category && QByteArray(context.category) == "orrery.trace") s_lines.append(message);
    }
    QtMessageHandler m_previous;
};
QStringList TraceCapture::s_lines;

TEST_F(AboutBox, SelectionChangeTracesTheLinkFields)
{
    showNonModal();
    // Created after the box is shown, so that lines traced while the text was being built do not
    // count among the two expected.
    TraceCapture trace;
    QTextCursor cursor(box->RichEdit1->document());
    cursor.setPosition(int(text().indexOf(MailAddress)) + 1);
    box->RichEdit1->setTextCursor(cursor);
    cursor.setPosition(int(text().indexOf(WebAddress)) + 1);
    box->RichEdit1->setTextCursor(cursor);

    ASSERT_EQ(trace.s_lines.size(), 2);
    // The fields are padded with blanks, not zeros: 9:05:07 and 42 ms reads " 9: 5: 7:  42 ", then
    // the tab. After the tab come the web link and the mail link with ", " between them, and the
    // one that does not apply is empty.
    const QRegularExpression stamp(QStringLiteral("^[ \\d]\\d:[ \\d]\\d:[ \\d]\\d:[ \\d]{3}\\d \\t"));
    EXPECT_TRUE(stamp.match(trace.s_lines[0]).hasMatch()) << trace.s_lines[0].toStdString();
    EXPECT_TRUE(trace.s_lines[0].endsWith(QStringLiteral("\t, orrery@example.org")))
        << trace.s_lines[0].toStdString();
    EXPECT_TRUE(trace.s_lines[1].endsWith(QStringLiteral("\thttps://orrery.example.org, ")))
        << trace.s_lines[1].toStdString();
    EXPECT_EQ(box->LinkUrl, WebAddress);
    EXPECT_TRUE(box->LinkMail.isEmpty());
}

TEST_F(AboutBox, ShowModalRebuildsTheTextAndReturnsOkWhenClosed)
{
    buildAsShown();
    // Text that ShowModal has to throw away; if it did not rebuild, shownText would read "stale".
    box->RichEdit1->setPlainText(QStringLiteral("stale"));
    bool wasModal = false;
    QString shownText;
    QPoint centre;
    // ShowModal blocks until the box closes, so the checks have to run inside its event loop. The
    // timer fires there, notes the state in the locals, and closes the box with a click on the
    // button.
    QTimer::singleShot(0, box, [&] {
        wasModal = QApplication::activeModalWidget() == box && box->isVisible();
        shownText = text();
        centre = box->frameGeometry().center();
        QTest::mouseClick(box->bnClose, Qt::LeftButton);
    });
    // done(-1) would make ShowModal return -1 and fail the check below. With box as the context
    // object the timer dies together with the box, so it cannot fire into a later test.
    QTimer::singleShot(5000, box, [&] { box->done(-1); }); // keeps a failed close from hanging the run

    EXPECT_EQ(box->ShowModal(), 1);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(shownText, DefaultText);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The window frame's margins are known only once it is shown, so the centre may be off by them.
    EXPECT_LE(std::abs(centre.x() - screenCentre.x()), 4);
    EXPECT_LE(std::abs(centre.y() - screenCentre.y()), 4);
    EXPECT_FALSE(box->isVisible());
}

// What a person sees: the links drawn blue, the rest not, and no caret in the text.
TEST_F(AboutBox, DrawsTheLinksBlueAndNoCaret)
{
    QPixmap iconArt(32, 32);
    iconArt.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into an icon.
        QPainter painter(&iconArt);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(30, 60, 120));
        painter.drawEllipse(2, 2, 28, 28);
        painter.setBrush(QColor(240, 200, 60));
        painter.drawEllipse(11, 11, 10, 10);
    }
    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon(iconArt));
    showNonModal();
    QApplication::setWindowIcon(before);
    box->activateWindow();
    box->RichEdit1->setFocus();
    QTextCursor cursor(box->RichEdit1->document());
    // The offset of the first of the two line breaks plus one lies on the empty line between them.
    // No text is drawn there, so any mark would have to come from the caret. Active window and
    // focus are needed too, since an unfocused control would show no caret anyway.
    cursor.setPosition(int(text().indexOf(QStringLiteral("\n\n"))) + 1); // the empty second line
    box->RichEdit1->setTextCursor(cursor);
    QApplication::processEvents();

    const QImage shot = box->grab().toImage();
    if (const QByteArray dir = qgetenv("ORRERY_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("about-box.png")));

    // Widget coordinates are logical while the grabbed image counts device pixels, so each
    // coordinate below is multiplied by this ratio before a pixel is read.
    const qreal ratio = shot.devicePixelRatio();
    auto bluePixelsIn = [&](const QRect& area) {
        int count = 0;
        for (int y = int(area.top() * ratio); y <= int(area.bottom() * ratio); ++y)
            for (int x = int(area.left() * ratio); x <= int(area.right() * ratio); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Adds 1 for a clearly blue pixel. Smoothed letter edges mix with the background
                // and may miss these limits, so the checks ask for more than 20 pixels rather than
                // an exact number.
                count += c.blue() > 180 && c.red() < 90 && c.green() < 90;
            }
        return count;
    };
    auto lineOf = [&](const QString& word) {
        QTextCursor from(box->RichEdit1->document());
        from.setPosition(int(text().indexOf(word)));
        QTextCursor to = from;
        to.setPosition(from.position() + int(word.size()));
        const QRect start = box->RichEdit1->cursorRect(from);
        const QRect end = box->RichEdit1->cursorRect(to);
        // Spans from the caret place before the word to the one behind it, which is right just for
        // a word on a single line. The result is moved from viewport to box coordinates, because
        // the image shows the whole box.
        return QRect(start.topLeft(), QPoint(end.right(), start.bottom()))
            .translated(box->RichEdit1->viewport()->mapTo(box, QPoint(0, 0)));
    };
    EXPECT_GT(bluePixelsIn(lineOf(WebAddress)), 20);
    EXPECT_GT(bluePixelsIn(lineOf(MailAddress)), 20);
    EXPECT_EQ(bluePixelsIn(lineOf(QStringLiteral("All rights reserved."))), 0);
    EXPECT_EQ(bluePixelsIn(lineOf(QStringLiteral("Copyright"))), 0);

    // The empty line holding the caret shows nothing but background.
    const QRect caretLine = box->RichEdit1->cursorRect()
                                .adjusted(-3, 0, 3, 0)
                                .translated(box->RichEdit1->viewport()->mapTo(box, QPoint(0, 0)));
    // Sampled 20 logical pixels to the right on the same empty line, so the comparison does not
    // depend on a fixed background colour.
    const QColor background =
        shot.pixelColor(int((caretLine.right() + 20) * ratio), int(caretLine.center().y() * ratio));
    int differing = 0;
    for (int y = int(caretLine.top() * ratio); y <= int(caretLine.bottom() * ratio); ++y)
        for (int x = int(caretLine.left() * ratio); x <= int(caretLine.right() * ratio); ++x)
            differing += shot.pixelColor(x, y) != background;
    EXPECT_EQ(differing, 0);
}

// How the calculator window, the box's owner, may stand when the box is shown.
struct OwnerCase
{
    const char* name;
    // Must show the owner itself, because the test waits for the owner's exposure right
    // afterwards.
    std::function<void(QWidget&)> prepare;
    bool staysOnTop;
};

void PrintTo(const OwnerCase& c, std::ostream* out)
{
    *out << c.name;
}

class AboutBoxFrame : public AboutBox, public ::testing::WithParamInterface<OwnerCase>
{
};

TEST_P(AboutBoxFrame, IsAFixedDialogWithOnlyACloseButtonOnTopWhereverItsOwnerIs)
{
    // The owner takes its state before the box is shown, since the box follows the owner as it
    // stands at that moment.
    GetParam().prepare(owner);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    showNonModal();

    const Qt::WindowFlags flags = box->windowFlags();
    // The window type is a group of bits and not a single flag. testFlag(Qt::Dialog) would also
    // hold for a tool window, so the masked value is compared as a whole.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    // Customised: the window system draws exactly the title bar and close button asked for.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowContextHelpButtonHint | Qt::WindowFullscreenButtonHint));
    EXPECT_EQ(box->minimumSize(), QSize(345, 311));
    EXPECT_EQ(box->maximumSize(), QSize(345, 311));
    // A widget has no window handle before its native window exists; the assertion protects the
    // uses of the pointer below.
    ASSERT_NE(box->windowHandle(), nullptr);
    EXPECT_EQ(box->windowHandle()->transientParent(), owner.windowHandle());
    EXPECT_EQ(box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), GetParam().staysOnTop);
}

INSTANTIATE_TEST_SUITE_P(
    FrmAbout, AboutBoxFrame,
    ::testing::Values(OwnerCase{"OwnerAmongNormalWindows", [](QWidget& w) { w.show(); }, false},
                      OwnerCase{"OwnerOnTopFromItsStart",
                                [](QWidget& w) {
                                    w.setWindowFlag(Qt::WindowStaysOnTopHint);
                                    w.show();
                                },
                                true},
                      // As the calculator switches the option: on its shown window's handle.
                      OwnerCase{"OwnerSwitchedOnTopOnItsWindow",
                                [](QWidget& w) {
                                    w.show();
                                    // Sets the flag on the native window alone; the widget's own
                                    // windowFlags() do not learn of it. The box must follow the
                                    // handle to pass this row.
                                    w.windowHandle()->setFlag(Qt::WindowStaysOnTopHint, true);
                                },
                                true},
                      OwnerCase{"OwnerSwitchedOffAgain",
                                [](QWidget& w) {
                                    // The reverse of the row above: the widget's flags still say
                                    // on top while the handle says no, and the handle has to win.
                                    w.setWindowFlag(Qt::WindowStaysOnTopHint);
                                    w.show();
                                    w.windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// The option may change between two showings; each showing follows the owner as it is then.
TEST_F(AboutBox, FollowsTheOwnersStayOnTopAtEveryShowing)
{
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Covers both changes, on to off and off to on, with the same box, so a flag kept from an
    // earlier showing would be noticed.
    for (const bool onTop : {true, false, true}) {
        owner.windowHandle()->setFlag(Qt::WindowStaysOnTopHint, onTop);
        showNonModal();
        EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(box->windowHandle()->transientParent(), owner.windowHandle());
        // Hidden so that the next round is a new showing, the moment at which the box takes over
        // its owner's state.
        box->hide();
    }
}

} // namespace

#include "frm_about_test.moc"
