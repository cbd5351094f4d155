// The script language against a recording host: every command, node patterns and exit codes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/NodePattern.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// Runs scripts against a small node tree and a host that records instead of drawing or sending
// input. The fixture gives each script a new ScriptRunner, which calls back into this host to step
// frames, queue input and look up text, preferences and screen areas. Input events carry the
// number of frames run so far, so a test can check both their order and their timing. Run returns
// 0 for success, 2 for a script that cannot be carried out and 3 for a failed expectation. The
// NodePattern tests at the end call the matcher directly.
class FakeHost : public AutomationHost {
public:
    explicit FakeHost(World& w) : world_(w) {}
    void RunFrame() override {
        ++frames;
        world_.Frame(1.0f / 60);
    }
    void RunFramePaced() override {
        // Counted apart from `frames`, so a network wait does not move the stamps on recorded
        // events.
        ++pacedFrames;
        // All transfers finish together when the countdown reaches zero: with pending 2 and a
        // countdown of 4, the fourth paced frame clears both. The countdown moves only while
        // something is pending.
        if (pending > 0 && --framesUntilNetDone == 0) pending = 0;
        world_.Frame(1.0f / 60);
    }
    int PendingTransfers() const override { return pending; }
    void QueuePress(Vec2 p) override { events.push_back(fmt::format("press {} {} @{}", p.x, p.y, frames)); }
    void QueueRelease(Vec2 p) override { events.push_back(fmt::format("release {} {} @{}", p.x, p.y, frames)); }
    void QueueKey(Key k, bool down) override {
        events.push_back(fmt::format("key{} {} @{}", down ? "-down" : "-up", static_cast<int>(k), frames));
    }
    bool SaveScreenshot(const std::string& path, std::string& error) override {
        shots.push_back(path);
        // Set on success too, so the text means something only when the result is false.
        error = "no renderer";
        return screenshotWorks;
    }
    std::string DumpJson() override { return "{\"scene\":\"x\"}"; }
    std::optional<Rect> ScreenRectOf(const Node& node) override {
        if (node.name() == "NoRect") return std::nullopt;
        // Every node but NoRect gets the same area, so any tap on a node lands at its centre: 10 +
        // 100 / 2 = 60 and 20 + 50 / 2 = 45.
        return Rect{10, 20, 100, 50};
    }
    std::optional<std::string> TextOf(const Node& node) override {
        // Looked up by the node's own name, not its path, so two nodes with one name would share a
        // text.
        auto it = texts.find(node.name());
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> PreferenceText(const std::string& key) override {
        auto it = prefs.find(key);
        if (it == prefs.end()) return std::nullopt;
        return it->second;
    }

    World& world_;
    // `framesUntilNetDone` has to be set to a positive number along with `pending`; from zero or
    // below, the countdown moves away from its end.
    int frames = 0, pacedFrames = 0, pending = 0, framesUntilNetDone = 0;
    bool screenshotWorks = true;
    std::vector<std::string> events, shots;
    std::map<std::string, std::string> texts, prefs;
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    // Image1 is there but inactive, NoRect has no screen area, and only Title has a text. The
    // tests for skipped, refused and failing commands depend on these three differences.
    ScriptRunnerTest() : host_(world_) {
        Node* level = world_.CreateRoot("Level");
        Node* images = level->AddChild("Images");
        images->AddChild("Image0");
        images->AddChild("Image1")->SetActive(false);
        Node* window = world_.CreateRoot("Windows")->AddChild("HintWindow");
        window->AddChild("Panel")->AddChild("Buttons")->AddChild("BuyButton");
        window->AddChild("Title");
        window->AddChild("NoRect");
        host_.texts["Title"] = "Need a hint?";
        host_.prefs["Sound"] = "1";
    }
    // The runner and the error text are new for each call, but the host is not: frames, events and
    // screenshots add up over several runs in one test.
    int Run(const std::string& script) {
        errors_.str("");
        ScriptRunner runner(world_, host_, errors_);
        return runner.Run(script);
    }
    World world_;
    FakeHost host_;
    std::ostringstream errors_;
};

TEST_F(ScriptRunnerTest, FramesWaitAndCommentsAdvanceTheClock) {
    EXPECT_EQ(Run("# setup\n\nframes 3\nwait 0.5\n  # indented comment\n"), 0);
    // The 3 frames plus 0.5 s at 60 frames a second, which is 30 more. Blank and comment lines
    // cost no frame.
    EXPECT_EQ(host_.frames, 33);
    // The clock is compared as an absolute value, so it has to stand at zero when the script
    // starts.
    EXPECT_NEAR(Time::unscaledTime(), 33.0 / 60, 1e-6);
}

TEST_F(ScriptRunnerTest, TapPressesAndReleasesOverTwoFramesAtTheCentre) {
    EXPECT_EQ(Run("tap **/HintWindow/**/BuyButton\ntap-at 5 6\nkey escape"), 0) << errors_.str();
    const int escape = static_cast<int>(Key::Escape);
    EXPECT_EQ(host_.events, (std::vector<std::string>{"press 60 45 @0", "release 60 45 @1", "press 5 6 @2",
                                                      "release 5 6 @3", fmt::format("key-down {} @4", escape),
                                                      fmt::format("key-up {} @5", escape)}));
    // Each tap runs two frames, one after the press and one after the release. `key` runs only the
    // frame between down and up, so the total is 2 + 2 + 1.
    EXPECT_EQ(host_.frames, 5);
}

TEST_F(ScriptRunnerTest, KeyDownHoldsTheKeyUntilKeyUp) {
    EXPECT_EQ(Run("key-down lalt\nframes 3\nkey-up left-alt"), 0) << errors_.str();
    const int alt = static_cast<int>(Key::LeftAlt);
    EXPECT_EQ(host_.events,
              (std::vector<std::string>{fmt::format("key-down {} @0", alt), fmt::format("key-up {} @4", alt)}));
    // `key-down` runs one frame itself, which puts the release at 1 + 3 = 4, and `key-up` runs one
    // more. Both spellings of the key must give the same code.
    EXPECT_EQ(host_.frames, 5);
}

TEST_F(ScriptRunnerTest, TapIfTapsOnlyWhatIsThere) {
    EXPECT_EQ(Run("tap-if **/BuyButton\ntap-if Level/Images/Image1\ntap-if Level/Nothing"), 0)
        << errors_.str();
    EXPECT_EQ(host_.events, (std::vector<std::string>{"press 60 45 @0", "release 60 45 @1"}))
        << "the inactive and the missing node are passed over";
    // Being absent or inactive is a reason to pass over a node, but an active node without a
    // screen area is still an error.
    EXPECT_EQ(Run("tap-if **/NoRect"), 2);
    EXPECT_EQ(Run("tap-if"), 2);
}

TEST_F(ScriptRunnerTest, ExpectationsPassAndFailWithExitCodeThree) {
    // An inactive node counts as absent for both node expectations. The expected text runs to the
    // end of the line, spaces included, and may be put in quotes.
    EXPECT_EQ(Run("expect-node Level/Images/Image0\nexpect-no-node Level/Images/Image1\n"
                  "expect-no-node Level/Missing\nexpect-text **/Title Need a hint?\n"
                  "expect-text **/Title \"Need a hint?\"\nexpect-pref Sound 1"),
              0)
        << errors_.str();
    struct Case {
        const char* script;
        int code;
    };
    // Each expectation is a script of its own, because the first failure would end a shared one.
    for (const Case& c : std::initializer_list<Case>{
             {"expect-node Level/Images/Image1", 3},          // exists but inactive
             {"expect-node Level/Images/Image7", 3},
             {"expect-no-node Level/*/Image0", 3},
             {"expect-text **/Title Other", 3},
             {"expect-pref Sound 0", 3},
             {"expect-pref Missing 1", 3},
             {"expect-scene Lobby", 3},
             {"expect-node Level/**", 0},
             {"expect-node *", 0},
         }) {
        EXPECT_EQ(Run(c.script), c.code) << c.script << "\n" << errors_.str();
    }
    // Run again on its own because each run clears the errors of the one before.
    EXPECT_EQ(Run("expect-pref Sound 2"), 3);
    EXPECT_NE(errors_.str().find("found \"1\""), std::string::npos)
        << "says what was found: " << errors_.str();
}

TEST_F(ScriptRunnerTest, ScriptErrorsNameTheLineAndStopTheScript) {
    struct Case {
        const char* script;
        const char* message;
    };
    // These give 2, not 3, since the script itself cannot go on. That includes `expect-text` on a
    // node without any text: there is nothing to compare, so it is not a mismatch. Unlike
    // `tap-if`, plain `tap` refuses a missing or inactive node.
    for (const Case& c : std::initializer_list<Case>{
             {"frames 1\nfly away\nframes 5", "line 2"},
             {"frames -1", "whole number"},
             {"frames x", "whole number"},
             {"wait soon", "number"},
             {"tap Level/Nothing", "no node matches"},
             {"tap **/NoRect", "no screen area"},
             {"tap Level/Images/Image1", "not active"},
             {"tap-at 1", "usage"},
             {"key hyperspace", "unknown key"},
             {"key-down", "usage"},
             {"expect-text **/Buttons Need", "no text element"},
             {"quit now", "usage"},
         }) {
        host_.frames = 0;
        EXPECT_EQ(Run(c.script), 2) << c.script;
        EXPECT_NE(errors_.str().find(c.message), std::string::npos) << c.script << " -> " << errors_.str();
    }
    EXPECT_EQ(Run("frames 1\nfly away\nframes 5"), 2);
    // Only the first line's single frame should have been added; had the third line run too, the
    // count would be at least 6.
    EXPECT_LT(host_.frames, 5) << "nothing runs after the failing line";
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptAndWaitNetRunsUntilIdle) {
    host_.pending = 2;
    host_.framesUntilNetDone = 4;
    // The unknown command after `quit` would give 2 if it were reached or checked in advance, so 0
    // shows that lines are judged only as they come up.
    EXPECT_EQ(Run("wait-net 5\nquit\nfly away"), 0);
    EXPECT_EQ(host_.pacedFrames, 4);
    host_.pending = 1;
    host_.framesUntilNetDone = -1;  // never finishes
    // With the countdown already below zero the transfer stays pending, so only the time limit can
    // end this wait.
    EXPECT_EQ(Run("wait-net 0.05"), 2);
    EXPECT_NE(errors_.str().find("pending"), std::string::npos);
}

TEST_F(ScriptRunnerTest, ScreenshotAndDumpWriteFiles) {
    test::TempDir temp;
    const auto& dir = temp.path();
    auto dump = (dir / "d.json").string();
    EXPECT_EQ(Run("screenshot a.png\ndump " + dump), 0);
    EXPECT_EQ(host_.shots, std::vector<std::string>{"a.png"});
    std::ifstream in(dump);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // An exact comparison: the file holds the host's JSON and nothing more, not even a final
    // newline.
    EXPECT_EQ(text, "{\"scene\":\"x\"}");
    host_.screenshotWorks = false;
    EXPECT_EQ(Run("screenshot b.png"), 2);
    // `dump` does not create missing directories; a file that cannot be opened is a script error.
    EXPECT_EQ(Run("dump " + (dir / "missing-dir" / "d.json").string()), 2);
}

TEST_F(ScriptRunnerTest, GameCommandsExtendTheLanguage) {
    std::vector<std::string> seen;
    // `seen` is captured by reference, so it must outlive every run of the command. The handler
    // receives the words after the command name, and a ScriptError thrown from it ends the script
    // with 2 like a built-in error.
    ScriptRunner::RegisterCommand("solve-level", [&](const ScriptRunner::Arguments& args, AutomationHost&) {
        seen = args.words;
        if (args.words.empty()) throw ScriptRunner::ScriptError{"usage: solve-level ID"};
    });
    EXPECT_EQ(Run("solve-level 12 fast"), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"12", "fast"}));
    EXPECT_EQ(Run("solve-level"), 2);
}

TEST(NodePatternTest, WildcardsMatchOneOrManyNames) {
    World world_;
    Node* a = world_.CreateRoot("A");
    Node* deep = a->AddChild("B")->AddChild("C")->AddChild("Button");
    struct Case {
        const char* pattern;
        bool match;
    };
    // A pattern must cover the whole chain of names from the root, which is why "B/C/Button"
    // fails. "*" stands for exactly one name, while "**" may stand for none, as after the final
    // Button.
    for (const Case& c : std::initializer_list<Case>{{"A/B/C/Button", true},
                                                     {"A/*/C/Button", true},
                                                     {"A/*/Button", false},
                                                     {"**/Button", true},
                                                     {"A/**/Button", true},
                                                     {"A/B/C/Button/**", true},
                                                     {"**", true},
                                                     {"B/C/Button", false},
                                                     {"A/**/C/*", true},
                                                     {"A/**/X", false}}) {
        EXPECT_EQ(NodePattern(c.pattern).Matches(deep), c.match) << c.pattern;
    }
}

TEST(NodePatternTest, ManyDoubleStarsMatchWithoutTryingEverySplit) {
    World world_;
    Node* node = world_.CreateRoot("A");
    // Gives the chain A, C, B, C, B and so on: 31 names, of which the last, at depth 29, is B.
    for (int depth = 0; depth < 30; ++depth) node = node->AddChild(depth % 2 ? "B" : "C");
    // 20,000 "**" before a name the chain does not end in: every split would be tried otherwise.
    std::string pattern;
    for (int i = 0; i < 20'000; ++i) pattern += "**/";
    EXPECT_FALSE(NodePattern(pattern + "X").Matches(node));
    EXPECT_TRUE(NodePattern(pattern + "B").Matches(node));
    // The fixed names A, C and B must be found in that order, with B as the last. In the next
    // pattern X is nowhere in the chain, so the many "**" around it cannot help.
    EXPECT_TRUE(NodePattern("A/" + pattern + "C/" + pattern + "B").Matches(node));
    EXPECT_FALSE(NodePattern("A/" + pattern + "C/X/" + pattern).Matches(node));
}

}  // namespace
}  // namespace qv
