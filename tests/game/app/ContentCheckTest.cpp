// The content check over a small clean asset tree broken in one place per case, over several
// faults at once, as a command with its exit codes, and over the game's real assets.
#include "game/app/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/storage/AssetFiles.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/GameTestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

fs::path CleanTree() {
    return fs::path(QUORVEL_SOURCE_DIR) / "tests/game/fixtures/content-check";
}

// A copy of the clean tree that the test breaks.
class BrokenTree {
public:
    BrokenTree() { fs::copy(CleanTree(), dir_.path(), fs::copy_options::recursive); }
    const fs::path& root() const { return dir_.path(); }

    // Replaces the first occurrence of `find` in the file; fails the test when it is not there,
    // so that a case never passes for want of a change.
    void Replace(const std::string& file, const std::string& find, const std::string& replacement) {
        std::string text = *AssetFiles::ReadFile(root() / file);
        size_t at = text.find(find);
        ASSERT_NE(at, std::string::npos) << file << " has no " << find;
        text.replace(at, find.size(), replacement);
        std::ofstream(root() / file, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& file) { ASSERT_TRUE(fs::remove(root() / file)) << file; }

    std::vector<ContentFault> Check() const {
        test::ScopedAssetsRoot assets(root());
        return ContentCheck::Run();
    }

private:
    test::TempDir dir_;
};

std::string Listing(const std::vector<ContentFault>& faults) {
    std::string out;
    for (const ContentFault& fault : faults) out += "  " + fault.ToString() + "\n";
    return out;
}

TEST(ContentCheckTest, TheCleanTreeAndTheGamesAssetsHaveNoFault) {
    EXPECT_EQ(Listing(BrokenTree().Check()), "");
    test::ScopedAssetsRoot assets(fs::path(QUORVEL_SOURCE_DIR) / "assets");
    EXPECT_EQ(Listing(ContentCheck::Run()), "");
}

struct BreakCase {
    const char* name;
    const char* file;  // file to change
    const char* find;  // nullptr: remove the file
    const char* replacement;
    const char* faultFile;  // the one fault expected
    const char* faultKey;
    const char* problem;  // part of its text
};

const BreakCase kBreakCases[] = {
    {"LevelFileMissing", "Levels/Hard/h1.json", nullptr, nullptr, "Levels/Hard/h1.json", "", "missing"},
    {"LevelFileNotJson", "Levels/Hard/h1.json", "]}", "", "Levels/Hard/h1.json", "", "not valid JSON"},
    {"FourPictures", "Levels/Easy/1.json", "  {\"p\": \"ring\"},\n", "", "Levels/Easy/1.json", "ims",
     "has 4 pictures"},
    {"EightPictures", "Levels/Hard/h1.json", "[", "[{\"p\": \"dot\"}, ", "Levels/Hard/h1.json", "ims",
     "has 8 pictures"},
    {"MissingPicture", "Levels/Easy/1.json", "\"ring\", \"s\"", "\"square\", \"s\"", "Levels/Easy/1.json",
     "ims[1].p", "no picture \"Levels/Images/square\""},
    {"PictureMemberOfWrongType", "Levels/Easy/1.json", "\"s\": 0.8", "\"s\": true", "Levels/Easy/1.json",
     "ims[1].s", "expected a number"},
    {"ColourPictureWithoutColour", "Levels/Easy/1.json", ", \"c\": \"FF8000\"", "", "Levels/Easy/1.json",
     "ims[4].c", "needs its colour"},
    {"UnknownTheme", "Levels/levels.json", "\"th\": \"shapes\"", "\"th\": \"animals\"", "Levels/levels.json",
     "eps[0].lvs[0].th", "no theme has the id \"animals\""},
    {"LevelTitleWithoutALanguage", "Levels/levels.json", ", \"ru\": \"Семь\"", "", "Levels/levels.json",
     "eps[1].lvs[0].t", "no text in ru"},
    {"LevelWithoutTitle", "Levels/levels.json", ", \"t\": {\"en\": \"Seven\", \"ru\": \"Семь\"}", "",
     "Levels/levels.json", "eps[1].lvs[0].t", "missing"},
    {"ThemeTitleWithoutALanguage", "Levels/levels.json", "\"en\": \"Shapes\", ", "", "Levels/levels.json",
     "ths[0].t", "no text in en"},
    {"DuplicateLevelId", "Levels/levels.json", "\"id\": \"h1\"", "\"id\": \"1\"", "Levels/levels.json",
     "eps[1].lvs[0].id", "level id \"1\" is used twice"},
    {"StringWithoutALanguage", "strings.json", ", \"ru\": \"Пока\"", "", "strings.json", "Farewell",
     "no text in ru"},
    {"StringEmptyInALanguage", "strings.json", "\"Пока\"", "\"\"", "strings.json", "Farewell",
     "empty text in ru"},
    {"PlaceholdersDiffer", "strings.json", "Привет, {0}", "Привет, {1}", "strings.json", "Greeting",
     "placeholders differ between languages: en has {0}, ru has {1}"},
    {"PlaceholderLeftOut", "strings.json", "Привет, {0}", "Привет", "strings.json", "Greeting",
     "ru has none"},
    {"ConsentStringWithoutALanguage", "strings-gdpr.json", ", \"ru\": \"Ваша конфиденциальность\"", "",
     "strings-gdpr.json", "GDPRWindow_Title", "no text in ru"},
    {"KeyInBothStringResources", "strings-gdpr.json", "GDPRWindow_Title", "Farewell", "strings-gdpr.json",
     "Farewell", "used twice"},
    {"MusicTitleWithoutALanguage", "music.json", ", \"ru\": \"Тишина\"", "", "music.json", "music[0].title",
     "no text in ru"},
    {"MusicTrackMissing", "Music/calm.ogg", nullptr, nullptr, "music.json", "music[0].name",
     "no track \"Music/calm\""},
    {"CreditLineWithoutALanguage", "about.json", ", \"ru\": \"Игра от\"", "", "about.json",
     "strings[0].value", "no text in ru"},
    {"SkinWithoutAColour", "skins.json", "\"background\": \"hills\", \"backgroundColor\": \"143C78\", ",
     "\"background\": \"hills\", ", "skins.json", "skins[0].backgroundColor", "missing"},
    {"SkinColourNotHexadecimal", "skins.json", "\"listFrameColor\": \"A03C78\"",
     "\"listFrameColor\": \"A03G78\"", "skins.json", "specialSkins[0].listFrameColor",
     "six hexadecimal digits"},
    {"BackgroundMissing", "skins.json", "\"background\": \"hills\"", "\"background\": \"dunes\"",
     "skins.json", "skins[0].background", "no background \"Backgrounds/dunes\""},
    {"DarkSelectionHalo", "skins.json", "\"selectionColor\": \"FFD27A\"", "\"selectionColor\": \"2E4057\"",
     "skins.json", "skins[0].selectionColor", "must read as light"},
    {"LevelSkinWithoutBackground", "skins.json", "\"background\": \"hills\", ", "", "skins.json",
     "skins[0].background", "needs a background"},
    {"BackgroundShapeWithoutColour", "Backgrounds/hills.json", "\"2A5A40\"", "\"dark\"",
     "Backgrounds/hills.json", "layers[0].shapes[0].color", "six hexadecimal digits"},
    {"TooFewSpecialSkins", "skins.json", "\"specialSkins\": [", "\"specialSkins\": [], \"unused\": [",
     "skins.json", "specialSkins", "needs at least 5 skins, has 0"},
    {"SoundEffectMissing", "Sound/select_7.ogg", nullptr, nullptr, "Sound/select_7.ogg", "",
     "missing sound effect"},
};

class ContentCheckBreakTest : public testing::TestWithParam<BreakCase> {};

TEST_P(ContentCheckBreakTest, ReportsTheOneFaultWithFileAndKey) {
    const BreakCase& c = GetParam();
    BrokenTree tree;
    if (c.find)
        tree.Replace(c.file, c.find, c.replacement);
    else
        tree.Remove(c.file);
    if (testing::Test::HasFatalFailure()) return;
    const std::vector<ContentFault> faults = tree.Check();
    ASSERT_EQ(faults.size(), 1u) << Listing(faults);
    EXPECT_EQ(faults.front().file, c.faultFile) << Listing(faults);
    EXPECT_EQ(faults.front().key, c.faultKey) << Listing(faults);
    EXPECT_NE(faults.front().problem.find(c.problem), std::string::npos) << Listing(faults);
}

INSTANTIATE_TEST_SUITE_P(Faults, ContentCheckBreakTest, testing::ValuesIn(kBreakCases),
                         [](const testing::TestParamInfo<BreakCase>& each) {
                             return std::string(each.param.name);
                         });

TEST(ContentCheckTest, ReportsEveryFaultNotOnlyTheFirst) {
    BrokenTree tree;
    // Two faults in one picture, one in another picture, one in another file.
    tree.Replace("Levels/Easy/1.json", "{\"p\": \"dot\", \"f\": \"h\"}",
                 "{\"p\": \"cube\", \"fs\": \"big\"}");
    tree.Replace("Levels/Easy/1.json", "{\"p\": \"dot\"}", "{\"p\": 4}");
    tree.Replace("Levels/levels.json", "\"th\": \"shapes\"", "\"th\": \"animals\"");
    const std::vector<ContentFault> faults = tree.Check();
    EXPECT_EQ(Listing(faults),
              "  Levels/levels.json: eps[0].lvs[0].th: level \"1\": no theme has the id \"animals\"\n"
              "  Levels/Easy/1.json: ims[0].p: expected a string\n"
              "  Levels/Easy/1.json: ims[2].fs: expected a number\n"
              "  Levels/Easy/1.json: ims[2].p: no picture \"Levels/Images/cube\" (.svg, .png or .jpg)\n");
}

TEST(ContentCheckTest, CommandExitsByOutcomeAndListsFaultsOnePerLine) {
    BrokenTree tree;
    test::ScopedAssetsRoot restore(AssetFiles::Root());  // the command locates its own root
    std::ostringstream out, err;
    EXPECT_EQ(ContentCheck::Main(tree.root(), out, err), 0);
    EXPECT_EQ(out.str(), "");

    tree.Replace("strings.json", ", \"ru\": \"Пока\"", "");
    tree.Remove("Levels/Hard/h1.json");
    out.str("");
    EXPECT_EQ(ContentCheck::Main(tree.root(), out, err), 1);
    EXPECT_EQ(out.str(),
              "strings.json: Farewell: no text in ru\n"
              "Levels/Hard/h1.json: missing or unreadable level file\n");

    out.str("");
    EXPECT_EQ(ContentCheck::Main(tree.root() / "absent", out, err), 2);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace qv
