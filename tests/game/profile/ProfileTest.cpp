// The profile's stored form, property side effects, reading stored values and progress queries.
#include "game/profile/Profile.h"

#include <gtest/gtest.h>

#include "tests/support/ProfileTestSupport.h"

namespace qv {
namespace {

// Exercises the static Profile against the stored preferences: what Init reads, what the setters
// save and raise, and what the locking, next-level and theme queries derive from level states.
// Init comes first in each test, because it turns stored text into the values that the setters
// later compare with. This text is what a save gives for untouched values; it is compared as a
// whole, so key order and the 0 or 1 written for a flag are part of the format.
constexpr const char* kFreshProfile = R"({"hc":3,"sc":3,"tc":3,"rn":0,"rl":0,"be":0,"bh":0,"bs":0,"ds":0,"ts":0})";

class ProfileTest : public test::ProfileFixture {};

TEST_F(ProfileTest, FreshProfileWritesNothingUntilSavedThenTheExactText) {
    Profile::Init();
    // Init fills in the defaults in memory only, so a first start leaves both keys absent.
    EXPECT_FALSE(prefs_->HasKey("Profile.Info"));
    EXPECT_FALSE(prefs_->HasKey("LevelsList.Info"));
    EXPECT_EQ(Profile::currentSkin(), &Info::specialSkins[0]);
    EXPECT_EQ(Profile::levelsList()->pageIndex, 0);
    Profile::Save();
    EXPECT_EQ(prefs_->GetString("Profile.Info"), kFreshProfile);
    // No Save call follows these setters: each change stores the whole profile by itself. The two
    // flags appear as 1, and the keys not touched here keep their fresh values.
    Profile::SetHintsCount(12);
    Profile::SetRateUsNeverShowAgain(true);
    Profile::SetRateUsShowedForLevel(40);
    Profile::SetBlitzEasyRecord(7);
    Profile::SetBlitzHardRecord(9);
    Profile::SetDailyDescriptionShown(true);
    EXPECT_EQ(prefs_->GetString("Profile.Info"),
              R"({"hc":12,"sc":3,"tc":3,"rn":1,"rl":40,"be":7,"bh":9,"bs":0,"ds":1,"ts":0})");
}

TEST_F(ProfileTest, ReadingStoredValues) {
    struct Case {
        const char* stored;
        int hints, skips, times;
        bool rateUsNever;
        int easyRecord;
    };
    // Each bad value falls back alone: in the third case "sc" and "hc" give 3 while "rn" still
    // applies. Text that does not parse loses everything, so the 7 in the fourth case is dropped
    // too.
    for (Case c : {Case{R"({"hc":7})", 7, 3, 3, false, 0},
                   Case{R"({"rn":2,"be":11,"tc":0,})", 3, 3, 0, false, 11},  // 2 is not true; trailing comma
                   Case{R"({"rn":1,"sc":"5","hc":2.5})", 3, 3, 3, true, 0},  // non-integers are ignored
                   Case{R"({"hc":7)", 3, 3, 3, false, 0},                    // unreadable: defaults
                   Case{"[1,2]", 3, 3, 3, false, 0}}) {
        SCOPED_TRACE(c.stored);
        // The order matters: Restart drops the values of the previous case, and the text must be
        // in the new preferences before Init, which reads it. The pointer is set again because
        // FreshPreferences returns the preferences now in use.
        game_.Restart<Profile::State>();
        prefs_ = &test::FreshPreferences();
        prefs_->SetString("Profile.Info", c.stored);
        Profile::Init();
        EXPECT_EQ(Profile::hintsCount(), c.hints);
        EXPECT_EQ(Profile::skipsCount(), c.skips);
        EXPECT_EQ(Profile::timesCount(), c.times);
        EXPECT_EQ(Profile::rateUsNeverShowAgain(), c.rateUsNever);
        EXPECT_EQ(Profile::blitzEasyRecord(), c.easyRecord);
        EXPECT_FALSE(Profile::blitzDescriptionShown());
        // Reading never rewrites the stored value, readable or not.
        EXPECT_EQ(prefs_->GetString("Profile.Info"), c.stored);
    }
}

TEST_F(ProfileTest, CountersSaveAndNotifyOnlyOnAChange) {
    Profile::Init();
    int events = 0;
    std::string storedDuringEvent;
    // Declared after the two locals its handler captures by reference, so it is destroyed before
    // them.
    ScopedConnection c = Profile::OnHintsCountChange().Connect([&] {
        ++events;
        storedDuringEvent = prefs_->GetString("Profile.Info");
    });
    // The fresh count is already 3, so this call must neither raise the event nor save.
    Profile::SetHintsCount(3);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(prefs_->HasKey("Profile.Info"));
    Profile::SetHintsCount(2);
    EXPECT_EQ(events, 1);
    EXPECT_NE(storedDuringEvent.find("\"hc\":2"), std::string::npos);  // saved before the event

    int skips = 0, times = 0;
    ScopedConnection s = Profile::OnSkipsCountChange().Connect([&] { ++skips; });
    ScopedConnection t = Profile::OnTimesCountChange().Connect([&] { ++times; });
    // 3 equals the fresh count and 4 does not, so only the times event is raised.
    Profile::SetSkipsCount(3);
    Profile::SetTimesCount(4);
    EXPECT_EQ(skips, 0);
    EXPECT_EQ(times, 1);

    // With the key gone, any save would bring it back, which makes an unwanted one visible.
    prefs_->DeleteKey("Profile.Info");
    Profile::SetThemesDescriptionShown(false);  // equal: no save
    Profile::SetRateUsShowedForLevel(0);
    EXPECT_FALSE(prefs_->HasKey("Profile.Info"));
    Profile::SetBlitzDescriptionShown(true);
    EXPECT_NE(prefs_->GetString("Profile.Info").find("\"bs\":1"), std::string::npos);
}

TEST_F(ProfileTest, RecordsOnlyGrowAndAreReportedBeforeTheSave) {
    Profile::Init();
    std::vector<std::string> reports;
    // The report reads the preferences at the moment it is called; the "(none)" fallback shows
    // that the key was not written yet.
    Profile::reportEasyRecord() = [&] {
        reports.push_back("easy:" + prefs_->GetString("Profile.Info", "(none)"));
    };
    Profile::reportHardRecord() = [&] { reports.push_back("hard"); };
    Profile::SetBlitzEasyRecord(12);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "easy:(none)");  // reported, then saved
    EXPECT_NE(prefs_->GetString("Profile.Info").find("\"be\":12"), std::string::npos);
    prefs_->DeleteKey("Profile.Info");
    // A record must be beaten, not equalled: after 12, neither 10 nor 12 reports or saves.
    Profile::SetBlitzEasyRecord(10);
    Profile::SetBlitzEasyRecord(12);
    EXPECT_EQ(Profile::blitzEasyRecord(), 12);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(prefs_->HasKey("Profile.Info"));
    Profile::SetBlitzEasyRecord(15);
    Profile::SetBlitzHardRecord(1);
    // Three reports in all: easy 12, easy 15 and hard 1.
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(Profile::blitzEasyRecord(), 15);
    EXPECT_NE(prefs_->GetString("Profile.Info").find(R"("be":15,"bh":1)"), std::string::npos);
}

TEST_F(ProfileTest, SkinChangeRaisesOnlyForAnotherSkin) {
    Profile::Init();
    int events = 0;
    ScopedConnection c = Profile::OnSkinChange().Connect([&] { ++events; });
    Profile::SetCurrentSkin(&Info::specialSkins[0]);
    EXPECT_EQ(events, 0);
    // From a special skin the cycle starts at skins[0]. Asking for the next skin does not advance
    // it, so the call below gets the same one.
    EXPECT_EQ(Profile::nextSkin(), &Info::skins[0]);
    Profile::SetCurrentSkin(Profile::nextSkin());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Profile::nextSkin(), &Info::skins[1]);
    EXPECT_FALSE(prefs_->HasKey("Profile.Info"));  // the skin is not stored
}

TEST_F(ProfileTest, ResetGivesTheFreshStoredTextsWithoutEvents) {
    UseTwoLevels();
    Profile::Init();
    Profile::SetHintsCount(9);
    Profile::SetBlitzHardRecord(30);
    Profile::SetThemesDescriptionShown(true);
    list().GetLevel("1")->SetState(LevelState::Completed);
    list().pageIndex = 1;
    prefs_->SetString("LevelsList.Daily", R"({"ths":[],"eps":[]})");
    int events = 0;
    // Connected after the count was set to 9, so only the step from 9 back to 3 inside Reset could
    // raise it.
    ScopedConnection c = Profile::OnHintsCountChange().Connect([&] { ++events; });
    Profile::Reset();
    EXPECT_EQ(events, 0);
    // Unlike Init on a fresh profile, Reset does write the default texts.
    EXPECT_EQ(prefs_->GetString("Profile.Info"), kFreshProfile);
    EXPECT_EQ(prefs_->GetString("LevelsList.Info"), R"({"lvs":[{"id":"1","s":0,},{"id":"2","s":0,}]})");
    EXPECT_FALSE(prefs_->HasKey("LevelsList.Daily"));
    EXPECT_EQ(list().pageIndex, 0);

    // Reset has just put the page back to 0; it is moved again so that the check below tests
    // CompleteAll itself.
    list().pageIndex = 1;
    Profile::CompleteAll();
    EXPECT_EQ(prefs_->GetString("LevelsList.Info"), R"({"lvs":[{"id":"1","s":1,},{"id":"2","s":1,}]})");
    EXPECT_EQ(list().pageIndex, 0);
    EXPECT_EQ(Profile::GetNumberOfCompletedLevels(), 2);
}

TEST_F(ProfileTest, LockingAndTheLastLevelOfAnEpisode) {
    Profile::Init();  // easy: 1, 2, 3; hard: h1, h2
    // Gives a plain pointer that owns nothing; the levels stay alive through the list.
    auto level = [&](const char* id) { return list().GetLevel(id).get(); };
    EXPECT_FALSE(Profile::IsLevelLocked(level("1")));  // first of its episode
    EXPECT_TRUE(Profile::IsLevelLocked(level("2")));
    EXPECT_TRUE(Profile::IsLevelLocked(level("3")));
    EXPECT_FALSE(Profile::IsLevelLocked(level("h1")));
    EXPECT_EQ(Profile::GetLastLevelInEpisode(0)->id(), "1");

    level("1")->SetState(LevelState::Skipped);  // skipping unlocks the next level
    // Only the level directly before counts: 1 is Skipped, so 2 opens, but 2 is still Uncompleted,
    // so 3 stays locked.
    EXPECT_FALSE(Profile::IsLevelLocked(level("2")));
    EXPECT_TRUE(Profile::IsLevelLocked(level("3")));
    // Level 1 is passed over once it is Skipped, and the result moves to 2, the first one still
    // Uncompleted.
    EXPECT_EQ(Profile::GetLastLevelInEpisode(0)->id(), "2");
    level("3")->SetState(LevelState::Completed);  // a level's own state unlocks it
    EXPECT_FALSE(Profile::IsLevelLocked(level("3")));
    level("2")->SetState(LevelState::Completed);
    EXPECT_EQ(Profile::GetLastLevelInEpisode(0)->id(), "1");  // all done: the first level
    // The catalogue has episodes 0 and 1 only; an index past them gives nullptr.
    EXPECT_EQ(Profile::GetLastLevelInEpisode(2), nullptr);
    // Levels 2 and 3 count, the Skipped level 1 does not.
    EXPECT_EQ(Profile::GetNumberOfCompletedLevels(), 2);  // Skipped does not count
    EXPECT_EQ(Profile::GetNumberOfCompletedLevelsInEpisode(0), 2);
    EXPECT_EQ(Profile::GetNumberOfCompletedLevelsInEpisode(1), 0);
}

TEST_F(ProfileTest, NextLevelFollowsTheCatalogueAndWraps) {
    Profile::Init();
    // Without a current level there is no next one.
    EXPECT_EQ(Profile::nextLevel(), nullptr);
    Profile::currentLevel() = list().GetLevel("3");
    // The order runs through the episodes, 1, 2, 3, h1, h2: the end of the easy one leads into the
    // hard one, and h2 leads back to 1.
    EXPECT_EQ(Profile::nextLevel()->id(), "h1");
    Profile::currentLevel() = list().GetLevel("h2");
    EXPECT_EQ(Profile::nextLevel()->id(), "1");
}

TEST_F(ProfileTest, ThemesCollectCompletedLevelsOnly) {
    Profile::Init();  // animals: 1 and h1; colors: 3
    ASSERT_EQ(Profile::themes().size(), 2u);
    list().GetLevel("1")->SetState(LevelState::Completed);
    // This level shares its theme with level 1, so it would show up as a second entry if Skipped
    // levels were collected.
    list().GetLevel("h1")->SetState(LevelState::Skipped);
    list().GetLevel("3")->SetState(LevelState::Completed);
    list().GetLevel("2")->SetState(LevelState::Completed);  // no theme
    Profile::UpdateThemes();
    ASSERT_EQ(Profile::themes()[0].levels.size(), 1u);
    EXPECT_EQ(Profile::themes()[0].levels[0]->id(), "1");
    ASSERT_EQ(Profile::themes()[1].levels.size(), 1u);
    EXPECT_EQ(Profile::themes()[1].levels[0]->id(), "3");
    list().GetLevel("h1")->SetState(LevelState::Completed);
    list().GetLevel("1")->SetState(LevelState::Uncompleted);
    // The lists must be rebuilt, not added to: appending h1 to the earlier result would leave two
    // levels here, with 1 still first.
    Profile::UpdateThemes();
    ASSERT_EQ(Profile::themes()[0].levels.size(), 1u);
    EXPECT_EQ(Profile::themes()[0].levels[0]->id(), "h1");
}

}  // namespace
}  // namespace qv
