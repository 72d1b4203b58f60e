// Which files the manager opens when a language file names them: only regular files of bounded
// size inside the language folder. Every other name reads as a missing file, never hangs, and
// leaves what it named as it was, in build mode too.
#include "lang/lang_file.h"
#include "lang/lang_manager.h"

#include "lang_fixture.h"
#include "tests/support/fifo_rescue.h"
#include "tests/support/qt_temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

namespace {

namespace fs = std::filesystem;

const QString ErrorPrefix = QStringLiteral("Error reading common language file :\r\n");

// A common file whose About version line tells where it was read from.
std::string CommonFileSaying(const QString& version)
{
    return langtest::Utf16LeFile({QStringLiteral("[Common]"), QStringLiteral("Language=\"x\""),
                                  QStringLiteral("[FrmAbout]"),
                                  QStringLiteral("SVersion=\"") + version + QLatin1Char('"')});
}

// A file that starts like a language file and is larger than any language file may be. Sparse, so
// it costs no disk space.
void WriteOversized(const QString& path, const std::string& start)
{
    langtest::WriteBytes(path, start);
    fs::resize_file(path.toStdString(), lang::MaxLanguageFileBytes + 1);
}

// The size of a file and its first bytes, enough to tell it was neither replaced nor rewritten.
std::pair<std::uintmax_t, std::string> SizeAndStart(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {0, {}};
    return {std::uintmax_t(file.size()), file.read(256).toStdString()};
}

// root/lang is the language folder; root/outside holds files that no name from it may reach.
// Public, so that the rows of the tables below can lay out their files.
class LangOpenTest : public ::testing::Test
{
  public:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("lang/sub")));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("outside")));
        m_folder = m_root.filePath(QStringLiteral("lang")) + QLatin1Char('/');
        m_outside = m_root.filePath(QStringLiteral("outside/Common.lan"));
        langtest::WriteBytes(m_outside, CommonFileSaying(QStringLiteral("Outside %s")));
        langtest::WriteBytes(Lang("Common.lan"), CommonFileSaying(QStringLiteral("Fassung %s")));
        m_fifo.emplace(Lang("fifo.lan").toStdString());
        ASSERT_TRUE(m_fifo->made());
    }

    QString Lang(const char* name) const { return m_folder + QLatin1String(name); }

    // Deutsch.lan, whose header names the common file as given.
    void WriteLanguage(const QString& commonName)
    {
        langtest::WriteBytes(Lang("Deutsch.lan"),
                             langtest::LanguageFile(QStringLiteral("\"Deutsch\""),
                                                    QLatin1Char('"') + commonName + QLatin1Char('"'), {}));
    }

    QString VersionLine()
    {
        QString text = QStringLiteral("Orrery Version %s");
        m_manager->TranslateString(QStringLiteral("FrmAbout"), QStringLiteral("SVersion"), text, true);
        return text;
    }

    QtTempFolder m_root;
    QString m_folder;
    QString m_outside;
    std::optional<FifoRescue> m_fifo;
    std::shared_ptr<DialogScript> m_script = std::make_shared<DialogScript>();
    std::unique_ptr<lang::TLangManager> m_manager = langtest::MakeManager(m_script);
};

struct CommonNameCase
{
    const char* name;
    std::function<QString(const LangOpenTest&, const QString& root)> commonName; // the header's value
    bool read;
};

void PrintTo(const CommonNameCase& c, std::ostream* out)
{
    *out << c.name;
}

class LangCommonNameTest : public LangOpenTest, public ::testing::WithParamInterface<CommonNameCase>
{
};

TEST_P(LangCommonNameTest, ReadsOnlyAPlainFileInsideTheFolder)
{
    const QString name = GetParam().commonName(*this, m_root.path());
    WriteLanguage(name);
    const std::string outsideBefore = langtest::ReadBytes(m_outside);
    m_manager->SetLanguageFolder(m_folder);
    ASSERT_EQ(m_manager->LanguageNames(), QStringList{QStringLiteral("Deutsch")});

    m_manager->SetLanguage(QStringLiteral("Deutsch"));

    EXPECT_FALSE(m_fifo->readerHung()) << "choosing the language waited for a writer";
    EXPECT_EQ(m_manager->CommonFileName(), m_folder + name);
    ASSERT_NE(m_manager->CommonFile(), nullptr);
    if (GetParam().read) {
        EXPECT_EQ(VersionLine(), QStringLiteral("Fassung %s"));
        EXPECT_TRUE(m_script->errors.isEmpty());
    } else {
        // As for a missing file: the message, an empty common file, and the texts as built.
        EXPECT_EQ(m_script->errors, QStringList{ErrorPrefix + m_folder + name});
        EXPECT_EQ(VersionLine(), QStringLiteral("Orrery Version %s"));
        EXPECT_TRUE(m_manager->CommonFile()->sectionNames().empty());
    }
    EXPECT_EQ(langtest::ReadBytes(m_outside), outsideBefore);
}

// Enough ".." to climb from the temporary folder to the root, wherever it lies.
QString ToTheRoot(const QString& root)
{
    QString up;
    for (int i = 0; i < root.count(QLatin1Char('/')) + 4; ++i)
        up += QStringLiteral("../");
    return up;
}

INSTANTIATE_TEST_SUITE_P(
    LangOpen, LangCommonNameTest,
    ::testing::Values(
        CommonNameCase{"FileInTheFolder", [](auto&, auto&) { return QStringLiteral("Common.lan"); }, true},
        CommonNameCase{"LinkThatStaysInside",
                       [](auto& test, auto&) {
                           fs::create_symlink("Common.lan", test.Lang("inner.lan").toStdString());
                           return QStringLiteral("inner.lan");
                       },
                       true},
        CommonNameCase{"DotDotOutOfTheFolder",
                       [](auto&, auto&) { return QStringLiteral("../outside/Common.lan"); }, false},
        CommonNameCase{"DotDotBackIntoTheFolder",
                       [](auto&, auto&) { return QStringLiteral("sub/../Common.lan"); }, false},
        CommonNameCase{"AbsolutePath", [](auto& test, auto&) { return test.m_outside; }, false},
        CommonNameCase{"LinkLeavingTheFolder",
                       [](auto& test, auto&) {
                           fs::create_symlink("../outside/Common.lan", test.Lang("link.lan").toStdString());
                           return QStringLiteral("link.lan");
                       },
                       false},
        CommonNameCase{"Fifo", [](auto&, auto&) { return QStringLiteral("fifo.lan"); }, false},
        CommonNameCase{
            "DevZero",
            [](auto&, const QString& root) { return ToTheRoot(root) + QStringLiteral("dev/zero"); }, false},
        CommonNameCase{"Folder", [](auto&, auto&) { return QStringLiteral("sub"); }, false},
        CommonNameCase{"LargerThanALanguageFile",
                       [](auto& test, auto&) {
                           WriteOversized(test.Lang("big.lan"), CommonFileSaying(QStringLiteral("Big %s")));
                           return QStringLiteral("big.lan");
                       },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// The scan offers only what choosing the language can load.
TEST_F(LangOpenTest, ScanLeavesOutLinksOutOfTheFolderFifosAndOversizedFiles)
{
    WriteLanguage(QStringLiteral("Common.lan"));
    const std::string outsider =
        langtest::LanguageFile(QStringLiteral("\"Outsider\""), QStringLiteral("\"Common.lan\""), {});
    langtest::WriteBytes(m_root.filePath(QStringLiteral("outside/Outsider.lan")), outsider);
    ASSERT_TRUE(QFile::link(m_root.filePath(QStringLiteral("outside/Outsider.lan")), Lang("Outsider.lan")));
    WriteOversized(Lang("Big.lan"),
                   langtest::LanguageFile(QStringLiteral("\"Big\""), QStringLiteral("\"Common.lan\""), {}));
    m_manager->SetLanguageFolder(m_folder);
    EXPECT_EQ(m_manager->LanguageNames(), QStringList{QStringLiteral("Deutsch")});
    EXPECT_FALSE(m_fifo->readerHung()) << "the scan waited for a writer";
}

// A language file that turns into a FIFO between the scan and the choice.
TEST_F(LangOpenTest, LanguageFileReplacedByAFifoLoadsAsMissing)
{
    WriteLanguage(QStringLiteral("Common.lan"));
    m_manager->SetLanguageFolder(m_folder);
    ASSERT_EQ(m_manager->LanguageNames().size(), 1);
    ASSERT_TRUE(QFile::remove(Lang("Deutsch.lan")));
    FifoRescue swapped(Lang("Deutsch.lan").toStdString());
    ASSERT_TRUE(swapped.made());

    m_manager->SetLanguage(QStringLiteral("Deutsch"));

    EXPECT_FALSE(swapped.readerHung()) << "choosing the language waited for a writer";
    ASSERT_NE(m_manager->AppFile(), nullptr);
    EXPECT_TRUE(m_manager->AppFile()->sectionNames().empty());
    EXPECT_EQ(m_manager->Version(), QString()); // the header's values keep what they were
}

struct BuildCase
{
    const char* name;
    const char* commonName;
    bool answerYes; // to the question whether to delete the common file
    bool asked;
};

void PrintTo(const BuildCase& c, std::ostream* out)
{
    *out << c.name;
}

class LangOpenBuildTest : public LangOpenTest, public ::testing::WithParamInterface<BuildCase>
{
};

// Build mode records into the common file and writes it back, so a refused file must stay as it is.
TEST_P(LangOpenBuildTest, NeverWritesOrDeletesARefusedCommonFile)
{
    WriteOversized(Lang("big.lan"), CommonFileSaying(QStringLiteral("Big %s")));
    const auto bigBefore = SizeAndStart(Lang("big.lan"));
    const std::string outsideBefore = langtest::ReadBytes(m_outside);
    WriteLanguage(QString::fromLatin1(GetParam().commonName));
    m_manager->SetLanguageFolder(m_folder);
    m_manager->SetLanguage(QStringLiteral("Deutsch"));
    m_script->saveAnswer = Lang("Sample.ori");
    m_script->yesAnswer = GetParam().answerYes;

    m_manager->SetBuildLanguage(true);
    QString text = QStringLiteral("Orrery Version %s");
    m_manager->TranslateString(QStringLiteral("FrmAbout"), QStringLiteral("SVersion"), text, true);

    EXPECT_EQ(m_script->questions.size(), GetParam().asked ? 1 : 0)
        << m_script->questions.join(u'|').toStdString();
    EXPECT_EQ(langtest::ReadBytes(m_outside), outsideBefore);
    EXPECT_EQ(SizeAndStart(Lang("big.lan")), bigBefore);
    ASSERT_NE(m_manager->CommonFile(), nullptr);
    EXPECT_TRUE(m_manager->CommonFile()->refused());
    EXPECT_FALSE(m_manager->CommonFile()->save());
}

INSTANTIATE_TEST_SUITE_P(LangOpen, LangOpenBuildTest,
                         ::testing::Values(BuildCase{"OutOfTheFolderIsNotEvenOfferedForDeletion",
                                                     "../outside/Common.lan", true, false},
                                           BuildCase{"OversizedFileInTheFolderIsKeptWhole", "big.lan", false,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
