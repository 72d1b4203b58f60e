// The command line: the program's own options, Qt's options passed on, and the texts of --help and
// --version. Read before any application object exists, so that both work without a display.
#pragma once

#include <QStringList>

#include <string>

namespace app {

enum class CommandAction {
    Run,         // start the calculator; Qt takes its own options from the arguments
    ShowHelp,    // print HelpText and end with status 0
    ShowVersion, // print VersionText and end with status 0
    Refuse,      // print the message and end with status 2
    // write the original language files into `folder` (build mode without a file dialog) and end
    BuildLanguage,
};

struct CommandLine
{
    CommandAction action = CommandAction::Run;
    std::string message;  // for Refuse: one line naming the argument and pointing to --help
    std::string platform; // the value of Qt's -platform option, empty when it is not given
    std::string display;  // the value of Qt's -display option (X11), empty when it is not given
    std::string folder;   // for BuildLanguage: the folder of the original files, as given
};

// The exit status of a command line the program refuses.
constexpr int UsageStatus = 2;

// `arguments` as the program got them, its name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// The usage text. `settingsFile` is where this copy keeps its settings, in the file system's bytes.
std::string HelpText(const std::string& settingsFile);

// "orrery" and the version, then a line end.
std::string VersionText();

} // namespace app
