// The automation script language: parsing, built-in commands and the game's extensions.
#include "engine/automation/ScriptRunner.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/NodePattern.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace qv {
namespace {

// Runs automation scripts one line at a time. Run trims each line, splits it into a command and
// its arguments, and hands both to Execute, which looks among the registered extensions before it
// tries the built-in commands. Handlers report trouble by throwing ScriptError or
// ExpectationFailed, which Run turns into a message with the line number and an exit code, so the
// first failure ends the script. Commands that wait or send input run the host's frames
// themselves, within the call.
std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Removes one outer pair of quotes and knows no escapes, so quotes further in stay. The size check
// keeps a lone quote, which is both front and back, as it is.
std::string Unquote(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// from_chars ignores the locale and stops at the first character it cannot use, so the test on ptr
// rejects trailing text as in "1.5s". It also accepts "inf" and "nan", which the isfinite test
// turns away.
double ParseNumber(const std::string& word, const char* what) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(value))
        throw ScriptRunner::ScriptError{fmt::format("{} must be a number, got \"{}\"", what, word)};
    return value;
}

// A value too large for long sets ec, so it is an error and not a wrapped number. "2.5" fails as
// well, because parsing stops at the point.
long ParseCount(const std::string& word, const char* what) {
    long value = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size() || value < 0)
        throw ScriptRunner::ScriptError{fmt::format("{} must be a whole number of 0 or more, got \"{}\"", what, word)};
    return value;
}

void NeedWords(const ScriptRunner::Arguments& args, size_t min, size_t max, const char* usage) {
    if (args.words.size() < min || args.words.size() > max)
        throw ScriptRunner::ScriptError{fmt::format("usage: {}", usage)};
}

}  // namespace

// Works on the raw rest and not on the words, so that spacing inside the argument survives. Each
// round drops blanks and then one word: with rest ` Menu/Title "Level  1"` and skip 1, ` "Level
// 1"` is left, which becomes `Level  1` with both spaces. With too few words the result is empty.
std::string ScriptRunner::Arguments::RestAfter(size_t skip) const {
    std::string_view r = rest;
    for (size_t i = 0; i < skip; ++i) {
        size_t b = r.find_first_not_of(" \t");
        if (b == std::string_view::npos) return {};
        r = r.substr(b);
        size_t e = r.find_first_of(" \t");
        r = e == std::string_view::npos ? std::string_view{} : r.substr(e);
    }
    return Unquote(Trim(r));
}

ScriptRunner::ScriptRunner(World& world, AutomationHost& host, std::ostream& errors)
    : world_(world), host_(host), errors_(errors) {}

// The function-local static is built on first use, so commands can be registered from static
// initialisers in other files, whatever order those run in. All runners share the one map.
std::map<std::string, ScriptRunner::Command, std::less<>>& ScriptRunner::Extensions() {
    static std::map<std::string, Command, std::less<>> extensions;
    return extensions;
}

void ScriptRunner::RegisterCommand(std::string name, Command command) {
    Extensions()[std::move(name)] = std::move(command);
}

int ScriptRunner::RunFile(const std::string& path) {
    // Binary mode leaves line endings alone; the "\r" of a Windows line ending is removed by Trim
    // in Run.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors_ << "script error: cannot read script file " << path << "\n";
        return kScriptError;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Run(text.str());
}

// quit_ is not cleared here: after a "quit", another Run on the same runner returns kOk without
// executing a line.
int ScriptRunner::Run(std::string_view script) {
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= script.size() && !quit_) {
        size_t end = script.find('\n', pos);
        if (end == std::string_view::npos) end = script.size();
        std::string line = Trim(script.substr(pos, end - pos));
        // On the last line end equals the script size, so pos passes it and the loop also ends
        // when a blank or comment line skips the break at the bottom.
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so that reported numbers match those
        // in an editor.
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        size_t split = line.find_first_of(" \t");
        std::string command = line.substr(0, split);
        Arguments args;
        // For a command without arguments split is npos. substr(0, npos) above then takes the
        // whole line, but substr(npos) would throw, hence the separate empty case.
        args.rest = split == std::string::npos ? std::string{} : line.substr(split);
        std::istringstream words(args.rest);
        // Splits at whitespace and pays no heed to quotes: "a b" in quotes becomes two words.
        // Arguments that may hold spaces must be read with RestAfter.
        for (std::string w; words >> w;) args.words.push_back(w);
        try {
            Execute(command, args);
        } catch (const ScriptError& e) {
            errors_ << "script error at line " << lineNumber << " (" << command << "): " << e.message << "\n";
            return kScriptError;
        } catch (const ExpectationFailed& e) {
            errors_ << "expectation failed at line " << lineNumber << " (" << command << "): " << e.message << "\n";
            return kExpectationFailed;
        }
        if (end == script.size()) break;
    }
    return kOk;
}

// Never returns null, but the node may be inactive, because FindFirst falls back to an inactive
// match. "tap" checks for that itself, while "expect-text" accepts such a node.
Node* ScriptRunner::RequireNode(const std::string& pattern) const {
    Node* node = NodePattern(pattern).FindFirst(world_);
    if (!node) throw ScriptError{fmt::format("no node matches \"{}\"", pattern)};
    return node;
}

void ScriptRunner::Execute(const std::string& command, const Arguments& args) {
    if (auto it = Extensions().find(command); it != Extensions().end()) {
        // Nothing has checked the number of words at this point; an extension must do so before it
        // indexes them.
        it->second(args, host_);
        return;
    }
    if (command == "frames") {
        NeedWords(args, 1, 1, "frames N");
        long n = ParseCount(args.words[0], "N");
        for (long i = 0; i < n; ++i) host_.RunFrame();
    } else if (command == "wait") {
        NeedWords(args, 1, 1, "wait SECONDS");
        double seconds = ParseNumber(args.words[0], "SECONDS");
        if (seconds < 0) throw ScriptError{"SECONDS must not be negative"};
        // The small margin absorbs rounding in the clock, which could otherwise stop just short of
        // the target and cost one more frame. "wait 0" runs no frame.
        const double until = Time::unscaledTime() + seconds - 1e-9;
        while (Time::unscaledTime() < until) host_.RunFrame();
    } else if (command == "wait-net") {
        NeedWords(args, 0, 1, "wait-net [TIMEOUT]");
        double timeout = args.words.empty() ? 30.0 : ParseNumber(args.words[0], "TIMEOUT");
        auto start = std::chrono::steady_clock::now();
        // A frame runs before the first look at the count, so transfers started in that frame are
        // waited for too. The timeout is measured in real time, not game time, and matters only
        // while something is still pending.
        do {
            host_.RunFramePaced();
            double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (host_.PendingTransfers() > 0 && elapsed > timeout)
                throw ScriptError{fmt::format("{} transfer(s) still pending after {} s", host_.PendingTransfers(), timeout)};
        } while (host_.PendingTransfers() > 0);
    } else if (command == "tap-if") {
        // For what may or may not be on screen (an ad between two levels): taps when it is there.
        NeedWords(args, 1, 1, "tap-if PATH");
        Node* node = NodePattern(args.words[0]).FindFirstActive(world_);
        // A missing or inactive node is no error here, but an active one without a screen area
        // still is.
        if (!node) return;
        auto rect = host_.ScreenRectOf(*node);
        if (!rect) throw ScriptError{fmt::format("node {} has no screen area to tap", node->path())};
        host_.QueuePress(rect->center());
        host_.RunFrame();
        // The rectangle was taken before the press, so the release lands on the same point even if
        // the frame moved or destroyed the node. For the same reason node must not be used after
        // RunFrame.
        host_.QueueRelease(rect->center());
        host_.RunFrame();
    } else if (command == "tap" || command == "tap-at") {
        Vec2 point;
        if (command == "tap") {
            NeedWords(args, 1, 1, "tap PATH");
            Node* node = RequireNode(args.words[0]);
            if (!node->activeInHierarchy()) throw ScriptError{fmt::format("node {} is not active", node->path())};
            auto rect = host_.ScreenRectOf(*node);
            if (!rect) throw ScriptError{fmt::format("node {} has no screen area to tap", node->path())};
            point = rect->center();
        } else {
            NeedWords(args, 2, 2, "tap-at X Y");
            point = {static_cast<float>(ParseNumber(args.words[0], "X")),
                     static_cast<float>(ParseNumber(args.words[1], "Y"))};
        }
        host_.QueuePress(point);
        host_.RunFrame();
        host_.QueueRelease(point);
        host_.RunFrame();
    } else if (command == "key" || command == "key-down" || command == "key-up") {
        NeedWords(args, 1, 1, "key|key-down|key-up NAME");
        Key key = Input::KeyFromName(args.words[0]);
        if (key == Key::Unknown) throw ScriptError{fmt::format("unknown key \"{}\"", args.words[0])};
        // "key" is a press of one frame (it comes up before the next one); "key-down" holds the key
        // over the frames that follow, until "key-up".
        host_.QueueKey(key, command != "key-up");
        host_.RunFrame();
        if (command == "key") host_.QueueKey(key, false);
    } else if (command == "screenshot") {
        NeedWords(args, 1, 1, "screenshot FILE.png");
        std::string error;
        if (!host_.SaveScreenshot(args.words[0], error)) throw ScriptError{fmt::format("screenshot failed: {}", error)};
    } else if (command == "dump") {
        NeedWords(args, 1, 1, "dump FILE.json");
        std::ofstream out(args.words[0], std::ios::binary);
        if (out) out << host_.DumpJson();
        // One test covers both a file that did not open and a write the stream reported as failed.
        if (!out) throw ScriptError{fmt::format("cannot write {}", args.words[0])};
    } else if (command == "expect-scene") {
        NeedWords(args, 1, 1, "expect-scene NAME");
        const std::string& actual = world_.scenes().activeSceneName();
        if (actual != args.words[0])
            throw ExpectationFailed{fmt::format("expected scene \"{}\", found \"{}\"", args.words[0], actual)};
    } else if (command == "expect-node") {
        NeedWords(args, 1, 1, "expect-node PATH");
        NodePattern pattern(args.words[0]);
        if (!pattern.FindFirstActive(world_)) {
            // This second search only serves the message: no active match exists, so a node found
            // now is inactive, and null means that nothing matches the path.
            Node* inactive = pattern.FindFirst(world_);
            throw ExpectationFailed{inactive ? fmt::format("expected an active node \"{}\", found {} inactive",
                                                           args.words[0], inactive->path())
                                             : fmt::format("expected a node \"{}\", found none", args.words[0])};
        }
    } else if (command == "expect-no-node") {
        NeedWords(args, 1, 1, "expect-no-node PATH");
        if (Node* n = NodePattern(args.words[0]).FindFirstActive(world_))
            throw ExpectationFailed{fmt::format("expected no active node \"{}\", found {}", args.words[0], n->path())};
    } else if (command == "expect-text") {
        // There is no upper limit because TEXT may hold spaces. An empty text is expected by
        // writing "", which still counts as the second word.
        if (args.words.size() < 2) throw ScriptError{"usage: expect-text PATH TEXT"};
        Node* node = RequireNode(args.words[0]);
        std::string expected = args.RestAfter(1);
        auto actual = host_.TextOf(*node);
        // A node without a text element is a script error (exit code 2); only a differing text is
        // a failed expectation (3).
        if (!actual) throw ScriptError{fmt::format("node {} has no text element", node->path())};
        if (*actual != expected)
            throw ExpectationFailed{fmt::format("expected text \"{}\" at {}, found \"{}\"", expected, node->path(), *actual)};
    } else if (command == "expect-pref") {
        if (args.words.size() < 2) throw ScriptError{"usage: expect-pref KEY VALUE"};
        std::string expected = args.RestAfter(1);
        auto actual = host_.PreferenceText(args.words[0]);
        // A missing key is a failed expectation, unlike a missing node in "expect-text", which is
        // a script error.
        if (!actual) throw ExpectationFailed{fmt::format("expected preference {} = \"{}\", found none", args.words[0], expected)};
        if (*actual != expected)
            throw ExpectationFailed{
                fmt::format("expected preference {} = \"{}\", found \"{}\"", args.words[0], expected, *actual)};
    } else if (command == "quit") {
        NeedWords(args, 0, 0, "quit");
        quit_ = true;
    } else {
        throw ScriptError{fmt::format("unknown command \"{}\"", command)};
    }
}

}  // namespace qv
