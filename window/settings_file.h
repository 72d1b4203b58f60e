// The settings file: the window's position and options and the whole engine state, kept between runs.
#pragma once

#include "engine/orrery_calc.h"
#include "window/design_position.h"

#include <filesystem>
#include <optional>

namespace window {

// The window-side values that the settings file holds; the defaults are the design values.
struct WindowSettings
{
    int left = DesignLeft;
    int top = DesignTop;
    bool sound = true;
    bool stayOnTop = true;
};

struct SettingsReadResult
{
    bool hadSection = false; // the file held the section "OrreryMain" when the reading began
    // False when a number beyond the double range ended the reading; the annunciator, the check
    // mark and the stay-on-top steps are then skipped.
    bool complete = false;
    // The value read for "StayOnTop" (the current option when the key is missing or unreadable);
    // set exactly when complete. ReadSettings leaves window.stayOnTop alone: applying it is the
    // window's step, which writes the file when the value differs.
    std::optional<bool> stayOnTop;
};

// Reads every key in order into window and calc, each with the current value as its default. Never
// throws and never writes; a missing or broken file leaves the defaults.
SettingsReadResult ReadSettings(const std::filesystem::path& file, WindowSettings& window,
                                engine::TOrreryCalc& calc);

// Writes every key in order into the file in memory, then replaces the file in one atomic step.
// False when the file could not be written; the old file is then kept as it was.
bool WriteSettings(const std::filesystem::path& file, const WindowSettings& window,
                   const engine::TOrreryCalc& calc);

// Why the settings file lives where it does.
enum class SettingsHome {
    Installed,         // an installed program: the user's configuration folder
    BesideExecutable,  // a copy that is not installed (build folder, unpacked folder, USB stick)
    FolderNotWritable, // such a copy in a folder that takes no new files: the configuration folder
    NoExecutable,      // the executable's path is unknown: the configuration folder
};

struct SettingsLocation
{
    std::filesystem::path file;
    SettingsHome home = SettingsHome::BesideExecutable;
};

// True when the executable sits where the install rules put it: in PREFIX/bin, with the program's
// menu entry in PREFIX/share/applications (a system or a ~/.local installation, the Debian package).
bool IsInstalledProgram(const std::filesystem::path& executable);

// Where the settings file of this executable lives, without creating or changing anything. An
// installed program keeps "orrery.ini" in the "orrery" folder of the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). A copy that is not installed keeps it beside itself: its path
// with ".ini" in place of its extension; when that folder takes no new files and no settings file is
// there yet, the same file name goes to the configuration folder. The path is kept in bytes.
SettingsLocation LocateSettings(const std::filesystem::path& executable);

// LocateSettings, then makes the file's folder. An installed program whose configuration folder holds
// no settings file yet takes over one that an earlier version left beside the executable.
std::filesystem::path SettingsPathFor(const std::filesystem::path& executable);

} // namespace window
