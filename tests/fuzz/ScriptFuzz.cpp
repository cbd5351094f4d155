// Fuzzes automation scripts: line splitting, quoting, numbers and node patterns, run against an
// empty world. Lines that write files (dump, screenshot) are left out: the fuzzer invents paths.
#include <sstream>
#include <string>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/World.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct BudgetSpent {};

// Runs frames of an empty world; a script asking for more than a few hundred frames ends there.
class FuzzHost : public qv::AutomationHost {
public:
    explicit FuzzHost(qv::World& world) : world_(world) {}
    void RunFrame() override { Step(); }
    void RunFramePaced() override { Step(); }
    int PendingTransfers() const override { return 0; }
    void QueuePress(qv::Vec2) override {}
    void QueueRelease(qv::Vec2) override {}
    void QueueKey(qv::Key, bool) override {}
    bool SaveScreenshot(const std::string&, std::string& error) override {
        error = "no renderer";
        return false;
    }
    std::string DumpJson() override { return "{}"; }
    std::optional<qv::Rect> ScreenRectOf(const qv::Node&) override { return qv::Rect{0, 0, 10, 10}; }
    std::optional<std::string> TextOf(const qv::Node& node) override { return node.name(); }
    std::optional<std::string> PreferenceText(const std::string&) override { return std::nullopt; }

private:
    void Step() {
        if (++frames_ > 300) throw BudgetSpent{};
        world_.Frame(1.0f / 60);
    }
    qv::World& world_;
    int frames_ = 0;
};

std::string WithoutFileWrites(std::string_view script) {
    std::string kept;
    std::istringstream lines{std::string(script)};
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t");
        const std::string_view command = start == std::string::npos ? "" : std::string_view(line).substr(start);
        if (command.starts_with("dump") || command.starts_with("screenshot")) continue;
        kept += line;
        kept += '\n';
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::World world;
    qv::Node* root = world.CreateRoot("Level");
    root->AddChild("Images")->AddChild("Image1");
    root->AddChild("Title");
    FuzzHost host(world);
    std::ostringstream errors;
    qv::ScriptRunner runner(world, host, errors);
    try {
        (void)runner.Run(WithoutFileWrites(qv::fuzz::Text(data, size)));
    } catch (const BudgetSpent&) {
    }
    return 0;
}
