/*
 * Redirects the process environment into a temporary folder tree: every change goes through
 * setVariable, which records the former value in m_saved, and the destructor replays that record.
 */
#include "tests/support/private_home.h"

#include <algorithm>
#include <cstdlib>
#include <ranges>
#include <string_view>

PrivateHome::PrivateHome()
{
    namespace fs = std::filesystem;
    fs::create_directory(home());
    fs::create_directory(runtime());
    // The runtime folder must be private to its user, or the programs that use it refuse it.
    fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
    setVariable("HOME", home().string());
    // The XDG folders under home are only named here, not created, so whoever writes there must
    // create them first.
    setVariable("XDG_CONFIG_HOME", (home() / ".config").string());
    setVariable("XDG_DATA_HOME", (home() / ".local/share").string());
    setVariable("XDG_CACHE_HOME", (home() / ".cache").string());
    setVariable("XDG_STATE_HOME", (home() / ".local/state").string());
    setVariable("XDG_RUNTIME_DIR", runtime().string());
}

PrivateHome::~PrivateHome()
{
    // This body runs before m_folder is destroyed, so the variables stop naming the folder before
    // it goes.
    for (const auto& [name, value] : std::views::reverse(m_saved)) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void PrivateHome::setVariable(const char* name, const std::string& value)
{
    const bool saved =
        std::ranges::any_of(m_saved, [name](const auto& entry) { return entry.first == name; });
    // Only a name's first call saves: an unset variable set to "first", then "second", keeps its
    // nullopt entry and ends up unset again.
    if (!saved) {
        const char* before = std::getenv(name);
        m_saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    }
    ::setenv(name, value.c_str(), 1);
}

std::optional<PrivateHome> MainPrivateHome(int argc, char** argv)
{
    const bool deathTestChild = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::string_view(argument).starts_with("--gtest_internal_run_death_test");
    });
    if (deathTestChild) return std::optional<PrivateHome>();
    // Built inside the optional, since PrivateHome can be neither copied nor moved.
    return std::optional<PrivateHome>(std::in_place);
}
