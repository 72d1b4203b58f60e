/*
 * Turns the program's arguments into one CommandLine value that names the action to take, and
 * supplies the texts for the help and version options. A mistyped command line comes back as such
 * a value too, with its message; nothing here prints or ends the program. Parsing goes through
 * stages that may each return early, and a normal run is what remains when none of them did. The
 * options known to the parser and those described in the help are kept separately, so a new option
 * needs an entry in both.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFile>

#include <array>

#ifndef ORRERY_VERSION
#error "ORRERY_VERSION must be set by the build"
#endif

namespace app {
namespace {

// The options that QGuiApplication, QApplication and the platform plugins take from the command
// line themselves. They are known here so that they pass; Qt removes them before the program runs.
struct QtOption
{
    const char* name;
    // Whether the option needs a value. With false for "platform", the "xcb" of "-platform xcb"
    // would count as a stray word and be refused.
    bool takesValue;
};
constexpr std::array<QtOption, 23> QtOptions{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowtitle", true},
    {"qwindowicon", true},
    {"session", true},
    {"reverse", false},
    {"qmljsdebugger", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"testability", false},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"sync", false},
    {"nograb", false},
    {"dograb", false},
}};

// The text passed in carries no full stop, since one is added behind it: "unknown option '--foo'"
// becomes "orrery: unknown option '--foo'. Try 'orrery --help'."
CommandLine Refusal(const QString& what)
{
    return {CommandAction::Refuse, "orrery: " + what.toStdString() + ". Try 'orrery --help'.", {}, {}, {}};
}

CommandLine Plain(CommandAction action)
{
    return {action, {}, {}, {}, {}};
}

// The argument as it was typed, for a message about the option it names.
QString AsTyped(const QStringList& arguments, const QString& name)
{
    // Starts at 1 to pass over the program's own name. The parser reports bare names, so dashes
    // and everything from the first "=" are taken off before comparing: for "foo", the argument
    // "-foo=3" matches and "-foo" is returned, with the dashes that were typed.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString bare = arguments[i];
        while (bare.startsWith(u'-'))
            bare.remove(0, 1);
        if (bare.section(u'=', 0, 0) == name) return arguments[i].section(u'=', 0, 0);
    }
    return QStringLiteral("--") + name;
}

} // namespace

// The order of the checks decides which option wins: a parse error comes before help, help before
// version, and both before a stray word. So "--help extra" shows the help, while "--help --foo" is
// refused.
CommandLine ParseCommandLine(const QStringList& arguments)
{
    // A launcher passes nothing: start without building the parser, which touches code pages that
    // the calculator never needs again.
    if (arguments.size() <= 1) return Plain(CommandAction::Run);
    QCommandLineParser parser;
    // Qt's own options are single words after one dash ("-platform xcb"), and so they stay.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // A value name that is not empty is what makes the parser demand a value; its wording is not
    // shown, as HelpText is written by hand. The loop below uses the same rule, with an empty name
    // for plain switches.
    const QCommandLineOption buildLanguage(QStringLiteral("build-language"), QString(),
                                           QStringLiteral("folder"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(buildLanguage);
    for (const QtOption& option : QtOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name), QString(),
                                            option.takesValue ? QStringLiteral("value") : QString()));

    // parse() only reports failure through its result, where process() would print the error and
    // end the program itself.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Refusal(QStringLiteral("unknown option '%1'").arg(AsTyped(arguments, unknown.first())));
        // The options are all known here, but a value is missing or was given to a switch, as in
        // "--help=1". The parser's sentence is reshaped to fit inside Refusal's: its full stop
        // goes and its first letter becomes small.
        QString error = parser.errorText();
        if (error.endsWith(u'.')) error.chop(1);
        if (!error.isEmpty()) error[0] = error[0].toLower();
        return Refusal(error);
    }
    if (parser.isSet(help)) return Plain(CommandAction::ShowHelp);
    if (parser.isSet(version)) return Plain(CommandAction::ShowVersion);
    if (!parser.positionalArguments().isEmpty())
        return Refusal(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    // An option that was not given yields an empty string, and one given several times yields its
    // last value.
    const std::string platform = parser.value(QStringLiteral("platform")).toStdString();
    const std::string display = parser.value(QStringLiteral("display")).toLocal8Bit().toStdString();
    if (parser.isSet(buildLanguage)) {
        const QString folder = parser.value(buildLanguage);
        // "--build-language=" satisfies the parser with an empty value, so that case has to be
        // caught here.
        if (folder.isEmpty()) return Refusal(QStringLiteral("option '--build-language' needs a folder"));
        return {CommandAction::BuildLanguage, {}, platform, display, QFile::encodeName(folder).toStdString()};
    }
    return {CommandAction::Run, {}, platform, display, {}};
}

// One text, read straight down.
std::string HelpText(const std::string& settingsFile)
{
    // The raw string keeps line breaks and blanks exactly as typed, and the first )" inside it
    // would end it. This part stops right behind "This copy: " so that the path lands on the same
    // line; the next part begins with the line break that closes it.
    std::string text = R"(Usage: orrery [OPTION]...
Orrery, a two-line RPN scientific pocket calculator with six soft-menu keys, in
a small window that stays above the others. Press its keys with the mouse or
type them; the right mouse button opens its menu, and the shifted EXIT key (or
"Close") stores everything and ends it.

Options:
  -h, --help      show this help and end
  -v, --version   show the version and end
  --build-language FOLDER
                  write the program's texts as they are built into
                  FOLDER/orrery.ori and FOLDER/Common.ori, the original files
                  a translation starts from, and end
Qt's own options are understood as well, among them -platform NAME,
-display DISPLAY (X11), -style NAME and -reverse.

Settings file:
  An installed calculator (PREFIX/bin/orrery, with its menu entry in
  PREFIX/share/applications) keeps its state in
  $XDG_CONFIG_HOME/orrery/orrery.ini, which is ~/.config/orrery/orrery.ini when
  XDG_CONFIG_HOME is not set. A copy that is not installed (a build folder, an
  unpacked folder) keeps it beside itself, named after the program with ".ini";
  when that folder cannot be written and holds no such file, or that file
  cannot be written, in the same configuration folder.
  This copy: )";
    text += settingsFile;
    text += R"(
  One calculator runs per settings file: a second start brings the running one
  to the front.

Languages:
  The menu's "Language" offers English and every language whose files lie in
  the language folder: "languages" beside the program, or
  PREFIX/share/orrery/languages for an installed one. Until a language is
  chosen there, the calculator follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG.

Environment:
  DISPLAY, WAYLAND_DISPLAY  the display; with an X display the calculator uses
                            X11, which keeps its window position and
                            "Stay On Top"
  QT_QPA_PLATFORM           Qt's platform plugin, for example xcb or wayland
  QT_SCALE_FACTOR           scales the window, for example 1.5
  XDG_CONFIG_HOME           the configuration folder of the settings file
  XDG_RUNTIME_DIR           where a second start finds the running calculator;
                            without it, copies with the same settings file do
                            not see each other
  QT_LOGGING_RULES          "orrery.trace.debug=true" prints a trace line for
                            each operation key
  LC_NUMERIC, LANG          the decimal separator of the display, the clipboard
                            and the file
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                            the language, while none is chosen in the menu

Exit status: 0 when the calculator ends normally (also when a second start has
brought the running one to the front), 1 when it cannot start (no display, a
running calculator that does not answer) or cannot write this help or its
version, 2 for a command line it does not understand.
)";
    return text;
}

std::string VersionText()
{
    // The leading std::string makes each "+" a string concatenation; two bare literals cannot be
    // added.
    return std::string("orrery ") + ORRERY_VERSION + "\n";
}

} // namespace app
