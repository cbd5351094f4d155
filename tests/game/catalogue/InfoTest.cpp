// The catalogue and skins read from packed resources, their look-ups, and malformed resources.
#include "game/catalogue/Info.h"

#include <gtest/gtest.h>

#include "tests/support/GameTestSupport.h"
#include "game/catalogue/LevelInfo.h"
#include "game/catalogue/SpecialSkinIndex.h"
#include "game/core/ResourceError.h"
#include "game/ui/MyUtils.h"

namespace qv {
namespace {

// Loads the catalogue from the fixture assets before each test and drops it afterwards. Info keeps
// its lists in static members that the tests share, so a test that changes them, such as the one
// that appends a level, would otherwise leak into the next.
class InfoTest : public ::testing::Test {
protected:
    void SetUp() override { Info::Init(); }
    void TearDown() override { Info::Reset(); }
    // Built with the fixture object, before SetUp, and destroyed after TearDown, so the fixture
    // root is already in force when Init reads its files.
    test::ScopedAssetsRoot assets_{test::FixtureAssets()};
};

// The ASSERTs on the sizes come before the indexing, so a short list ends the test instead of
// reading past its end.
TEST_F(InfoTest, ReadsEpisodesLevelsAndThemesInFileOrder) {
    ASSERT_EQ(Info::episodes.size(), 2u);
    EXPECT_EQ(Info::episodes[0].id, "easy");
    EXPECT_EQ(Info::episodes[0].path, "Levels/Easy");
    EXPECT_EQ(Info::episodes[0].title.GetValue("ru"), "Лёгкие");
    ASSERT_EQ(Info::episodes[0].levels.size(), 3u);
    EXPECT_EQ(Info::presetEasyLevelsCount(), 3);
    EXPECT_EQ(Info::presetHardLevelsCount(), 2);
    const LevelIdInfo& first = Info::episodes[0].levels[0];
    EXPECT_EQ(first.id, "1");
    EXPECT_EQ(first.theme, "animals");
    EXPECT_EQ(first.title.GetValue("en"), "Big to small");
    const LevelIdInfo& second = Info::episodes[0].levels[1];
    // The second level shows the optional members: a missing theme or title comes out empty and
    // does not fail the load.
    EXPECT_EQ(second.theme, "");
    EXPECT_TRUE(second.title.values.empty());  // no "t": an empty title
    ASSERT_EQ(Info::themes.size(), 2u);
    EXPECT_EQ(Info::themes[0].title.GetValue("en"), "Animals");
    EXPECT_EQ(Info::themes[1].color, Color(0, 1, 0, 1));
    EXPECT_TRUE(Info::themes[1].title.values.empty());
}

TEST_F(InfoTest, LookUps) {
    EXPECT_EQ(Info::GetEpisodeIndex("hard"), 1);
    EXPECT_EQ(Info::GetEpisodeIndex("Hard"), -1);  // case-sensitive
    // Comparing addresses shows that the look-ups return pointers into Info's own vectors, not
    // copies. Growing one of these vectors can therefore invalidate a pointer taken earlier.
    EXPECT_EQ(Info::GetEpisodeByLevel("h2"), &Info::episodes[1]);
    EXPECT_EQ(Info::GetEpisodeByLevel("x"), nullptr);
    EXPECT_EQ(Info::GetLevel("3"), &Info::episodes[0].levels[2]);
    EXPECT_EQ(Info::GetLevel("nope"), nullptr);
    EXPECT_EQ(Info::GetLevelIndexInEpisode("h2"), 1);
    EXPECT_EQ(Info::GetLevelIndexInEpisode("nope"), -1);
    EXPECT_EQ(Info::GetLevelPath("h1"), "Levels/Hard/h1");
    // An unknown id is an ordinary result, not an error: null for pointers, -1 for indices and
    // nullopt for the path.
    EXPECT_EQ(Info::GetLevelPath("nope"), std::nullopt);
    EXPECT_EQ(Info::GetTheme("colors"), &Info::themes[1]);
    EXPECT_EQ(Info::GetTheme("nope"), nullptr);
}

// The preset order is 1, 2, 3 in the first episode and h1, h2 in the second. So "3" crosses over
// to "h1", and "h2", the last of all, returns to "1".
TEST_F(InfoTest, GetNextLevelWrapsToTheNextEpisodeAndBackToTheFirst) {
    struct Case {
        const char* id;
        const char* next;
    };
    for (Case c : {Case{"1", "2"}, Case{"3", "h1"}, Case{"h1", "h2"}, Case{"h2", "1"}}) {
        ASSERT_NE(Info::GetNextLevel(c.id), nullptr) << c.id;
        EXPECT_EQ(Info::GetNextLevel(c.id)->id, c.next) << c.id;
    }
    EXPECT_EQ(Info::GetNextLevel("nope"), nullptr);
    // A level appended at run time follows the last preset level; the preset counts stay.
    Info::episodes[0].levels.push_back(LevelIdInfo{"d1", "", "d1bundle", {}});
    EXPECT_EQ(Info::GetNextLevel("3")->id, "d1");
    EXPECT_EQ(Info::GetNextLevel("d1")->id, "h1");
    // The vector now holds four levels but the count is still 3, so the preset count must not be
    // derived from the live size.
    EXPECT_EQ(Info::presetEasyLevelsCount(), 3);
}

TEST_F(InfoTest, SkinsTheirColoursAndTheLevelSkinCycle) {
    ASSERT_EQ(Info::specialSkins.size(), 5u);
    ASSERT_EQ(Info::skins.size(), 3u);
    const SkinInfo& a = Info::skins[0];
    EXPECT_EQ(a.background, "Hills");
    EXPECT_EQ(a.GetColor(SkinColor::Background), Color(0, 0, 0, 1));
    EXPECT_EQ(a.GetColor(SkinColor::Images), Color(1, 0, 0, 1));
    EXPECT_EQ(a.GetColor(SkinColor::Selection), Color::White());  // absent: white
    // Index 14 still gives a stored colour further down, while 15 and -1 fall outside the range
    // and give white instead of reading out of bounds.
    EXPECT_EQ(a.GetColor(15), Color::White());
    EXPECT_EQ(a.GetColor(-1), Color::White());
    EXPECT_EQ(Info::skins[1].GetColor(SkinColor::ListFrame), Color(0, 1, 0, 1));
    EXPECT_EQ(Info::skins[2].GetColor(14), MyUtils::HexToColor("FF8000"));
    // The enum value is used directly as an index, so its order must match the order of the
    // special skins in the resource.
    EXPECT_EQ(Info::specialSkins[static_cast<int>(SpecialSkinIndex::OrbelGames)].backgroundColor,
              MyUtils::HexToColor("505050"));

    // The cycle runs over the ordinary skins alone. The last wraps to the first, and a skin from
    // outside the list, or null, also starts at the first.
    EXPECT_EQ(Info::GetNextSkin(&Info::skins[0]), &Info::skins[1]);
    EXPECT_EQ(Info::GetNextSkin(&Info::skins[2]), &Info::skins[0]);
    EXPECT_EQ(Info::GetNextSkin(&Info::specialSkins[0]), &Info::skins[0]);
    EXPECT_EQ(Info::GetNextSkin(nullptr), &Info::skins[0]);
}

// Parse works on the text alone, so this test needs only the asset root and no Info::Init.
TEST(LevelInfo, PicturesWithTheirDefaults) {
    test::ScopedAssetsRoot assets_(test::FixtureAssets());
    ReadError error;
    std::optional<LevelInfo> level = LevelInfo::Parse(*AssetFiles::LoadText("Levels/Easy/1"), error);
    ASSERT_TRUE(level) << error.ToString();
    ASSERT_EQ(level->images.size(), 5u);
    const auto& ims = level->images;
    EXPECT_FLOAT_EQ(ims[0].scale, 0.8f);
    EXPECT_FLOAT_EQ(ims[0].finishScale, 0.8f);  // follows scale
    EXPECT_FLOAT_EQ(ims[1].finishScale, 1.2f);
    // A fixed angle is stored as a range with equal ends, here -45 to -45, while picture 2 has a
    // real range from -10 to 10.
    EXPECT_FLOAT_EQ(ims[0].minAngle, -45);
    EXPECT_FLOAT_EQ(ims[0].maxAngle, -45);
    EXPECT_FLOAT_EQ(ims[2].minAngle, -10);
    EXPECT_FLOAT_EQ(ims[2].maxAngle, 10);
    EXPECT_EQ(ims[2].flip, ImageInfo::Flip::Horizontal);
    EXPECT_EQ(ims[3].flip, ImageInfo::Flip::Vertical);
    EXPECT_EQ(ims[4].flip, ImageInfo::Flip::None);  // "x"
    EXPECT_FLOAT_EQ(ims[4].scale, 0.5f);           // a decimal string reads as its number
    EXPECT_EQ(ims[0].kind, ImageInfo::Kind::Sprite);
    EXPECT_EQ(ims[3].kind, ImageInfo::Kind::Color);
    EXPECT_TRUE(ims[3].colorize);
    EXPECT_EQ(ims[3].color, MyUtils::HexToColor("FF8000"));
    EXPECT_FALSE(ims[0].colorize);
    EXPECT_EQ(ims[0].color, Color::White());
    EXPECT_EQ(ims[0].path, "egg");
}

// A level needs exactly five pictures: four and eight are both refused under "ims". Empty picture
// objects pass, so in the five-picture rows the reported path points at the one bad value, such as
// "ims[4].s". Text that breaks off gives an empty member.
TEST(LevelInfo, RefusesWrongCountsAndTypes) {
    const std::string four = R"({"ims":[{"p":"a"},{"p":"b"},{"p":"c"},{"p":"d"}]})";
    struct Case {
        std::string text;
        const char* member;
    };
    for (const Case& c : {Case{four, "ims"}, Case{"{}", "ims"}, Case{"[1]", "ims"}, Case{"{\"ims\":", ""},
                          Case{R"({"ims":[{},{},{},{},{"s":"big"}]})", "ims[4].s"},
                          Case{R"({"ims":[{},{},{"c":"#FFFFFF"},{},{}]})", "ims[2].c"},
                          Case{R"({"ims":[{},{},{},{"p":3},{}]})", "ims[3].p"},
                          Case{R"({"ims":[{},{},{},{},{},{},{},{}]})", "ims"}}) {
        // A new error for each case, so a member left by the previous one cannot satisfy the
        // check.
        ReadError error;
        EXPECT_FALSE(LevelInfo::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error.member, c.member) << c.text;
    }
}

TEST(InfoResources, MalformedResourcesStopWithTheResourceAndMember) {
    // The outer parentheses belong to the raw string syntax, so the value is five bare objects
    // separated by commas. Five is the required number of special skins, which lets the later rows
    // get past that check to the fault they are about.
    const std::string skin5 = R"({},{},{},{},{})";
    struct Case {
        const char* resource;
        std::string text;  // empty: the file is missing
        const char* member;
    };
    // An empty member means that the resource as a whole could not be used. The rows also fix less
    // obvious rules: one episode is too few, an episode needs at least one level and a title, and
    // level ids are unique across episodes, so a second "1" is reported at eps[1].lvs[0].id.
    const Case cases[] = {
        {"skins", "", ""},
        {"skins", "[]", ""},
        {"skins", R"({"specialSkins":[{},{},{},{}],"skins":[{}]})", "specialSkins"},
        {"skins", "{\"specialSkins\":[" + skin5 + "],\"skins\":[]}", "skins"},
        {"skins", "{\"specialSkins\":[" + skin5 + "],\"skins\":[{\"imagesColor\":\"12345\"}]}", "skins[0].imagesColor"},
        {"skins", "{\"specialSkins\":[{},{\"background\":1},{},{},{}],\"skins\":[{}]}", "specialSkins[1].background"},
        {"Levels/levels", "", ""},
        {"Levels/levels", "{\"eps\":[", ""},
        {"Levels/levels", R"({"ths":[]})", "eps"},
        {"Levels/levels", R"({"eps":[{"id":"e","p":"E","t":{"en":"E"},"lvs":[{"id":"1","p":"1"}]}],"ths":[]})", "eps"},
        {"Levels/levels",
         R"({"eps":[{"id":"e","p":"E","t":{"en":"E"},"lvs":[{"id":"1","p":"1"}]},{"id":"h","p":"H","t":{"en":"H"},"lvs":[]}],"ths":[]})",
         "eps[1].lvs"},
        {"Levels/levels",
         R"({"eps":[{"id":"e","p":"E","lvs":[{"id":"1","p":"1"}]},{"id":"h","p":"H","t":{"en":"H"},"lvs":[{"id":"2","p":"2"}]}],"ths":[]})",
         "eps[0].t"},
        {"Levels/levels",
         R"({"eps":[{"id":"e","p":"E","t":{"en":"E"},"lvs":[{"id":"1","p":"1"},{"p":"2"}]},{"id":"h","p":"H","t":{"en":"H"},"lvs":[{"id":"3","p":"3"}]}],"ths":[]})",
         "eps[0].lvs[1].id"},
        {"Levels/levels",
         R"({"eps":[{"id":"e","p":"E","t":{"en":"E"},"lvs":[{"id":"1","p":"1"}]},{"id":"h","p":"H","t":{"en":"H"},"lvs":[{"id":"1","p":"3"}]}],"ths":[]})",
         "eps[1].lvs[0].id"},
        {"Levels/levels",
         R"({"eps":[{"id":"e","p":"E","t":{"en":"E"},"lvs":[{"id":"1","p":"1","t":"One"}]},{"id":"h","p":"H","t":{"en":"H"},"lvs":[{"id":"2","p":"3"}]}],"ths":[]})",
         "eps[0].lvs[0].t"},
        {"Levels/levels",
         R"({"eps":[{"id":"e","p":"E","t":{"en":"E"},"lvs":[{"id":"1","p":"1"}]},{"id":"h","p":"H","t":{"en":"H"},"lvs":[{"id":"2","p":"3"}]}],"ths":[{"id":"t"}]})",
         "ths[0].c"},
        {"Levels/levels",
         R"({"eps":[{"id":"e","p":"E","t":{"en":"E"},"lvs":[{"id":"1","p":"1"}]},{"id":"h","p":"H","t":{"en":"H"},"lvs":[{"id":"2","p":"3"}]}],"ths":[{"id":"t","c":"XYZXYZ"}]})",
         "ths[0].c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resource << ": " << c.text);
        // A sandbox for each row keeps its removed or rewritten file out of the next row.
        test::AssetSandbox sandbox;
        if (c.text.empty())
            sandbox.Remove(c.resource);
        else
            sandbox.Write(c.resource, c.text);
        try {
            Info::Init();
            // Reached only if Init returns normally. It records the failure and lets the remaining
            // rows run.
            ADD_FAILURE() << "no error";
        } catch (const ResourceError& e) {
            EXPECT_EQ(e.resource(), c.resource);
            EXPECT_EQ(e.member(), c.member);
        }
    }
    // Clears whatever the last failed Init left in the static lists.
    Info::Reset();
}

// A title must be an object, but its values are read leniently: the number 2048 becomes "2048",
// and the object under "de" counts as no value for that language. The two adjacent literals join
// into one document.
TEST(InfoResources, ALevelTitleWithANumberOrAnObjectInOneLanguageStillLoads) {
    test::AssetSandbox sandbox;
    sandbox.Write("Levels/levels",
                  R"({"eps":[{"id":"e","p":"E","t":{"en":"E"},"lvs":[{"id":"1","p":"1","t":{"en":"Count","ru":2048,"de":{"x":1}}}]},)"
                  R"({"id":"h","p":"H","t":{"en":"H"},"lvs":[{"id":"2","p":"2"}]}],"ths":[]})");
    ASSERT_NO_THROW(Info::Init());
    // A reference into the catalogue, valid only until the Reset below.
    const LocalizedString& title = Info::GetLevel("1")->title;
    EXPECT_EQ(title.GetValue("en"), "Count");
    EXPECT_EQ(title.GetValue("ru"), "2048");
    EXPECT_FALSE(title.HasValue("de"));
    Info::Reset();
}

}  // namespace
}  // namespace qv
