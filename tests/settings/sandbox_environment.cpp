// Points HOME and the XDG folders into a temporary folder before any test runs, so that nothing
// here ever reaches the real home or configuration.
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class SandboxEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        m_home = std::make_unique<TempFolder>();
        ::setenv("HOME", m_home->path().c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            ::unsetenv(name);
    }
    void TearDown() override { m_home.reset(); }

  private:
    std::unique_ptr<TempFolder> m_home;
};

[[maybe_unused]] const auto* const Sandbox = ::testing::AddGlobalTestEnvironment(new SandboxEnvironment);

} // namespace
