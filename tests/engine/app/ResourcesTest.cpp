// Resource loads by path: extension order, missing resources, and queued loads over frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Resources.h"
#include "engine/core/World.h"
#include "engine/storage/AssetFiles.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// Gives each test its own resource root. The root and the loader's state are static and outlive a
// test, so the fixture puts them back.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = AssetFiles::Root();
        root = temp_.path();
        std::filesystem::create_directories(root / "Levels");
        Write("Levels/levels.json", "{\"eps\":[]}");
        Write("Levels/levels.txt", "shadowed by the .json file");
        Write("about.txt", "credits");
        AssetFiles::SetRoot(root);
    }
    // The loader is cleared while the test's root is still set, so no load or text of this test
    // reaches the next one.
    void TearDown() override {
        Resources::Clear();
        AssetFiles::SetRoot(previousRoot_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call. The folder must already exist.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    World world_;
    test::TempDir temp_;
    std::filesystem::path root, previousRoot_;
};

// A path is given without its extension; a name with no file yields nullopt rather than an empty
// string.
TEST_F(ResourcesTest, SynchronousTextTriesJsonThenTxt) {
    EXPECT_EQ(Resources::LoadText("Levels/levels"), "{\"eps\":[]}");
    EXPECT_EQ(Resources::LoadText("about"), "credits");
    EXPECT_EQ(Resources::LoadText("strings"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("../outside"), std::nullopt);
}

// Each Poll after a new world frame finishes one request: first, then missing, then third. A
// missing resource uses up a turn like any other and ends done with no text. The handles keep
// their results after the queue is empty.
TEST_F(ResourcesTest, QueuedLoadsCompleteOneAFrameInOrderAfterTheRequestFrame) {
    auto first = Resources::LoadTextAsync("Levels/levels");
    auto missing = Resources::LoadTextAsync("nothing");
    auto third = Resources::LoadTextAsync("about");
    Resources::Poll();
    EXPECT_FALSE(first->isDone()) << "not in the frame of the request";
    world_.Frame(0.016f);
    Resources::Poll();
    EXPECT_TRUE(first->isDone());
    EXPECT_FALSE(missing->isDone());
    world_.Frame(0.016f);
    Resources::Poll();
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->text(), std::nullopt);
    world_.Frame(0.016f);
    Resources::Poll();
    EXPECT_EQ(third->text(), "credits");
    EXPECT_EQ(first->text(), "{\"eps\":[]}");
    EXPECT_EQ(Resources::PendingCount(), 0u);
}

}  // namespace
}  // namespace qv
