// What windows and buttons ask of the subsystems around them: scene changes and moving on to the
// next level (their effects go straight to the sound manager). By default scene changes go to the
// scenes manager; the level controller connects playNextLevel while a level is open (without it a
// skip is refused with a log line). Tests replace them to record the calls.
#pragma once

#include <functional>
#include <string>

namespace qv {

class WindowsHooks {
public:
    WindowsHooks() = delete;

    // Changes the scene (the scene manager's LoadScene(name, false)).
    static inline std::function<void(const std::string&)> loadScene;
    // The level controller's PlayNextLevel(exitIfLoadingError).
    static inline std::function<void(bool)> playNextLevel;

    static void LoadScene(const std::string& name);
    static void PlayNextLevel(bool exitIfLoadingError);

    // Back to the defaults.
    static void Reset();
};

}  // namespace qv
