// The private home that every test executable runs in, and one put on top of it for a while.
#include "tests/support/private_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "<unset>";
}

// A variable as the process was started with it, before main() changed anything.
std::string StartedWith(const std::string& name)
{
    std::ifstream in("/proc/self/environ", std::ios::binary);
    for (std::string entry; std::getline(in, entry, '\0');)
        if (entry.starts_with(name + "=")) return entry.substr(name.size() + 1);
    return "<unset>";
}

// Whatever home the run was started with, the real one or a sandbox of the caller's, the tests
// run in a fresh one of their own.
TEST(PrivateHome, IsPutInPlaceBeforeTheFirstTest)
{
    const fs::path home = Variable("HOME");
    ASSERT_TRUE(fs::is_directory(home)) << home;
    EXPECT_NE(home, StartedWith("HOME"));
    EXPECT_EQ(home, fs::canonical(home)) << "inside a temporary folder named by its canonical path";
    EXPECT_EQ(Variable("XDG_CONFIG_HOME"), (home / ".config").string());
    EXPECT_EQ(Variable("XDG_DATA_HOME"), (home / ".local/share").string());
    EXPECT_EQ(Variable("XDG_CACHE_HOME"), (home / ".cache").string());
    EXPECT_EQ(Variable("XDG_STATE_HOME"), (home / ".local/state").string());
    const fs::path runtime = Variable("XDG_RUNTIME_DIR");
    EXPECT_EQ(runtime, home.parent_path() / "runtime");
    EXPECT_NE(runtime, StartedWith("XDG_RUNTIME_DIR"));
    EXPECT_EQ(ModeOf(runtime), 0700u);
}

TEST(PrivateHome, GivesEveryVariableItsFormerValueBackAndLeavesNoFolder)
{
    const std::string homeBefore = Variable("HOME");
    const std::string runtimeBefore = Variable("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_STATE_HOME");
    ASSERT_EQ(std::getenv("ORRERY_PROBE"), nullptr);
    fs::path root;
    {
        PrivateHome inner;
        root = inner.root();
        EXPECT_EQ(Variable("HOME"), inner.home().string());
        EXPECT_EQ(Variable("XDG_RUNTIME_DIR"), inner.runtime().string());
        EXPECT_EQ(Variable("XDG_STATE_HOME"), (inner.home() / ".local/state").string());
        inner.setVariable("ORRERY_PROBE", "first");
        inner.setVariable("ORRERY_PROBE", "second");
        EXPECT_EQ(Variable("ORRERY_PROBE"), "second");
        EXPECT_TRUE(fs::is_directory(inner.home()));
    }
    EXPECT_EQ(Variable("HOME"), homeBefore);
    EXPECT_EQ(Variable("XDG_RUNTIME_DIR"), runtimeBefore);
    EXPECT_EQ(std::getenv("XDG_STATE_HOME"), nullptr) << "was unset before";
    EXPECT_EQ(std::getenv("ORRERY_PROBE"), nullptr) << "was unset before";
    EXPECT_FALSE(fs::exists(root));
}

// A death test's child runs the test program again from main(); it must stay in its parent's
// home, since it ends without removing one of its own.
TEST(PrivateHome, ADeathTestChildKeepsItsParentsHome)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from the start: only the parent's value is kept.
    ::setenv("ORRERY_PARENT_HOME", Variable("HOME").c_str(), 0);
    EXPECT_EXIT(std::_Exit(Variable("HOME") == Variable("ORRERY_PARENT_HOME") ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    ::unsetenv("ORRERY_PARENT_HOME");
}

} // namespace
