// Logging to standard error with a level and a subsystem tag; tests can capture the lines.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace qv {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

    template <typename... Args>
    static void Debug(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, tag, fmt::format(f, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view tag, std::string_view message);
    // Lines below this level are dropped (default: Info).
    static void SetMinimumLevel(LogLevel level);
    // Replaces the standard-error sink; an empty sink restores it. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

}  // namespace qv
