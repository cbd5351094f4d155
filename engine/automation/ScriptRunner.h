// Runs an automation script: one command a line, "#" starts a comment, blank lines are skipped.
// Exit codes: 0 when the script ends (or at "quit"), 2 for a script error (unknown command,
// node not found, bad argument), 3 for a failed expectation. Errors name the line on stderr.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class AutomationHost;
class World;

class ScriptRunner {
public:
    static constexpr int kOk = 0;
    static constexpr int kScriptError = 2;
    static constexpr int kExpectationFailed = 3;

    // Thrown by command handlers (built-in or registered) to end the script.
    struct ScriptError {
        std::string message;
    };
    struct ExpectationFailed {
        std::string message;
    };

    // A command's arguments: the words after the command, and the raw rest of the line.
    struct Arguments {
        std::vector<std::string> words;
        std::string rest;
        // The text after the first `skip` words (for arguments that may hold spaces), unquoted.
        std::string RestAfter(size_t skip) const;
    };
    using Command = std::function<void(const Arguments&, AutomationHost&)>;

    ScriptRunner(World& world, AutomationHost& host, std::ostream& errors);

    // The extension point for the game's own commands; a registered name replaces a built-in one.
    static void RegisterCommand(std::string name, Command command);

    int Run(std::string_view script);
    int RunFile(const std::string& path);
    bool quitRequested() const { return quit_; }

private:
    void Execute(const std::string& command, const Arguments& args);
    class Node* RequireNode(const std::string& pattern) const;
    static std::map<std::string, Command, std::less<>>& Extensions();

    World& world_;
    AutomationHost& host_;
    std::ostream& errors_;
    bool quit_ = false;
};

}  // namespace qv
