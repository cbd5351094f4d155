// Level states and their stored form, and the merge rules of the daily index.
#include "game/profile/LevelsListProfile.h"

#include <gtest/gtest.h>

#include "game/catalogue/LevelInfo.h"
#include "tests/support/ProfileTestSupport.h"
#include "game/ui/MyUtils.h"

namespace qv {
namespace {

// An index with a new theme, a level for each episode, and a level the catalogue already has.
constexpr const char* kIndex = R"({
  "ths": [{"id": "space", "t": {"en": "Space"}, "c": "000080"}, {"id": "animals", "c": "123456"}],
  "eps": [{"lvs": [{"id": "d1", "th": "space", "p": "d1bundle", "t": {"en": "Planets"}}, {"id": "1", "p": "x"}]},
          {"lvs": [{"id": "d2", "p": "d2bundle"}]}]
})";

class LevelsListTest : public test::ProfileFixture {};

TEST_F(LevelsListTest, StoredTextAfterSolvingTheFirstOfTwoLevels) {
    UseTwoLevels();
    Profile::Init();
    ASSERT_EQ(list().levels.size(), 2u);
    EXPECT_EQ(list().levels[0]->id(), "1");  // the first easy level comes first
    EXPECT_EQ(list().levels[0]->source(), LevelSource::Local);
    list().GetLevel("1")->SetState(LevelState::Completed);
    EXPECT_EQ(prefs_->GetString("LevelsList.Info"), R"({"lvs":[{"id":"1","s":1,},{"id":"2","s":0,}]})");

    prefs_->DeleteKey("LevelsList.Info");
    list().GetLevel("1")->SetState(LevelState::Completed);  // the same state: nothing saved
    EXPECT_FALSE(prefs_->HasKey("LevelsList.Info"));

    game_.Restart<Profile::State>();
    prefs_->SetString("LevelsList.Info", R"({"lvs":[{"id":"2","s":2,},{"id":"1","s":1,}]})");
    Profile::Init();
    EXPECT_EQ(StateOf("1"), LevelState::Completed);
    EXPECT_EQ(StateOf("2"), LevelState::Skipped);
}

TEST_F(LevelsListTest, StoredStatesThatCannotBeReadAreSkippedOrKept) {
    UseTwoLevels();
    // Unknown ids, bad states and bad entries are passed over; the others apply.
    prefs_->SetString("LevelsList.Info",
                     R"({"lvs":[{"id":"d9","s":1,},{"id":"1","s":7},{"id":"1","s":"1"},{"s":1},5,{"id":"2","s":1,}]})");
    Profile::Init();
    EXPECT_EQ(StateOf("1"), LevelState::Uncompleted);
    EXPECT_EQ(StateOf("2"), LevelState::Completed);

    // A value that does not parse is left as it is until the first change.
    game_.Restart<Profile::State>();
    prefs_->SetString("LevelsList.Info", R"({"lvs":[{"id":"1","s":1,})");
    Profile::Init();
    EXPECT_EQ(StateOf("1"), LevelState::Uncompleted);
    EXPECT_EQ(prefs_->GetString("LevelsList.Info"), R"({"lvs":[{"id":"1","s":1,})");
}

TEST_F(LevelsListTest, UnreadableStoredTextsAreKeptBeforeTheFirstOverwrite) {
    UseTwoLevels();
    const std::string broken = R"({"lvs":[{"id":"1","s":1,})";
    const std::string brokenEntry = R"({"lvs":[{"id":"1","s":9}]})";
    const std::string brokenProfile = R"({"hc":7)";
    const std::string brokenIndex = R"({"ths":[)";
    prefs_->SetString("LevelsList.Info", broken);
    prefs_->SetString("Profile.Info", brokenProfile);
    prefs_->SetString("LevelsList.Daily", brokenIndex);
    Profile::Init();
    list().GetLevel("2")->SetState(LevelState::Completed);  // overwrites the stored states
    Profile::SetHintsCount(9);                                 // overwrites the stored profile
    EXPECT_EQ(prefs_->GetString("LevelsList.Info.unreadable"), broken);
    EXPECT_EQ(prefs_->GetString("Profile.Info.unreadable"), brokenProfile);
    EXPECT_EQ(prefs_->GetString("LevelsList.Daily.unreadable"), brokenIndex);

    // A later unreadable text never replaces the first one kept.
    game_.Restart<Profile::State>();
    prefs_->SetString("LevelsList.Info", brokenEntry);
    Profile::Init();
    EXPECT_EQ(prefs_->GetString("LevelsList.Info.unreadable"), broken);

    // A readable text keeps no backup; an entry that cannot be read is kept like a whole text.
    game_.Restart<Profile::State>();
    prefs_->DeleteKey("LevelsList.Info.unreadable");
    prefs_->SetString("LevelsList.Info", brokenEntry);
    Profile::Init();
    EXPECT_EQ(prefs_->GetString("LevelsList.Info.unreadable"), brokenEntry);
    game_.Restart<Profile::State>();
    prefs_->DeleteKey("LevelsList.Info.unreadable");
    prefs_->SetString("LevelsList.Info", R"({"lvs":[{"id":"1","s":1,}]})");
    Profile::Init();
    EXPECT_FALSE(prefs_->HasKey("LevelsList.Info.unreadable"));
}

TEST_F(LevelsListTest, IdsWithQuotesStillGiveAReadableStoredText) {
    UseTwoLevels();
    Profile::Init();
    ASSERT_TRUE(list().AddNewLevels(R"({"eps":[{"lvs":[{"id":"say \"hi\"","p":"b"}]}]})"));
    list().GetLevel("1")->SetState(LevelState::Completed);
    list().GetLevel("say \"hi\"")->SetState(LevelState::Completed);
    EXPECT_EQ(prefs_->GetString("LevelsList.Info"),
              R"({"lvs":[{"id":"1","s":1,},{"id":"2","s":0,},{"id":"say \"hi\"","s":1,}]})");
}

TEST_F(LevelsListTest, MergingAnIndexAppendsLevelsAndNewThemes) {
    Profile::Init();
    ASSERT_TRUE(list().AddNewLevels(kIndex));
    EXPECT_EQ(list().dailyLevelsCount, 2);
    ASSERT_EQ(list().levels.size(), 7u);
    EXPECT_EQ(list().levels[5]->id(), "d1");
    EXPECT_EQ(list().levels[6]->id(), "d2");
    EXPECT_EQ(list().levels[5]->source(), LevelSource::Web);
    EXPECT_EQ(StateOf("d1"), LevelState::Skipped);  // a daily level is never Uncompleted
    EXPECT_EQ(Info::episodes[0].levels.back().id, "d1");
    EXPECT_EQ(Info::episodes[0].levels.back().path, "d1bundle");
    EXPECT_EQ(Info::episodes[1].levels.back().id, "d2");
    EXPECT_EQ(Info::GetLevel("1")->path, "1");  // a known id is not taken again
    EXPECT_EQ(Info::presetEasyLevelsCount(), 3);
    ASSERT_EQ(Info::themes.size(), 3u);
    EXPECT_EQ(Info::themes[2].id, "space");
    EXPECT_EQ(Info::GetTheme("animals")->color, MyUtils::HexToColor("FF8000"));  // the known theme stays
    // Skipped is set before the list listens: a merge alone stores no states.
    EXPECT_FALSE(prefs_->HasKey("LevelsList.Info"));

    ASSERT_TRUE(list().AddNewLevels(kIndex));  // the same index again adds nothing
    EXPECT_EQ(list().dailyLevelsCount, 0);
    EXPECT_EQ(list().levels.size(), 7u);
    EXPECT_EQ(Info::episodes[0].levels.size(), 4u);
    EXPECT_EQ(Info::themes.size(), 3u);
}

TEST_F(LevelsListTest, StoredIndexAtStartKeepsProgressOfEarlierRuns) {
    // An earlier run merged d1 and completed it; its state was stored before its index is merged.
    prefs_->SetString("LevelsList.Daily", kIndex);
    prefs_->SetString("LevelsList.Info",
                      R"({"lvs":[{"id":"1","s":1,},{"id":"d1","s":1,},{"id":"d2","s":0,}]})");
    Profile::Init();
    EXPECT_EQ(StateOf("1"), LevelState::Completed);
    EXPECT_EQ(StateOf("d1"), LevelState::Completed);
    EXPECT_EQ(StateOf("d2"), LevelState::Skipped);  // stored 0 is set back to Skipped, and saved
    EXPECT_NE(prefs_->GetString("LevelsList.Info").find(R"({"id":"d2","s":2,})"), std::string::npos);
    // Themes of the stored index are among the profile's themes.
    ASSERT_EQ(Profile::themes().size(), 3u);
    EXPECT_EQ(Profile::themes()[2].info->id, "space");
}

TEST_F(LevelsListTest, ResetKeepsMergedDailyLevelsOpen) {
    Profile::Init();
    ASSERT_TRUE(list().AddNewLevels(kIndex));
    list().GetLevel("d1")->SetState(LevelState::Completed);
    list().GetLevel("1")->SetState(LevelState::Completed);
    prefs_->SetString("LevelsList.Daily", kIndex);
    Profile::Reset();
    EXPECT_EQ(StateOf("1"), LevelState::Uncompleted);
    EXPECT_EQ(StateOf("d1"), LevelState::Skipped);
    EXPECT_FALSE(prefs_->HasKey("LevelsList.Daily"));
    EXPECT_EQ(list().levels.size(), 7u);  // they stay for the rest of the run

    // Next run: the stored states are read, then the re-merged index sets the daily levels Skipped.
    game_.Restart<Profile::State>();
    Info::Init();
    prefs_->SetString("LevelsList.Info", R"({"lvs":[{"id":"1","s":0,},{"id":"d1","s":0,}]})");
    Profile::Init();
    ASSERT_TRUE(list().AddNewLevels(kIndex));
    EXPECT_EQ(StateOf("d1"), LevelState::Skipped);
    EXPECT_NE(prefs_->GetString("LevelsList.Info").find(R"({"id":"d1","s":2,})"), std::string::npos);
}

TEST_F(LevelsListTest, MalformedAndOversizedIndexes) {
    Profile::Init();
    const std::string before = list().StoredText();
    for (const char* bad : {"", "not json", "[1,2]", "\"{}\"", R"({"eps":[{"lvs":[{"id":"d1","p":"b"}]})"}) {
        EXPECT_FALSE(list().AddNewLevels(bad)) << bad;
        EXPECT_EQ(list().levels.size(), 5u) << bad;
    }
    EXPECT_EQ(list().StoredText(), before);
    EXPECT_EQ(Info::episodes[0].levels.size(), 3u);

    // Episodes beyond the catalogue's, records without "id" or "p", themes without a valid colour,
    // and wrongly typed members are skipped; everything else is merged.
    ASSERT_TRUE(list().AddNewLevels(R"({
      "ths": [{"id": "nocolour"}, {"id": "badcolour", "c": "zz"}, {"id": "ok", "c": "00FF00"}, 7],
      "eps": [{"lvs": [{"p": "noid"}, {"id": "noPath"}, {"id": "d1", "p": "b1"}, {"id": "d3", "p": "b3", "th": 4}]},
              {"lvs": "none"},
              {"lvs": [{"id": "extra", "p": "b2"}]}]
    })"));
    EXPECT_EQ(list().dailyLevelsCount, 1);
    EXPECT_EQ(list().levels.size(), 6u);
    EXPECT_NE(list().GetLevel("d1"), nullptr);
    EXPECT_EQ(list().GetLevel("extra"), nullptr);
    EXPECT_EQ(Info::GetLevel("noPath"), nullptr);
    EXPECT_EQ(Info::themes.size(), 3u);
    EXPECT_NE(Info::GetTheme("ok"), nullptr);
    EXPECT_EQ(StateOf("1"), LevelState::Uncompleted);
}

TEST_F(LevelsListTest, LoadLevelInfoReadsThePackedDescription) {
    Profile::Init();
    EXPECT_EQ(list().LoadLevelInfo("nope"), nullptr);
    auto level = list().LoadLevelInfo("1");
    ASSERT_TRUE(level && level->info);
    EXPECT_EQ(level->info->images.size(), 5u);
    EXPECT_EQ(level->info->images[1].path, "chick");

    // A file that is gone or broken leaves the description as it was.
    auto previous = level->info;
    sandbox_.Remove("Levels/Easy/1");
    EXPECT_EQ(list().LoadLevelInfo("1")->info, previous);
    sandbox_.Write("Levels/Easy/1", R"({"ims":[{"p":"a"}]})");
    EXPECT_EQ(list().LoadLevelInfo("1")->info, previous);
    EXPECT_EQ(list().LoadLevelInfo("2")->info->images.size(), 6u);
}

}  // namespace
}  // namespace qv
