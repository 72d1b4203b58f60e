// The program: the application, the calculator window, the language data module, the loop.
#include "app/command_line.h"
#include "app/language_build.h"
#include "app/window_icon.h"
#include "lang/lang_manager.h"
#include "lang/lang_module.h"
#include "platform/end_signals.h"
#include "platform/instance_lock.h"
#include "platform/profile_location.h"
#include "platform/tone.h"
#include "platform/x11_activation.h"
#include "settings/settings_location.h"
#include "window/application_title.h"
#include "window/error_hook.h"
#include "window/launch_listener.h"
#include "window/orrery_main.h"
#include "window/shut_down.h"
#include "window/window_language.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The socket this calculator listens on while its loop runs. Qt's X11 platform ends the program
// with exit() when the display goes away, past every destructor: the socket file goes then too, so
// that no stale file is left for the next start.
std::string g_listeningSocket;

void RemoveSocketAtExit()
{
    if (!g_listeningSocket.empty()) ::unlink(g_listeningSocket.c_str());
}

// Qt ends the program with a fatal message when no platform plugin can reach a display; say so
// plainly and end with a failure code rather than an abort.
void ReportFatal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        g_defaultHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "orrery: cannot start: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// The platform: Qt's xcb whenever an X display is reachable (also under XWayland), because the
// window's own position and stay-on-top need it; native Wayland otherwise. A choice the user made
// in QT_QPA_PLATFORM or with -platform stands.
// The X display named with -display is the program's display: Qt's xcb takes it from the command
// line, and DISPLAY names it to everything else of the program (the clipboard's reader, which
// opens a connection of its own) and to the programs it starts.
bool ChoosePlatform(const app::CommandLine& command)
{
    if (!command.display.empty()) qputenv("DISPLAY", QByteArray::fromStdString(command.display));
    if (!command.platform.empty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// The text of --help or --version on stdout; a text that could not be written all (a full disk,
// a closed pipe) ends the program with a failure, as the other command-line tools do.
int PrintAnswer(const std::string& text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written) return EXIT_SUCCESS;
    std::fprintf(stderr, "orrery: write error: %s\n", std::strerror(errno ? errno : EIO));
    return EXIT_FAILURE;
}

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A calculator that uses the same settings file runs already: it comes to the front for this
// launch, and this process ends. A calculator that has ended meanwhile leaves the file to this one.
// A calculator that is still starting answers once it listens, hence the patience.
std::optional<int> HandOverToRunning(platform::InstanceClaim& claim, const std::string& settings)
{
    if (claim.outcome() != platform::InstanceClaim::Outcome::AnotherRuns) return std::nullopt;
    // The running calculator would drop an unfit startup id; one too long would not even fit in the
    // request.
    std::string startupId = EnvironmentValue("DESKTOP_STARTUP_ID");
    if (!platform::RelayableStartupId(startupId)) startupId.clear();
    const platform::InstanceRequest request{startupId, EnvironmentValue("XDG_ACTIVATION_TOKEN")};
    switch (claim.HandOver(request, std::chrono::seconds(10))) {
    case platform::InstanceClaim::HandOverResult::Answered:
        return EXIT_SUCCESS;
    case platform::InstanceClaim::HandOverResult::TookOver:
        return std::nullopt;
    case platform::InstanceClaim::HandOverResult::NoAnswer:
        break;
    }
    Print(stderr, "orrery: the calculator that keeps its settings in " + settings +
                      " runs already (process " + std::to_string(claim.Holder()) +
                      ") but does not answer.\n");
    return EXIT_FAILURE;
}

// Qt passes the launch's startup notification id on to the window manager when the window first
// shows; an id unfit to relay is dropped, and the launcher's notification ends by its own timeout.
void DropUnfitStartupId()
{
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (id != nullptr && !platform::RelayableStartupId(id)) ::unsetenv("DESKTOP_STARTUP_ID");
}

// Build mode needs no running calculator's consent and no display: without one it draws nowhere.
int RecordLanguageFiles(int& argc, char** argv, const app::CommandLine& command)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && command.platform.empty() &&
        !ChoosePlatform(command))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    window::TOrreryApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(window::ApplicationTitle));
    // A settings file of its own, so that recording neither reads the calculator's state nor counts
    // as a first start, which would put a shortcut on the desktop.
    QTemporaryDir settings;
    QFile stored(settings.filePath(QStringLiteral("orrery.ini")));
    if (!settings.isValid() || !stored.open(QIODevice::WriteOnly) || stored.write("[OrreryMain]\r\n") < 0) {
        std::fprintf(stderr, "orrery: cannot make a temporary folder\n");
        return EXIT_FAILURE;
    }
    stored.close();
    window::TOrreryMain OrreryMain(platform::systemTone(),
                                   QFile::encodeName(stored.fileName()).toStdString());
    lang::TLumoBase LumoBase(&application);
    return app::RecordOriginalFiles(OrreryMain, *LumoBase.LanMan, QFile::decodeName(command.folder.c_str()));
}

} // namespace

int main(int argc, char** argv)
{
    // One heap for every thread: the skin's painting thread would otherwise keep a heap of its own
    // for the rest of the program, for the few font tables it happened to allocate first.
    mallopt(M_ARENA_MAX, 1);

    // The command line and the settings file's home are known before Qt starts, so that --help and
    // --version need no display, and a second start needs nothing of Qt at all.
    const std::string executable = platform::ExecutablePath();
    const app::CommandLine command = app::ParseCommandLine(Arguments(argc, argv));
    switch (command.action) {
    case app::CommandAction::ShowHelp:
        return PrintAnswer(app::HelpText(settings::LocateSettings(executable).file));
    case app::CommandAction::ShowVersion:
        return PrintAnswer(app::VersionText());
    case app::CommandAction::Refuse:
        Print(stderr, command.message + "\n");
        return app::UsageStatus;
    case app::CommandAction::BuildLanguage:
        return RecordLanguageFiles(argc, argv, command);
    case app::CommandAction::Run:
        break;
    }
    if (!ChoosePlatform(command)) {
        std::fprintf(stderr,
                     "orrery: no display found: neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is "
                     "set.\norrery: start the calculator from a desktop session, or set one of them.\n");
        return EXIT_FAILURE;
    }
    const std::string settingsPath = settings::SettingsPathFor(executable);
    platform::InstanceClaim claim = platform::InstanceClaim::Claim(settingsPath);
    if (const auto status = HandOverToRunning(claim, settingsPath)) return *status;
    // From here on an end signal stores the state once the window is there, instead of killing the
    // program; until here there was nothing to store, and a waiting second start stays killable.
    const int endSignals = platform::CatchEndSignals();
    g_defaultHandler = qInstallMessageHandler(ReportFatal);
    DropUnfitStartupId();

    window::TOrreryApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(window::ApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Orrery"));

    // The window shows as soon as it is placed; the rest of it, and what follows here, is built
    // while the window system maps it, before the loop paints its first frame.
    window::TOrreryMain OrreryMain(platform::systemTone(), settingsPath,
                                   {QString::fromLatin1(window::ApplicationTitle)});
    // Closing in any other way than the close key still stores the settings; another start of the
    // same calculator brings this window forward.
    window::TShutDown shutDown(OrreryMain, endSignals);
    std::optional<window::TInstanceServer> instanceServer;
    if (claim.outcome() == platform::InstanceClaim::Outcome::Own) {
        g_listeningSocket = claim.SocketPath();
        std::atexit(RemoveSocketAtExit);
        instanceServer.emplace(std::move(claim), OrreryMain);
    }

    // The language data module comes second.
    lang::TLumoBase LumoBase(&application);
    // The window in its language before its first frame.
    OrreryMain.UseLanguages(*LumoBase.LanMan, window::LanguageFolderFor(executable));

    // What the first frame does not need comes after it: the icon. The About box is made when it
    // is first asked for, and its language component links to the window's manager then.
    QObject::connect(&OrreryMain, &window::TOrreryMain::FirstFrameShown, &application, [&] {
        QGuiApplication::setWindowIcon(app::ResourceIcon(QStringLiteral(":/orrery/icon")));
        // Start-up's passing allocations (the skin's painting thread) leave free pages inside the
        // heap; give them back once.
        malloc_trim(0);
    });

    const int status = application.exec();
    g_listeningSocket.clear(); // the server removes it, and a later start may own that name by then
    // Everything is stored; what is left is taking the windows down, which waits for a display
    // that has stopped answering.
    platform::EndWithin(std::chrono::milliseconds(500));
    return status;
}
