// Operating-system services: opening an address in the browser or store, the device language, quitting.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class OsServices {
public:
    // Starts a program with this argument vector (argv[0] is the program, looked up in PATH)
    // without a shell, and does not wait for it. Returns true when the program was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // True for an address the game may hand to the system: scheme http, https or market (the
    // store's scheme, "market://details?id=..."), followed by "://" and something, made only of
    // printable ASCII (no spaces, no control characters; other characters must be percent-encoded).
    static bool IsOpenableAddress(std::string_view address);

    // Starts `xdg-open <address>` with the address as its single argument. Refused addresses are
    // logged and give false, as does a launcher that fails.
    static bool OpenUrl(std::string_view address);

    // Replaces the launcher used by OpenUrl (tests record the argument vector instead of starting
    // anything). An empty launcher restores the real one. Returns the previous launcher.
    static Launcher SetLauncher(Launcher launcher);
    // The real launcher: fork twice so the program is never left as a zombie, then execvp.
    static bool SpawnDetached(const std::vector<std::string>& argv);

    // The language code of the locale environment: the first non-empty of LC_ALL, LC_MESSAGES and
    // LANG, reduced to its language ("ru_RU.UTF-8" -> "ru", "pt-BR" -> "pt"); "" for C, POSIX or none.
    static std::string DeviceLanguage();
    using Environment = std::function<const char*(const char* name)>;
    static std::string DeviceLanguage(const Environment& env);
    static std::string LanguageFromLocale(std::string_view locale);

    // Asks the main loop to stop at the end of the current frame. Safe to call from a signal handler.
    static void Quit();
    static bool QuitRequested();
    static void ClearQuitRequest();

    // A failure the program cannot run past (a damaged packed resource): the process exits with
    // `code` whenever it ends, and a headless run without a script ends at once. 0 clears it.
    static void SetFailure(int code);
    static int failureCode();
};

}  // namespace qv
