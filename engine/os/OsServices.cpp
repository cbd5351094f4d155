// Address opening through xdg-open without a shell, locale language lookup and the quit request.
#include "engine/os/OsServices.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace qv {
namespace {

// Hands addresses to the desktop, reads the user's language from the environment and keeps two
// process-wide values, the quit request and the failure code. OpenUrl checks the address and
// passes an argument vector to the installed launcher, or to SpawnDetached when none is set.
// SpawnDetached waits just long enough to learn whether exec worked. The quit and failure values
// are atomics that the functions here only store and load; acting on them is left to the caller.
constexpr const char* kTag = "os";
constexpr std::size_t kMaxAddressLength = 4096;

std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_failureCode{0};

OsServices::Launcher& CurrentLauncher() {
    static OsServices::Launcher launcher;
    return launcher;
}

// Handles ASCII only, so the result does not depend on the process locale as tolower would.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool OsServices::IsOpenableAddress(std::string_view address) {
    if (address.empty() || address.size() > kMaxAddressLength) return false;
    for (char c : address) {
        // Plain char may be signed; the cast makes bytes from 0x80 up compare as large values.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) return false;
    }
    std::size_t separator = address.find("://");
    if (separator == std::string_view::npos || separator + 3 >= address.size()) return false;
    std::string scheme;
    for (char c : address.substr(0, separator)) scheme += Lower(c);
    return scheme == "http" || scheme == "https" || scheme == "market";
}

bool OsServices::OpenUrl(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        Log::Error(kTag, "refusing to open address '{}'", address);
        return false;
    }
    std::vector<std::string> argv = {"xdg-open", std::string(address)};
    const Launcher& launcher = CurrentLauncher();
    bool started = launcher ? launcher(argv) : SpawnDetached(argv);
    if (!started) Log::Error(kTag, "could not start xdg-open for {}", address);
    return started;
}

OsServices::Launcher OsServices::SetLauncher(Launcher launcher) {
    // The old launcher is moved out and handed back, so a caller can restore it with a second
    // call.
    Launcher previous = std::move(CurrentLauncher());
    CurrentLauncher() = std::move(launcher);
    return previous;
}

bool OsServices::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Everything the children need is built before fork: after it only async-signal-safe calls.
    std::vector<char*> args;
    // The pointers refer into argv, which outlives them; the const_cast is there because execvp
    // takes non-const pointers.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // The grandchild reports an exec failure through this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            // A session of its own detaches the program from the game's terminal, and /dev/null
            // keeps it from reading the game's input.
            setsid();
            int devnull = open("/dev/null", O_RDONLY);
            if (devnull >= 0) dup2(devnull, STDIN_FILENO);
            execvp(args[0], args.data());
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
            // _exit skips the exit handlers and stdio buffers copied from the game, which exit
            // would run and flush a second time.
            _exit(127);
        }
        if (grandchild < 0) {
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
        }
        // The middle process ends at once, so the grandchild is adopted by the system and the
        // parent has only this short-lived child to reap.
        _exit(0);
    }
    // The parent's own write end has to be closed, or the read below would never see the end of
    // the pipe.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {
        Log::Warning(kTag, "cannot start {}: {}", argv[0], std::strerror(error));
        return false;
    }
    // Zero bytes means the pipe closed without a report, so exec succeeded; a negative count is a
    // failed read and counts as not started.
    return got == 0;
}

// Cuts at the first separator and accepts two or three ASCII letters: "en_US.UTF-8" gives "en",
// while "C.UTF-8" leaves one letter and gives "".
std::string OsServices::LanguageFromLocale(std::string_view locale) {
    std::size_t end = locale.find_first_of("_-.@");
    std::string_view language = locale.substr(0, end);
    if (language.size() < 2 || language.size() > 3) return "";  // also covers "C"
    std::string code;
    for (char c : language) {
        char lower = Lower(c);
        if (lower < 'a' || lower > 'z') return "";
        code += lower;
    }
    if (code == "posix") return "";
    return code;
}

std::string OsServices::DeviceLanguage(const Environment& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env(name);
        // The first variable that is set decides, even if it yields no language: LC_ALL=C with
        // LANG=ru_RU gives "", not "ru".
        if (value && *value) return LanguageFromLocale(value);
    }
    return "";
}

std::string OsServices::DeviceLanguage() {
    return DeviceLanguage([](const char* name) -> const char* { return std::getenv(name); });
}

void OsServices::Quit() {
    g_quitRequested.store(true);
}
bool OsServices::QuitRequested() {
    return g_quitRequested.load();
}
void OsServices::SetFailure(int code) {
    g_failureCode.store(code);
}
int OsServices::failureCode() {
    return g_failureCode.load();
}
// Leaves the failure code as it is; that is reset separately through SetFailure(0).
void OsServices::ClearQuitRequest() {
    g_quitRequested.store(false);
}

}  // namespace qv
