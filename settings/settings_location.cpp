#include "settings/settings_location.h"

#include "platform/atomic_file.h"
#include "platform/profile_file.h"
#include "platform/profile_location.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace settings {

bool IsInstalledProgram(const std::filesystem::path& executable)
{
    // The install rules' folders relative to the prefix (GNUInstallDirs: "bin" and "share"). A build
    // folder, an unpacked archive or a copy on a stick has no menu entry in that place.
    const std::filesystem::path binFolder = ORRERY_INSTALL_BINDIR;
    const std::filesystem::path dataFolder = ORRERY_INSTALL_DATADIR;
    if (binFolder.is_absolute() || dataFolder.is_absolute() || executable.empty()) return false;
    std::filesystem::path prefix = executable.parent_path();
    const std::vector<std::filesystem::path> parts(binFolder.begin(), binFolder.end());
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (prefix.filename() != *part) return false;
        prefix = prefix.parent_path();
    }
    std::error_code error;
    return std::filesystem::is_regular_file(
        prefix / dataFolder / "applications" / (std::string(ORRERY_APP_ID) + ".desktop"), error);
}

SettingsLocation LocateSettings(const std::filesystem::path& executable)
{
    const auto withTheUser = [](const std::filesystem::path& name) -> std::optional<std::filesystem::path> {
        const auto config = platform::UserConfigFolder();
        if (!config) return std::nullopt;
        return *config / "orrery" / name;
    };
    if (executable.empty()) {
        if (const auto file = withTheUser("orrery.ini")) return {*file, SettingsHome::NoExecutable};
        return {"orrery.ini", SettingsHome::NoExecutable};
    }
    std::filesystem::path beside = executable;
    beside.replace_extension(".ini");
    const bool installed = IsInstalledProgram(executable);
    SettingsHome elsewhere = SettingsHome::Installed;
    if (!installed) {
        std::error_code error;
        const bool exists = std::filesystem::exists(std::filesystem::symlink_status(beside, error));
        // A regular file that no save could change would keep every session from being stored.
        const bool frozen =
            exists && std::filesystem::is_regular_file(beside, error) && !platform::CanRewriteFile(beside);
        if (!frozen && (exists || platform::CanCreateFilesIn(beside.parent_path())))
            return {beside, SettingsHome::BesideExecutable};
        elsewhere = frozen ? SettingsHome::FileNotWritable : SettingsHome::FolderNotWritable;
    }
    // Without a home folder there is nowhere else to go.
    const auto file = withTheUser(beside.filename());
    if (!file) return {beside, SettingsHome::BesideExecutable};
    return {*file, elsewhere};
}

std::filesystem::path SettingsPathFor(const std::filesystem::path& executable)
{
    const SettingsLocation location = LocateSettings(executable);
    std::error_code error;
    if (location.home != SettingsHome::BesideExecutable)
        std::filesystem::create_directories(location.file.parent_path(), error);
    const bool carriesOver =
        location.home == SettingsHome::Installed || location.home == SettingsHome::FileNotWritable;
    if (carriesOver && !std::filesystem::exists(location.file, error)) {
        // Earlier versions kept an installed program's settings beside it whenever that folder was
        // writable (~/.local/bin), and a copy's unwritable file holds what was stored last: carry
        // either over once, so that nothing stored there is lost.
        std::filesystem::path beside = executable;
        beside.replace_extension(".ini");
        platform::ProfileDocument old;
        if (std::filesystem::is_regular_file(beside, error) && old.load(beside)) old.save(location.file);
    }
    return location.file;
}

} // namespace settings
