// Fixture for profile tests: a catalogue, fresh preferences, and a fresh run of the managers.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/GameTestSupport.h"
#include "tests/support/ScopedGame.h"
#include "game/catalogue/Info.h"
#include "game/daily/DailyLevels.h"
#include "game/profile/Profile.h"

namespace qv::test {

// Two levels, "1" (easy) and "2" (hard): the smallest catalogue the game accepts.
inline const char* kTwoLevelCatalogue = R"({
  "eps": [
    {"id": "easy", "p": "Levels/Easy", "t": {"en": "Easy"}, "lvs": [{"id": "1", "th": "animals", "p": "1"}]},
    {"id": "hard", "p": "Levels/Hard", "t": {"en": "Hard"}, "lvs": [{"id": "2", "p": "h1"}]}
  ],
  "ths": [{"id": "animals", "c": "FF8000"}]
})";

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prefs_ = &FreshPreferences();
        Info::Init();
    }
    void TearDown() override {
        Info::Reset();
    }
    void UseTwoLevels() {
        sandbox_.Write("Levels/levels", kTwoLevelCatalogue);
        Info::Init();
    }
    LevelsListProfile& list() { return *Profile::levelsList(); }
    LevelState StateOf(const char* id) { return list().GetLevel(id)->state(); }

    ScopedGame game_;       // first: the managers' state outlives everything else here
    AssetSandbox sandbox_;  // a copy of the fixture assets that tests may change
    Preferences* prefs_ = nullptr;
};

}  // namespace qv::test
