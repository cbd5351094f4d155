// AssetFiles: extension order, refused paths and the assets folder option.
#include "engine/storage/AssetFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// Each test writes small files into a temporary folder, makes that folder the AssetFiles root and
// checks which file a resource path without an extension finds. The root is static state that
// outlives a test, so SetUp saves the earlier one and TearDown puts it back, even after a test has
// moved it with Locate.
class AssetFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = AssetFiles::Root();
        AssetFiles::SetRoot(dir_.path());
    }
    void TearDown() override { AssetFiles::SetRoot(previous_); }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the test reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    test::TempDir dir_;
    std::filesystem::path previous_;
};

TEST_F(AssetFilesTest, TextTriesJsonThenTxtThenBareName) {
    Write("strings.txt", "txt");
    Write("strings.json", "json");
    Write("about.txt", "about");
    Write("music", "bare");
    Write("Levels/levels.json", "[1,2]");
    EXPECT_EQ(AssetFiles::LoadText("strings"), "json");
    EXPECT_EQ(AssetFiles::LoadText("about"), "about");
    EXPECT_EQ(AssetFiles::LoadText("music"), "bare");
    EXPECT_EQ(AssetFiles::LoadText("Levels/levels"), "[1,2]");
    EXPECT_EQ(AssetFiles::LoadText("missing"), std::nullopt);
}

TEST_F(AssetFilesTest, SpritesAndAudioFollowTheirExtensionLists) {
    Write("Windows/Icons/star.png", "png");
    Write("Windows/Icons/star.jpg", "jpg");
    Write("Sound/tap.wav", "wav");
    Write("Sound/tap.ogg", "ogg");
    // Both candidates exist, so the extension list decides: png over jpg here, and ogg over wav
    // below although the wav was written first.
    EXPECT_EQ(AssetFiles::Resolve("Windows/Icons/star", AssetFiles::kSpriteExtensions),
              dir_ / "Windows/Icons/star.png");
    EXPECT_EQ(AssetFiles::Resolve("Sound/tap", AssetFiles::kAudioExtensions), dir_ / "Sound/tap.ogg");
    // A folder with the resource's name is not a file.
    std::filesystem::create_directories(dir_ / "Sound/loop.ogg");
    EXPECT_EQ(AssetFiles::Resolve("Sound/loop", AssetFiles::kAudioExtensions), std::nullopt);
}

TEST_F(AssetFilesTest, PathsLeavingTheAssetsFolderAreRefused) {
    Write("inner/secret.txt", "inside");
    // A sibling of the assets folder, reachable only by climbing out of it.
    std::string sibling = dir_.path().filename().string() + "-outside";
    // For a folder named t1 this is t1-outside.txt beside it, so "../t1-outside" names a real file
    // once .txt is added, and nullopt means refused rather than not found.
    std::filesystem::path outside = dir_.path().parent_path() / (sibling + ".txt");
    std::ofstream(outside) << "outside";
    for (std::string path : {"../" + sibling, "inner/../../" + sibling, std::string("/etc/hostname"),
                             std::string(".."), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(AssetFiles::LoadText(path), std::nullopt);
    }
    // The file lies beside dir_, not in it, so it is removed by hand; EXPECT_EQ lets the test go
    // on to here after a mismatch.
    std::filesystem::remove(outside);
    EXPECT_EQ(AssetFiles::LoadText("inner/secret"), "inside");
}

TEST_F(AssetFilesTest, AssetsOptionIsUsedAsGiven) {
    EXPECT_TRUE(AssetFiles::Locate(dir_.path()));
    EXPECT_EQ(AssetFiles::Root(), dir_.path());
    // A false result still moves the root to the folder given.
    EXPECT_FALSE(AssetFiles::Locate(dir_ / "typo"));
    EXPECT_EQ(AssetFiles::Root(), dir_ / "typo");
}

}  // namespace
}  // namespace qv
