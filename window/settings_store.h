// Writing the settings file off the window's thread: a save of a large file, or of one on a slow
// disk, takes the time it takes while the keys go on answering. Each save writes a copy of the state
// taken when it was asked for; the store at the close is written before the program ends.
#pragma once

#include "engine/orrery_calc.h"
#include "settings/settings_file.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace window {

class TSettingsStore
{
  public:
    explicit TSettingsStore(std::string file);
    // Writes what is still waiting, then ends the thread.
    ~TSettingsStore();
    TSettingsStore(const TSettingsStore&) = delete;
    TSettingsStore& operator=(const TSettingsStore&) = delete;

    // Written on the store's thread. A state still waiting to be written is replaced by this one,
    // which holds every key it would have written.
    void SaveLater(const settings::WindowSettings& window, const engine::TOrreryCalc& calc);
    // Written before this returns, after the save under way, if any; one still waiting is dropped,
    // as this newer state replaces it.
    void SaveNow(const settings::WindowSettings& window, const engine::TOrreryCalc& calc);
    // Returns once every save asked for so far has been written.
    void Wait();
    // From now on nothing is written into the file: it exists, but could not be read at start-up,
    // so what the program holds is not what the file holds. Says so once, with the reason.
    void KeepUntouched(int readError);
    bool KeepsUntouched() const;

  private:
    struct State
    {
        settings::WindowSettings window;
        engine::TOrreryCalc calc;
    };
    void Run();
    void Write(const State& state);
    // Says once on standard error and in the trace what went wrong or was done instead.
    void Report(const std::string& kind, const std::string& message);

    const std::string m_file;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<State> m_waiting;
    bool m_writing = false;
    bool m_stop = false;
    bool m_untouched = false;
    std::set<std::string> m_reported;
    std::thread m_thread;
};

} // namespace window
