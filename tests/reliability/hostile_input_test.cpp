// Hostile input through the program's own doors, each with its defined outcome and nothing stored
// lost: clipboards the paste command is handed, settings files the window starts from, language
// files the language manager and the About box read, and About texts whose words carry other URL
// schemes.
#include "about/frm_about.h"
#include "about/rich_links.h"
#include "lang/lang_component.h"
#include "lang/lang_manager.h"
#include "settings/settings_file.h"
#include "tests/support/qt_temp_folder.h"
#include "tests/support/recording_tone.h"
#include "tests/support/scripted_dialogs.h"
#include "window/display_label.h"
#include "window/display_panel.h"
#include "window/orrery_main.h"
#include "window/popup_menu.h"
#include "window/settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTextCursor>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// ASCII or UTF-8 text as UTF-16LE code units, without a byte order mark.
std::string Utf16Le(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()) * 2);
    for (const QChar c : text) {
        bytes.push_back(static_cast<char>(c.unicode() & 0xFF));
        bytes.push_back(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

class CalculatorDoor : public ::testing::Test
{
  protected:
    void SetUp() override { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void start()
    {
        m_window = std::make_unique<window::TOrreryMain>(m_tone, settingsFile());
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    fs::path settingsFile() const { return fs::path(m_dir.path().toStdString()) / "orrery.ini"; }
    std::string xLine() const { return m_window->Display().lbDisplay->text().toStdString(); }
    std::string yLine() const { return m_window->Display().lbYDisplay->text().toStdString(); }

    QtTempFolder m_dir;
    RecordingTone m_tone;
    std::unique_ptr<window::TOrreryMain> m_window;
};

// ---- Clipboards --------------------------------------------------------------------------------

struct ClipboardCase
{
    const char* name;
    QByteArray text; // as the clipboard's plain text holds it
    const char* xLine;
};

void PrintTo(const ClipboardCase& row, std::ostream* out)
{
    *out << row.name;
}

class HostileClipboard : public CalculatorDoor, public ::testing::WithParamInterface<ClipboardCase>
{
};

TEST_P(HostileClipboard, PastesNothingAndKeepsTheStack)
{
    start();
    m_window->Calc().Stack = {3, 2, 1, 0};
    m_window->Calc().Reg[7] = 77;
    m_window->UpdateDisplay();
    const auto stack = m_window->Calc().Stack;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain;charset=utf-8"), GetParam().text);
    QGuiApplication::clipboard()->setMimeData(data);

    QElapsedTimer timer;
    timer.start();
    m_window->Menu().Paste1->trigger();
    RecordProperty("milliseconds", static_cast<int>(timer.elapsed()));
    EXPECT_EQ(xLine(), GetParam().xLine);
    EXPECT_EQ(m_window->Calc().Stack, stack);
    EXPECT_EQ(m_window->Calc().Reg[7], 77);
    EXPECT_FALSE(fs::exists(settingsFile())) << "paste wrote the settings";
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, HostileClipboard,
    ::testing::Values(
        ClipboardCase{"TenMegabytesOfText", QByteArray(10 << 20, 'x'), "3.000000000"},
        ClipboardCase{"TenMegabytesOfDigits", QByteArray(10 << 20, '7'), "Floating point overflow"},
        ClipboardCase{"BinaryBytes", QByteArray::fromStdString(RandomBytes(1 << 20, 7)), "3.000000000"},
        ClipboardCase{"NulCharacters", QByteArray(4096, '\0'), "3.000000000"},
        ClipboardCase{"NumberAfterANul", QByteArray("5\0\x32", 3), "3.000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Settings files ----------------------------------------------------------------------------

struct SettingsCase
{
    const char* name;
    std::string bytes;
    const char* xLine;
    const char* yLine;
};

void PrintTo(const SettingsCase& row, std::ostream* out)
{
    *out << row.name;
}

std::string Utf16File(const char* text)
{
    return "\xFF\xFE" + Utf16Le(QString::fromLatin1(text));
}

class HostileSettingsFile : public CalculatorDoor, public ::testing::WithParamInterface<SettingsCase>
{
};

// The window starts from any file with the defaults or the values it can read, never writes the file
// at start-up, and its next save keeps the file's encoding and loads in full.
TEST_P(HostileSettingsFile, StartsWithWhatCanBeReadAndSavesAFileThatLoads)
{
    WriteBytes(settingsFile(), GetParam().bytes);
    QElapsedTimer timer;
    timer.start();
    start();
    RecordProperty("milliseconds", static_cast<int>(timer.elapsed()));
    EXPECT_EQ(xLine(), GetParam().xLine);
    EXPECT_EQ(yLine(), GetParam().yLine);
    EXPECT_TRUE(ReadBytes(settingsFile()) == GetParam().bytes) << "the start changed the file";

    m_window->Calc().Reg[9] = 99.5;
    m_window->Settings().SaveSettings();
    settings::WindowSettings settings;
    engine::TOrreryCalc calc;
    calc.Separators = m_window->Calc().Separators;
    const settings::SettingsReadResult read = settings::ReadSettings(settingsFile(), settings, calc);
    EXPECT_TRUE(read.hadSection && read.complete);
    EXPECT_EQ(calc.Stack, m_window->Calc().Stack);
    EXPECT_EQ(calc.Reg[9], 99.5);
    const bool wide = GetParam().bytes.starts_with("\xFF\xFE");
    EXPECT_EQ(ReadBytes(settingsFile()).starts_with("\xFF\xFE"), wide) << "the save changed the encoding";
}

const std::string HugeLine(16 << 20, 'q');
const std::string HugeNumber(16 << 20, '1');

INSTANTIATE_TEST_SUITE_P(
    Reliability, HostileSettingsFile,
    ::testing::Values(
        SettingsCase{"BinaryGarbage", RandomBytes(64 << 10, 11), "0.000000000", "0.000000000"},
        SettingsCase{"GarbageAroundTheSection",
                     RandomBytes(4096, 12) + "\n[OrreryMain]\nOrrery.Stack[0]=8\n" + RandomBytes(4096, 13),
                     "8.000000000", "0.000000000"},
        // Only the first mebibyte is read: the key after the huge line lies beyond it.
        SettingsCase{"OneHugeLineBetweenKeys",
                     "[OrreryMain]\r\nOrrery.Stack[0]=5\r\n" + HugeLine + "\r\nOrrery.Stack[1]=6\r\n",
                     "5.000000000", "0.000000000"},
        // Twenty megabytes of empty lines before the section: the start reads the first mebibyte
        // only, and finds nothing there.
        SettingsCase{"SectionBehindTwentyMegabytesOfEmptyLines",
                     std::string(20'000'000, '\n') + "[OrreryMain]\r\nOrrery.Stack[0]=8\r\n", "0.000000000",
                     "0.000000000"},
        // A number that runs past the first mebibyte is not read at all, nor is what follows it.
        SettingsCase{"OneHugeNumber",
                     "[OrreryMain]\r\nOrrery.Stack[0]=5\r\nOrrery.Stack[1]=" + HugeNumber +
                         "\r\nOrrery.Stack[2]=9\r\n",
                     "5.000000000", "0.000000000"},
        SettingsCase{"Utf16WithByteOrderMark",
                     Utf16File("[OrreryMain]\r\nOrrery.Stack[0]=42\r\nOrrery.Stack[1]=-3.5\r\n"),
                     "42.000000000", "-3.500000000"},
        // Only UTF-16LE with its mark is read as UTF-16; other UTF-16 is no settings file at all.
        SettingsCase{"Utf16BigEndian",
                     "\xFE\xFF" +
                         [] {
                             std::string le =
                                 Utf16Le(QStringLiteral("[OrreryMain]\r\nOrrery.Stack[0]=42\r\n"));
                             for (std::size_t i = 0; i + 1 < le.size(); i += 2)
                                 std::swap(le[i], le[i + 1]);
                             return le;
                         }(),
                     "0.000000000", "0.000000000"},
        SettingsCase{"Utf16WithoutByteOrderMark",
                     Utf16Le(QStringLiteral("[OrreryMain]\r\nOrrery.Stack[0]=42\r\n")), "0.000000000",
                     "0.000000000"},
        SettingsCase{"Utf16CutInHalf",
                     Utf16File("[OrreryMain]\r\nOrrery.Stack[0]=42\r\nOrrery.Stack[1]=7").substr(0, 71),
                     "42.000000000", "0.000000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Language files and the About box ---------------------------------------------------------

const QString AppTitle = QStringLiteral("Sextant Emulator (https://orrery.example.org)");

// Records every URL handed to the desktop instead of opening it.
class UrlCatcher : public QObject
{
    Q_OBJECT
  public:
    QStringList urls;
  public slots:
    void open(const QUrl& url) { urls.append(QString::fromLatin1(url.toEncoded())); }
};

const char* const AnyScheme[] = {"http", "https", "mailto", "file",     "javascript",
                                 "ftp",  "smb",   "data",   "vbscript", "sftp"};

class HostileLanguageFile : public ::testing::Test
{
  protected:
    HostileLanguageFile() { owner.setObjectName(QStringLiteral("OrreryMain")); }
    void SetUp() override
    {
        for (const char* scheme : AnyScheme)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        manager.SetApplicationTitle(AppTitle);
        manager.SetDialogs(std::make_unique<ScriptedDialogs>(dialogs));
        box->ErrorHook = [this](const QString& message) { hookMessages.append(message); };
        box->LangComponent1->setLanManager(&manager);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        for (const char* scheme : AnyScheme)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    fs::path path(const QString& name) const { return fs::path(folder.filePath(name).toStdString()); }
    // An application file whose header names the common file, which holds the About texts.
    void addLanguage(const QString& name, const QString& aboutBody)
    {
        const QString header = QLatin1Char('[') + AppTitle + QStringLiteral("]\r\nLanguage=\"") + name +
                               QStringLiteral("\"\r\nCommonLanguageFile=\"") + name +
                               QStringLiteral(".ori\"\r\n");
        WriteBytes(path(name + QStringLiteral(".lan")), "\xFF\xFE" + Utf16Le(header));
        WriteBytes(path(name + QStringLiteral(".ori")),
                   "\xFF\xFE" + Utf16Le(QStringLiteral("[FrmAbout]\r\nSAboutNotice=\"") + aboutBody +
                                        QStringLiteral("\"\r\n")));
    }
    void showAbout()
    {
        box->SetTextDefaults();
        box->BuildAboutText();
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    }
    QString aboutText() const { return about::EditText(box->RichEdit1); }
    void clickInto(const QString& word)
    {
        const qsizetype at = aboutText().indexOf(word);
        ASSERT_GE(at, 0) << word.toStdString();
        QTextCursor cursor(box->RichEdit1->document());
        cursor.setPosition(int(at) + 2);
        const QRect caret = box->RichEdit1->cursorRect(cursor);
        QTest::mouseClick(box->RichEdit1->viewport(), Qt::LeftButton, {},
                          QPoint(caret.x() + 1, caret.center().y()));
    }

    QtTempFolder folder;
    std::shared_ptr<DialogScript> dialogs = std::make_shared<DialogScript>();
    QStringList& errors = dialogs->errors;
    QStringList hookMessages;
    UrlCatcher catcher;
    lang::TLangManager manager;
    QWidget owner;
    about::TFrmAbout* box = new about::TFrmAbout(&owner);
};

// Files that hold no header are no languages: the scan leaves them out and nothing changes.
TEST_F(HostileLanguageFile, FilesWithoutAHeaderAreNoLanguage)
{
    addLanguage(QStringLiteral("Good"), QStringLiteral("Gut"));
    const std::string loneBom = "\xFF\xFE";
    const std::string loneUtf8Bom = "\xEF\xBB\xBF";
    const std::string oddByte = "\xFF\xFE\x5B";
    const std::string empty;
    WriteBytes(path(QStringLiteral("LoneBom.lan")), loneBom);
    WriteBytes(path(QStringLiteral("LoneUtf8Bom.lan")), loneUtf8Bom);
    WriteBytes(path(QStringLiteral("OddByte.lan")), oddByte);
    WriteBytes(path(QStringLiteral("Empty.lan")), empty);
    WriteBytes(path(QStringLiteral("Binary.lan")), RandomBytes(64 << 10, 21));
    manager.SetLanguageFolder(folder.path());
    EXPECT_EQ(manager.LanguageNames(), QStringList{QStringLiteral("Good")});
    manager.SetLanguage(QStringLiteral("Good"));
    showAbout();
    EXPECT_TRUE(aboutText().contains(QStringLiteral("Gut")));
    EXPECT_EQ(ReadBytes(path(QStringLiteral("LoneBom.lan"))), loneBom) << "reading changed a file";
}

// A file cut in the middle of a UTF-16 character: what lies before the cut is read.
TEST_F(HostileLanguageFile, TruncatedUtf16KeepsWhatCameBeforeTheCut)
{
    addLanguage(QStringLiteral("Cut"), QStringLiteral("Vor dem Schnitt"));
    std::string common = ReadBytes(path(QStringLiteral("Cut.ori")));
    common += Utf16Le(QStringLiteral("SCaptionAbout=\"Abgeschnitten"));
    common.pop_back(); // half of the last code unit
    WriteBytes(path(QStringLiteral("Cut.ori")), common);
    std::string header = ReadBytes(path(QStringLiteral("Cut.lan")));
    header.pop_back();
    WriteBytes(path(QStringLiteral("Cut.lan")), header);

    manager.SetLanguageFolder(folder.path());
    ASSERT_EQ(manager.LanguageNames().size(), 1);
    manager.SetLanguage(QStringLiteral("Cut"));
    showAbout();
    EXPECT_TRUE(aboutText().contains(QStringLiteral("Vor dem Schnitt"))) << aboutText().toStdString();
    EXPECT_TRUE(box->windowTitle().startsWith(QStringLiteral("\"Abgeschnitte")) ||
                box->windowTitle().startsWith(QStringLiteral("Abgeschnitte")))
        << box->windowTitle().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Two million entries before the About text: the file loads, and the entry after them is found.
TEST_F(HostileLanguageFile, MillionsOfEntriesStillLoad)
{
    addLanguage(QStringLiteral("Big"), QStringLiteral("unused"));
    QString filler;
    constexpr int entries = 2'000'000;
    filler.reserve(entries * 16);
    for (int i = 0; i < entries; ++i)
        filler += QStringLiteral("E%1=x\r\n").arg(i);
    WriteBytes(path(QStringLiteral("Big.ori")),
               "\xFF\xFE" + Utf16Le(QStringLiteral("[FrmAbout]\r\n") + filler +
                                    QStringLiteral("SAboutNotice=\"Nach zwei Millionen\"\r\n")));
    WriteBytes(path(QStringLiteral("Big.lan")),
               ReadBytes(path(QStringLiteral("Big.lan"))) + Utf16Le(QStringLiteral("[Filler]\r\n") + filler));

    QElapsedTimer timer;
    timer.start();
    manager.SetLanguageFolder(folder.path());
    manager.SetLanguage(QStringLiteral("Big"));
    showAbout();
    RecordProperty("milliseconds", static_cast<int>(timer.elapsed()));
    std::printf("two million entries in each file: scan, load and About text in %lld ms\n",
                static_cast<long long>(timer.elapsed()));
    EXPECT_TRUE(aboutText().contains(QStringLiteral("Nach zwei Millionen")))
        << aboutText().left(200).toStdString();
}

// Words of a translated About text that carry other URL schemes are no links to open: only a
// plain web address reaches the browser, and a mail address only as the mail program's recipient.
TEST_F(HostileLanguageFile, AboutWordsWithOtherSchemesOpenNothing)
{
    const QStringList words = {QStringLiteral("javascript:http://evil.example/"),
                               QStringLiteral("file:///etc/passwd#http://x"),
                               QStringLiteral("smb://host/http://share"),
                               QStringLiteral("ftp://www.example.org/"),
                               QStringLiteral("data:text/html,https://x"),
                               QStringLiteral("vbscript:www.example.org"),
                               QStringLiteral("http:/no.host"),
                               QStringLiteral("sftp://https://x")};
    addLanguage(QStringLiteral("Schemes"),
                words.join(QLatin1Char(' ')) + QStringLiteral("/r/nhttps://ok.example.org"));
    manager.SetLanguageFolder(folder.path());
    manager.SetLanguage(QStringLiteral("Schemes"));
    showAbout();
    for (const QString& word : words) {
        SCOPED_TRACE(word.toStdString());
        clickInto(word);
        EXPECT_EQ(catcher.urls, QStringList{});
        EXPECT_TRUE(hookMessages.isEmpty());
    }
    // The same text does open its plain web address, so the clicks above did reach the links.
    clickInto(QStringLiteral("https://ok.example.org"));
    EXPECT_EQ(catcher.urls, QStringList{QStringLiteral("https://ok.example.org")});
}

} // namespace

#include "hostile_input_test.moc"
