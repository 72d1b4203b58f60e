// The private home of the test suites: HOME and the XDG base folders point into a fresh temporary
// folder for as long as this object lives, and get their former values back afterwards. The main()
// of every test executable puts one in place before the first test, so no test reaches the real
// home, desktop or settings however it is started; a test that needs a home of its own for a while
// (a desktop folder, a session bus that does not exist) puts another one on top.
// private_home.sh lays out the same folders for the scripts that run the real program.
#pragma once

#include "tests/support/temp_folder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PrivateHome
{
  public:
    PrivateHome();
    ~PrivateHome();
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const std::filesystem::path& root() const { return m_folder.path(); }
    std::filesystem::path home() const { return root() / "home"; }
    std::filesystem::path runtime() const { return root() / "runtime"; }

    // Sets one more variable for as long as this home is in place; it too gets its former value back.
    void setVariable(const char* name, const std::string& value);

  private:
    TempFolder m_folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The home that main() puts in place: a fresh private home, except in a death test's child. That
// child is the test program run again inside its parent's home, and it ends with _Exit, so a home
// of its own would be left behind in the temporary folder.
std::optional<PrivateHome> MainPrivateHome(int argc, char** argv);
