// Desktop shortcut: toggle and existence semantics, the folder rules, the entry's bytes, and real
// launches of entries written for executables in awkward folders.
#include "shell/desktop_entry.h"
#include "shell/desktop_shortcut.h"
#include "shell_sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;
using shell::CSIDL_DESKTOPDIRECTORY;

namespace {

const QString Name = QStringLiteral("Orrery");
// The line break is there on purpose: a desktop entry has one line per key, so it must arrive in
// the Comment key as escapes.
const QString Description = QStringLiteral("Orrery\r\nhttps://orrery.example.org");

// A file that is missing or can't be opened reads as empty, which is also what the launch test
// relies on to tell that a program never started.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns nothing because ASSERT_TRUE needs a void function; a failure leaves this helper only,
// and the calling test goes on. The file is closed on return, so the bytes are there for the next
// reader.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void toggle(const QString& target)
{
    shell::ToggleDesktopShortcut(target, Name, Description, CSIDL_DESKTOPDIRECTORY);
}
bool exists()
{
    return shell::DesktopShortcutExists(Name, CSIDL_DESKTOPDIRECTORY);
}

// Runs a tool with a time limit; the exit code, or -1 when it did not finish or could not start.
int run(const QString& program, const QStringList& args, QByteArray* output = nullptr,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Error messages land in the same output, so a failing tool's own words show up in the test
    // report.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Also false when the program could not be started. The process is then killed and given two
    // more seconds to go, and `output` keeps whatever it held before.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    if (output) *output = p.readAll();
    // A crash counts as -1 as well, so no caller can take it for a normal exit code.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// gtest builds a new fixture for each test, so each one starts with its own empty desktop.
class DesktopShortcut : public ::testing::Test
{
  protected:
    ShellSandbox box;
    // Just a path: these tests do not put a program there, since writing an entry does not depend
    // on the target being present.
    QString target() const { return box.root() + "/bin/orrery"; }
};

} // namespace

TEST_F(DesktopShortcut, ToggleCreatesThenDeletes)
{
    ASSERT_FALSE(exists());
    toggle(target());
    EXPECT_TRUE(exists());
    EXPECT_TRUE(QFile::exists(box.entryIn(box.desktop())));
    toggle(target());
    EXPECT_FALSE(exists());
    // Looks through the whole sandbox, so an entry left behind in another folder would be noticed
    // too.
    EXPECT_TRUE(box.entriesAnywhere().isEmpty());
}

// Only the file name decides whether a shortcut exists. This entry is a link the user made, yet it
// counts: creating leaves its bytes alone, and toggling removes it.
TEST_F(DesktopShortcut, ToggleDeletesAFileOfThatNameAndCreateIfAbsentKeepsIt)
{
    const QByteArray users = "[Desktop Entry]\nType=Link\nName=Mine\nURL=https://example.org\n";
    writeFile(box.entryIn(box.desktop()), users);
    shell::CreateDesktopShortcutIfAbsent(target(), Name, Description, CSIDL_DESKTOPDIRECTORY);
    EXPECT_EQ(readAll(box.entryIn(box.desktop())), users);
    toggle(target());
    EXPECT_FALSE(exists());
}

TEST_F(DesktopShortcut, CreateIfAbsentCreatesOnAnEmptyDesktop)
{
    shell::CreateDesktopShortcutIfAbsent(target(), Name, Description, CSIDL_DESKTOPDIRECTORY);
    EXPECT_TRUE(exists());
    shell::CreateDesktopShortcutIfAbsent(target(), Name, Description, CSIDL_DESKTOPDIRECTORY);
    EXPECT_TRUE(exists()); // a second first start never removes it
}

// Compares the complete file, so a new key, another order or different spacing fails here. In the
// Comment line the carriage return and line feed appear as the two-character escapes \r and \n.
TEST_F(DesktopShortcut, EntryHoldsTheProgramsKeysAndIsExecutable)
{
    toggle(target());
    const QString file = box.entryIn(box.desktop());
    const QByteArray expected = "[Desktop Entry]\n"
                                "Version=1.0\n"
                                "Type=Application\n"
                                "Name=Orrery\n"
                                "Comment=Orrery\\r\\nhttps://orrery.example.org\n"
                                "Exec=\"" +
                                target().toUtf8() +
                                "\"\n"
                                "Path=" +
                                box.root().toUtf8() +
                                "/bin\n"
                                "Icon=org.example.Orrery\n"
                                "Terminal=false\n";
    EXPECT_EQ(readAll(file), expected);
    const auto exe = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(file) & exe, exe);
    // Others may run the entry but not change it, since it decides which program is started.
    EXPECT_FALSE(QFile::permissions(file) & (QFileDevice::WriteGroup | QFileDevice::WriteOther));

    QByteArray report;
    // A machine without the tool fails the test instead of passing it unchecked.
    ASSERT_FALSE(QStandardPaths::findExecutable("desktop-file-validate").isEmpty());
    EXPECT_EQ(run("desktop-file-validate", {file}, &report), 0) << report.constData();
}

TEST_F(DesktopShortcut, MarksTheEntryTrustedWhereTheDesktopOffersIt)
{
    // A private session bus, through which gio reaches the metadata store GNOME's desktop reads.
    ASSERT_FALSE(QStandardPaths::findExecutable("dbus-daemon").isEmpty());
    QProcess bus;
    // `timeout` ends the bus after 30 seconds even if the test dies before it can. The bus prints
    // its address on standard output, where the test reads it as the first line.
    bus.start("timeout", {"30", "dbus-daemon", "--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QByteArray address = bus.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    // Must come before the toggle: the sandbox had set an address that leads nowhere, and programs
    // started from here on inherit this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address); // the sandbox puts the old value back

    toggle(target());
    QByteArray info;
    // The exit code is not looked at; the expectation on the output below decides, and it shows
    // that output when it fails.
    run("gio", {"info", "--attributes=metadata::trusted", box.entryIn(box.desktop())}, &info);
    bus.terminate();
    bus.waitForFinished(3000);
    EXPECT_TRUE(info.contains("metadata::trusted: true")) << info.constData();
}

// The folder name has a non-ASCII letter and the configured value starts with an unexpanded $HOME,
// so both the expansion and the UTF-8 reading are tested. ~/Desktop exists as well but must stay
// empty, hence the comparison with exactly one path.
TEST_F(DesktopShortcut, UsesTheXdgDesktopFolder)
{
    const QString localised = box.home() + QString::fromUtf8("/Arbeitsfläche");
    QDir().mkpath(localised);
    box.setDesktopDir(QString::fromUtf8("$HOME/Arbeitsfläche"));
    toggle(target());
    EXPECT_EQ(box.entriesAnywhere(), QStringList{box.entryIn(localised)});
    EXPECT_TRUE(exists());
}

struct NoDesktopCase
{
    const char* name;
    const char* desktopDir; // XDG_DESKTOP_DIR, or null for ~/Desktop
    bool removeDesktop;     // take ~/Desktop away
    bool emptyTarget;       // the executable's path is unknown
    int folderId;
};

void PrintTo(const NoDesktopCase& row, std::ostream* out)
{
    *out << row.name;
}

class NoDesktop : public ::testing::TestWithParam<NoDesktopCase>
{
};

// With no usable desktop both calls must return quietly: an exception would fail the test just as
// a written file would. The sandbox is local because the fixture carries only the parameter.
TEST_P(NoDesktop, WritesNothingAnywhere)
{
    ShellSandbox box;
    const NoDesktopCase& c = GetParam();
    if (c.desktopDir) box.setDesktopDir(c.desktopDir);
    // Has to happen before the calls under test; the last expectation then shows that neither of
    // them made the folder again.
    if (c.removeDesktop) QDir(box.desktop()).removeRecursively();
    const QString target = c.emptyTarget ? QString() : box.root() + "/bin/orrery";
    shell::ToggleDesktopShortcut(target, Name, Description, c.folderId);
    shell::CreateDesktopShortcutIfAbsent(target, Name, Description, c.folderId);
    EXPECT_FALSE(shell::DesktopShortcutExists(Name, c.folderId));
    EXPECT_TRUE(box.entriesAnywhere().isEmpty()) << box.entriesAnywhere().join(", ").toStdString();
    EXPECT_EQ(QFileInfo::exists(box.desktop()), !c.removeDesktop); // never creates the folder
}

// A value of "$HOME/" is the xdg-user-dirs way to say that there is no desktop folder, so the home
// folder must not receive the entry. Schreibtisch is configured but never created. The last two
// rows have a good desktop and fail on the empty target and on the folder id.
INSTANTIATE_TEST_SUITE_P(
    DesktopShortcut, NoDesktop,
    ::testing::Values(
        NoDesktopCase{"DesktopSwitchedOffToHome", "$HOME/", false, false, CSIDL_DESKTOPDIRECTORY},
        NoDesktopCase{"DesktopFolderMissing", "$HOME/Schreibtisch", false, false, CSIDL_DESKTOPDIRECTORY},
        NoDesktopCase{"DefaultDesktopMissing", nullptr, true, false, CSIDL_DESKTOPDIRECTORY},
        NoDesktopCase{"ExecutablePathUnknown", nullptr, false, true, CSIDL_DESKTOPDIRECTORY},
        NoDesktopCase{"OtherFolderId", nullptr, false, false, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase
{
    const char* name;
    const char* target; // under the sandbox root unless it starts with "!"
};

void PrintTo(const RefusedCase& row, std::ostream* out)
{
    *out << row.name;
}

class RefusedTarget : public ::testing::TestWithParam<RefusedCase>
{
};

// Both ways to create an entry must throw before they touch the disk. The desktop is checked after
// each, then a file is put there, because toggling would otherwise delete it and the user would
// lose it for nothing.
TEST_P(RefusedTarget, ThrowsAndTouchesNothing)
{
    ShellSandbox box;
    const QString raw = QString::fromUtf8(GetParam().target);
    const QString target = raw.startsWith('!') ? raw.mid(1) : box.root() + raw;
    EXPECT_THROW(toggle(target), std::runtime_error);
    EXPECT_TRUE(box.entriesAnywhere().isEmpty());
    EXPECT_THROW(shell::CreateDesktopShortcutIfAbsent(target, Name, Description, CSIDL_DESKTOPDIRECTORY),
                 std::runtime_error);
    EXPECT_TRUE(box.entriesAnywhere().isEmpty());

    // A file already there stays: the fault comes before anything is deleted.
    writeFile(box.entryIn(box.desktop()), "mine");
    EXPECT_THROW(toggle(target), std::runtime_error);
    EXPECT_EQ(readAll(box.entryIn(box.desktop())), "mine");
}

// A path with "%" is started through env, which takes an argument with "=" for a variable
// assignment, so the two together can't be written. Bell and escape are refused, while tab, line
// feed and carriage return are accepted in the launch test. A \x escape runs on over hex digits,
// so the character after it must not be one.
INSTANTIATE_TEST_SUITE_P(DesktopShortcut, RefusedTarget,
                         ::testing::Values(RefusedCase{"PercentWithEquals", "/100%=full/calc prog"},
                                           RefusedCase{"ControlCharacter", "/bell\x07/calc prog"},
                                           RefusedCase{"Escape", "/esc\x1b[0m/calc prog"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopShortcutMessage, NamesThePathAndTheReason)
{
    try {
        shell::ExecValue("/opt/100%=x/orrery");
        // Leaves the test when nothing was thrown; an exception of another type passes the handler
        // and is reported by gtest.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No desktop shortcut can start \"/opt/100%=x/orrery\": "
                               "the path contains both \"%\" and \"=\"");
    }
}

struct ExecCase
{
    const char* name;
    const char* path;
    const char* exec; // as it stands in the file
};

void PrintTo(const ExecCase& row, std::ostream* out)
{
    *out << row.name;
}

class ExecEscaping : public ::testing::TestWithParam<ExecCase>
{
};

// Two layers apply in turn. Quoting puts a backslash before a double quote, backquote, dollar or
// backslash; the file format then doubles each backslash. So $ becomes \$ and then \\$, and one
// backslash becomes two and then four.
TEST_P(ExecEscaping, QuotesAndEscapesInLayers)
{
    EXPECT_EQ(shell::ExecValue(QString::fromUtf8(GetParam().path)).toStdString(), GetParam().exec);
}

// The expected values are raw strings, so they read just as in the file: the line break row
// expects a backslash and an n. A percent sign is doubled, since a single one starts a field code,
// and env goes in front; an equals sign alone needs neither.
INSTANTIATE_TEST_SUITE_P(DesktopEntry, ExecEscaping,
                         ::testing::Values(ExecCase{"Blank", "/a b/calc", R"("/a b/calc")"},
                                           ExecCase{"Dollar", "/a$b/calc", R"("/a\\$b/calc")"},
                                           ExecCase{"Backslash", "/a\\b/calc", R"("/a\\\\b/calc")"},
                                           ExecCase{"Quote", "/a\"b/calc", R"("/a\\"b/calc")"},
                                           ExecCase{"Backquote", "/a`b/calc", R"("/a\\`b/calc")"},
                                           ExecCase{"LineBreak", "/a\nb/calc", R"("/a\nb/calc")"},
                                           ExecCase{"Percent", "/100%/calc", R"(env "/100%%/calc")"},
                                           ExecCase{"EqualsWithoutPercent", "/a=b/calc", R"("/a=b/calc")"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The entry's real test: GLib's launcher reads it back and starts the probe, which records the path
// it was started by and its working folder.
TEST(DesktopShortcutLaunch, StartsExactlyTheExecutableInAwkwardFolders)
{
    ShellSandbox box;
    ASSERT_FALSE(QStandardPaths::findExecutable("gio").isEmpty());
    const QStringList folders = {"My Calc",
                                 " leading space",
                                 "trailing space ",
                                 "tab\there",
                                 "new\nline",
                                 "cr\rhere",
                                 "dq\"uote",
                                 "\"",
                                 "it's",
                                 "'",
                                 "back\\slash",
                                 "two\\\\backslashes",
                                 "trailing\\",
                                 "\\",
                                 "dollar$HOME",
                                 "sub$(id)",
                                 "back`tick`",
                                 "$",
                                 "100%",
                                 "pct%f",
                                 "pct%%",
                                 "pct%u%F",
                                 "%",
                                 "eq=sign",
                                 "hash#",
                                 "semi;colon",
                                 "amp&pipe|",
                                 "lt<gt>",
                                 "star*q?",
                                 "tilde~",
                                 "paren()",
                                 "brace{}[]",
                                 "-dash",
                                 QString::fromUtf8("Rechner ü 計算 🧮")};
    // What the second loop needs to check a start after the entry itself has been deleted.
    struct Launch
    {
        QString folder, target, record;
    };
    std::vector<Launch> launches;
    QByteArray report;
    // Each round writes, validates, launches and removes one entry. The waiting is left to a
    // second loop, so slow starts overlap instead of adding up.
    for (int i = 0; i < folders.size(); ++i) {
        const QString folder = box.root() + "/paths/" + folders[i];
        ASSERT_TRUE(QDir().mkpath(folder));
        // The blank in the file name means that each path needs quoting, even where the folder
        // name is plain.
        const QString target = folder + "/calc prog";
        ASSERT_TRUE(QFile::copy(ORRERY_SHORTCUT_PROBE, target));
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);

        toggle(target);
        const QString entry = box.entryIn(box.desktop());
        ASSERT_TRUE(QFile::exists(entry)) << folders[i].toStdString();
        EXPECT_EQ(run("desktop-file-validate", {entry}, &report), 0)
            << folders[i].toStdString() << ": " << report.constData();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Numbered by round, so a late program can't write over another's record, and the awkward
        // folder name stays out of this path.
        const QString record = box.root() + "/record-" + QString::number(i);
        env.insert("ORRERY_PROBE_OUT", record);
        // An exit code of 0 says only that the launch was accepted; the program may still be
        // starting, so its record is awaited later.
        EXPECT_EQ(run("gio", {"launch", entry}, &report, env), 0)
            << folders[i].toStdString() << ": " << report.constData();
        // Takes the entry away again. If it stayed, the next round's toggle would delete instead
        // of create, hence the ASSERT that follows.
        toggle(target);
        ASSERT_FALSE(exists());
        launches.push_back({folder, target, record});
    }
    // One deadline for all the launches together: if several never start, the test still waits
    // about ten seconds in total, not ten for each.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    for (const Launch& l : launches) {
        // Existence is enough to wait for, because the probe writes under another name and renames
        // the finished file.
        while (!QFile::exists(l.record) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(10ms);
        // Path, zero byte, folder, zero byte splits into three fields, the last one empty. A
        // record that never came reads as empty and gives a single field, so the ASSERT stops
        // before the fields are indexed.
        const QList<QByteArray> fields = readAll(l.record).split('\0');
        ASSERT_EQ(fields.size(), 3) << "not started: " << l.target.toStdString();
        EXPECT_EQ(QString::fromUtf8(fields[0]), l.target);
        // The working folder comes from the entry's Path key, so this checks that its escaping
        // survives the round trip as well as that of Exec.
        EXPECT_EQ(QString::fromUtf8(fields[1]), l.folder);
    }
}
