// Where the settings file lives: with the user's configuration for an installed program, beside the
// executable for a copy that is not installed.
#pragma once

#include <string>

namespace settings {

// Why the settings file lives where it does.
enum class SettingsHome {
    Installed,         // an installed program: the user's configuration folder
    BesideExecutable,  // a copy that is not installed (build folder, unpacked folder, USB stick)
    FolderNotWritable, // such a copy in a folder that takes no new files: the configuration folder
    FileNotWritable,   // such a copy whose settings file no save can change: the configuration folder
    NoExecutable,      // the executable's path is unknown: the configuration folder
};

struct SettingsLocation
{
    std::string file;
    SettingsHome home = SettingsHome::BesideExecutable;
};

// True when the executable sits where the install rules put it: in PREFIX/bin, with the program's
// menu entry in PREFIX/share/applications (a system or a ~/.local installation, the Debian package).
bool IsInstalledProgram(const std::string& executable);

// Where the settings file of this executable lives, without creating or changing anything. An
// installed program keeps "orrery.ini" in the "orrery" folder of the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). A copy that is not installed keeps it beside itself: its path
// with ".ini" in place of its extension; when that folder takes no new files and no settings file is
// there yet, or when the settings file there is one that no save can change (no write permission, a
// read-only file system), the same file name goes to the configuration folder. The path is kept in
// bytes.
SettingsLocation LocateSettings(const std::string& executable);

// LocateSettings, then makes the file's folder. A settings file in the configuration folder that does
// not exist yet starts as a copy of the one beside the executable, if any: the one an earlier version
// of an installed program left there, or the unwritable one of a copy, so that nothing stored is lost.
std::string SettingsPathFor(const std::string& executable);

} // namespace settings
