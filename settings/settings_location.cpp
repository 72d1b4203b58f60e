#include "settings/settings_location.h"

#include "platform/atomic_file.h"
#include "platform/path_resolve.h"
#include "platform/path_text.h"
#include "platform/profile_file.h"
#include "platform/profile_location.h"

#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace settings {
namespace {

// The settings file's name beside the executable: its path with ".ini" in place of its extension.
std::string BesideExecutable(const std::string& executable)
{
    return platform::ReplaceExtension(executable, ".ini");
}

} // namespace

bool IsInstalledProgram(const std::string& executable)
{
    // The install rules' folders relative to the prefix (GNUInstallDirs: "bin" and "share"). A build
    // folder, an unpacked archive or a copy on a stick has no menu entry in that place.
    constexpr std::string_view BinFolder = ORRERY_INSTALL_BINDIR;
    constexpr std::string_view DataFolder = ORRERY_INSTALL_DATADIR;
    if (platform::IsAbsolutePath(BinFolder) || platform::IsAbsolutePath(DataFolder) || executable.empty())
        return false;
    std::string_view prefix = platform::ParentOf(executable);
    const std::vector<std::string_view> parts = platform::PathParts(BinFolder);
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!platform::SamePath(platform::FileNameOf(prefix), *part)) return false;
        prefix = platform::ParentOf(prefix);
    }
    const std::string applications =
        platform::JoinPath(platform::JoinPath(prefix, DataFolder), "applications");
    return platform::IsRegularFilePath(
        platform::JoinPath(applications, std::string(ORRERY_APP_ID) + ".desktop"));
}

SettingsLocation LocateSettings(const std::string& executable)
{
    const auto withTheUser = [](std::string_view name) -> std::optional<std::string> {
        const auto config = platform::UserConfigFolder();
        if (!config) return std::nullopt;
        return platform::JoinPath(platform::JoinPath(*config, "orrery"), name);
    };
    if (executable.empty()) {
        if (const auto file = withTheUser("orrery.ini")) return {*file, SettingsHome::NoExecutable};
        return {"orrery.ini", SettingsHome::NoExecutable};
    }
    const std::string beside = BesideExecutable(executable);
    const bool installed = IsInstalledProgram(executable);
    SettingsHome elsewhere = SettingsHome::Installed;
    if (!installed) {
        struct stat link = {};
        const bool exists = ::lstat(beside.c_str(), &link) == 0;
        // A regular file that no save could change would keep every session from being stored.
        const bool frozen =
            exists && platform::IsRegularFilePath(beside) && !platform::CanRewriteFile(beside);
        if (!frozen && (exists || platform::CanCreateFilesIn(std::string(platform::ParentOf(beside)))))
            return {beside, SettingsHome::BesideExecutable};
        elsewhere = frozen ? SettingsHome::FileNotWritable : SettingsHome::FolderNotWritable;
    }
    // Without a home folder there is nowhere else to go.
    const auto file = withTheUser(platform::FileNameOf(beside));
    if (!file) return {beside, SettingsHome::BesideExecutable};
    return {*file, elsewhere};
}

std::string SettingsPathFor(const std::string& executable)
{
    const SettingsLocation location = LocateSettings(executable);
    if (location.home != SettingsHome::BesideExecutable)
        platform::CreateFolders(platform::ParentOf(location.file));
    const bool carriesOver =
        location.home == SettingsHome::Installed || location.home == SettingsHome::FileNotWritable;
    if (carriesOver && !platform::PathExists(location.file)) {
        // Earlier versions kept an installed program's settings beside it whenever that folder was
        // writable (~/.local/bin), and a copy's unwritable file holds what was stored last: carry
        // either over once, so that nothing stored there is lost.
        const std::string beside = BesideExecutable(executable);
        platform::ProfileDocument old;
        if (platform::IsRegularFilePath(beside) && old.load(beside)) old.save(location.file);
    }
    return location.file;
}

} // namespace settings
