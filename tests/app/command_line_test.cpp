// The command line as a user or a launcher writes it: the program's own options, Qt's options that
// must pass untouched, and the one-line refusal of anything else.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// A row that leaves platform or display at its default still asserts something: both are compared
// for every action, so the parser must report them as empty, even in a refusal.
struct CommandCase
{
    const char* name;
    QStringList arguments; // after the program's name
    app::CommandAction action;
    const char* refusalNames = ""; // what the refusal line must quote
    const char* platform = "";
    const char* display = "";
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// CommandCase. A failing row then prints its name instead of a dump of its bytes.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineParse : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(CommandLineParse, ChoosesTheAction)
{
    // The parser expects the program's name as the first element, so it is put in front of the
    // row's arguments.
    const app::CommandLine command = app::ParseCommandLine(QStringList{"orrery"} + GetParam().arguments);
    EXPECT_EQ(command.action, GetParam().action);
    EXPECT_EQ(command.platform, GetParam().platform);
    EXPECT_EQ(command.display, GetParam().display);
    if (GetParam().action == app::CommandAction::Refuse) {
        EXPECT_EQ(command.message.find('\n'), std::string::npos) << "one line: " << command.message;
        EXPECT_TRUE(command.message.starts_with("orrery: ")) << command.message;
        // The quotes are part of the search, so the option must stand alone between them: for
        // --frobnicate=3 the row expects '--frobnicate', and a message quoting '--frobnicate=3'
        // would fail.
        EXPECT_NE(command.message.find(std::string("'") + GetParam().refusalNames + "'"), std::string::npos)
            << command.message;
        EXPECT_NE(command.message.find("orrery --help"), std::string::npos) << command.message;
    } else {
        EXPECT_EQ(command.message, "");
    }
}

using A = app::CommandAction;
// Fields are filled by position, so a row that sets only the display passes empty strings for
// refusalNames and platform first. The names become test names, so each must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    App, CommandLineParse,
    ::testing::Values(
        CommandCase{"NothingRuns", {}, A::Run}, CommandCase{"LongHelp", {"--help"}, A::ShowHelp},
        CommandCase{"ShortHelp", {"-h"}, A::ShowHelp},
        CommandCase{"LongVersion", {"--version"}, A::ShowVersion},
        CommandCase{"ShortVersion", {"-v"}, A::ShowVersion},
        CommandCase{"HelpBeforeQtOption", {"-platform", "offscreen", "--help"}, A::ShowHelp},
        CommandCase{"QtPlatformWithOneDash", {"-platform", "wayland"}, A::Run, "", "wayland"},
        CommandCase{"QtPlatformWithTwoDashesAndEquals", {"--platform=xcb"}, A::Run, "", "xcb"},
        CommandCase{"QtDisplayAndGeometry", {"-display", ":1", "-geometry", "+10+10"}, A::Run, "", "", ":1"},
        CommandCase{"QtDisplayWithEquals", {"--display=remote:2.0"}, A::Run, "", "", "remote:2.0"},
        CommandCase{"QtStyleAndReverse", {"-style", "fusion", "-reverse", "-widgetcount"}, A::Run},
        CommandCase{"QtSessionRestore", {"-session", "10d2e5f6a7b8c9"}, A::Run},
        CommandCase{"QtDebuggerWithEquals", {"-qmljsdebugger=port:3768"}, A::Run},
        CommandCase{"UnknownLongOption", {"--frobnicate"}, A::Refuse, "--frobnicate"},
        CommandCase{"UnknownOptionWithValue", {"--frobnicate=3"}, A::Refuse, "--frobnicate"},
        CommandCase{"UnknownShortOption", {"-x"}, A::Refuse, "-x"},
        CommandCase{"UnknownAfterAGoodOne", {"-style", "fusion", "--bogus"}, A::Refuse, "--bogus"},
        CommandCase{"QtOptionWithoutItsValue", {"-platform"}, A::Refuse, "-platform"},
        CommandCase{"StrayArgument", {"numbers.txt"}, A::Refuse, "numbers.txt"},
        CommandCase{"StrayArgumentAfterDashes", {"--", "x"}, A::Refuse, "x"},
        CommandCase{"BuildLanguage", {"--build-language", "texts"}, A::BuildLanguage},
        CommandCase{"BuildLanguageOffscreen",
                    {"--build-language=texts", "-platform", "offscreen"},
                    A::BuildLanguage,
                    "",
                    "offscreen"},
        CommandCase{"BuildLanguageWithoutFolder", {"--build-language"}, A::Refuse, "--build-language"},
        CommandCase{"BuildLanguageEmptyFolder", {"--build-language="}, A::Refuse, "--build-language"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineParseFolder, BuildModeKeepsTheFolderAsGiven)
{
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, \x9c
    // would also swallow the b and e of "bersetzung".
    const std::string folder = "/home/u/\xc3\x9c"
                               "bersetzung/texts";
    const app::CommandLine command =
        app::ParseCommandLine({"orrery", "--build-language", QString::fromUtf8(folder.c_str())});
    EXPECT_EQ(command.action, app::CommandAction::BuildLanguage);
    EXPECT_EQ(command.folder, folder);
}

TEST(CommandLineTexts, VersionIsTheProjectsVersion)
{
    // The version macro must expand to a string literal, since adjacent literals are joined here.
    EXPECT_EQ(app::VersionText(), "orrery " ORRERY_PROJECT_VERSION "\n");
}

// What a user needs before the first start: the options, where the file goes, what changes it.
TEST(CommandLineTexts, HelpSaysWhereTheSettingsAreAndWhatMatters)
{
    // A lone 0xFC byte is not valid UTF-8, so the search for the path below fails if the help text
    // re-encodes or replaces it.
    const std::string path = "/home/u/Rechner \xfc/orrery.ini"; // bytes, not necessarily UTF-8
    const std::string help = app::HelpText(path);
    EXPECT_TRUE(help.starts_with("Usage: orrery")) << help;
    EXPECT_NE(help.find("This copy: " + path + "\n"), std::string::npos) << help;
    for (const char* needed :
         {"--help", "--version", "-platform", "$XDG_CONFIG_HOME/orrery/orrery.ini",
          "~/.config/orrery/orrery.ini", "PREFIX/share/applications", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME",
          "XDG_RUNTIME_DIR", "QT_LOGGING_RULES", "orrery.trace", "QT_SCALE_FACTOR", "Exit status",
          "--build-language", "PREFIX/share/orrery/languages", "LC_MESSAGES"})
        EXPECT_NE(help.find(needed), std::string::npos) << "the help lacks " << needed;
    std::size_t widest = 0;
    // Each pass measures one line without its newline, in bytes, so a multibyte character counts
    // more than once.
    for (std::size_t begin = 0, end; begin < help.size(); begin = end + 1) {
        end = help.find('\n', begin);
        // A last line without a newline ends at the text's end. Left at npos, end + 1 would wrap
        // to 0 and the loop would start over forever.
        if (end == std::string::npos) end = help.size();
        // The line with the settings path is exempt, as its length depends on the path. The 11 is
        // the length of the compared prefix, two spaces included, and must change with it.
        if (help.compare(begin, 11, "  This copy") != 0) widest = std::max(widest, end - begin);
    }
    EXPECT_LE(widest, 80u) << "the help fits a terminal of 80 columns";
}

} // namespace
