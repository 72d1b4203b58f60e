// The settings file: the window's position and options and the whole engine state, kept between runs.
#pragma once

#include "engine/orrery_calc.h"
#include "settings/design_position.h"
#include "settings/zoom_sizes.h"

#include <optional>
#include <string>

namespace platform {
struct ReplaceResult;
}

namespace settings {

// The window-side values that the settings file holds; the defaults are the design values.
struct WindowSettings
{
    int left = DesignLeft;
    int top = DesignTop;
    bool sound = true;
    bool stayOnTop = true;
    int zoom = DesignZoom; // percent of the design size, one of ZoomSizes
    // The language chosen in the menu, by the name of its file ("de", "pt_BR", "en" for the built-in
    // English); empty while none was ever chosen, and then the file holds no key for it.
    std::string language{};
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
    // The file exists but could not be read, even when asked again (errno in readError): the
    // defaults were taken, and the file must not be stored over with them.
    bool unreadable = false;
    int readError = 0;
};

// Reads every key in order into window and calc, each with the current value as its default. Never
// throws and never writes; a missing or broken file leaves the defaults. Of a file larger than a
// mebibyte only the lines within its first mebibyte are read (platform::ProfileReadLimit).
SettingsReadResult ReadSettings(const std::string& file, WindowSettings& window, engine::TOrreryCalc& calc);

// Writes every key in order into the file in memory, then replaces the file in one atomic step, or
// writes it in place where its folder takes no new file. Of a file larger than a mebibyte, the keys
// within its first mebibyte are edited there, missing keys join the section found there (or a new
// section in front of the first section found there), and every byte beyond is kept as it was.
// A file that changes while it is saved is read again and merged with. False when the file could
// not be written; the old file is then kept as it was. outcome, when given, says what happened.
bool WriteSettings(const std::string& file, const WindowSettings& window, const engine::TOrreryCalc& calc,
                   platform::ReplaceResult* outcome = nullptr);

} // namespace settings
