// One check over every registered window of the game: it builds from its resource, opens and
// closes with its animation, and every localization key it shows exists in every language of the
// packed strings.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Prefabs.h"
#include "engine/ui/Text.h"
#include "game/blitz/BlitzWindows.h"
#include "tests/support/GameTestSupport.h"
#include "game/catalogue/Info.h"
#include "game/consumables/ConsumablesWindows.h"
#include "game/crosspromo/CrossPromoWindow.h"
#include "game/daily/DailyLevels.h"
#include "game/localization/LocalizedText.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/windows/DevelopWindow.h"
#include "game/windows/GDPRWindow.h"
#include "game/ui/UIButton.h"
#include "game/windows/SettingsWindowPrefabs.h"
#include "game/windows/StandardWindows.h"
#include "game/windows/WindowParts.h"
#include "tests/support/WindowsTestSupport.h"
#include "tests/support/FreshLanguage.h"

namespace qv::test {
namespace {

// Keys that window code shows besides the captions of its resource.
const std::map<std::string, std::vector<std::string>> kKeysShownByCode = {
    {"PauseWindow", {"PauseWindow_Level"}},
    {"BlitzWindow", {"BlitzWindow_EasyRecord", "BlitzWindow_HardRecord", "BlitzWindow_EasyDescription",
                     "BlitzWindow_HardDescription", "BlitzDescription_Message"}},
    {"BlitzFinishWindow", {"BlitzFinishWindow_RecordMessage", "BlitzFinishWindow_Message", "Point_One",
                           "Point_Two", "Point_Five"}},
};

class AllWindowsTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        RegisterConsumablesWindows();
        RegisterConsentWindow();
        RegisterBlitzWindows();
        RegisterCrossPromoWindow();
        RegisterDevelopWindow();
        RegisterSettingsWindows();
        FreshPreferences();
        game_.Restart<Profile::State>();
        Localizing::SetDeviceLanguageSource([] { return std::string("en"); });
        Localizing::Init();
        Info::Init();
        Profile::levelsList() = std::make_unique<LevelsListProfile>();
        Profile::currentLevel() = Profile::levelsList()->GetLevel(Info::episodes[0].levels[0].id);
        // The Blitz window's first opening adds its description dialog; its own test covers that.
        Profile::SetBlitzDescriptionShown(true);
    }
    void TearDown() override {
        WindowsFixture::TearDown();
        Info::Reset();
        Strings::Reset();
        test::FreshLanguage();
    }
    // The game's window names: every "Windows/" prefab except the test windows of these tests.
    static std::vector<std::string> GameWindows() {
        std::vector<std::string> names;
        for (const std::string& full : Prefabs::RegisteredNames()) {
            if (full.rfind(WindowsManager::kResourcePrefix, 0) != 0) continue;
            std::string name = full.substr(std::string(WindowsManager::kResourcePrefix).size());
            if (name.rfind("Test", 0) == 0) continue;
            names.push_back(name);
        }
        return names;
    }

    ScopedAssetsRoot assets_{std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets"};
};

TEST_F(AllWindowsTest, EveryWindowOpensClosesAndShowsOnlyKnownKeys) {
    const std::vector<std::string> names = GameWindows();
    for (const std::string& standard : StandardWindowNames())
        EXPECT_NE(std::find(names.begin(), names.end(), standard), names.end()) << standard << " is registered";
    ASSERT_GE(Localizing::availableLanguages().size(), 2u);

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        errors_.clear();
        Window* w = WindowsManager::ShowWindow(name, false);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->node()->name(), name);
        Frame();
        EXPECT_FALSE(w->showComplete) << "opens with an animation";
        Settle();
        EXPECT_TRUE(w->showComplete);

        std::set<std::string> keys;
        std::vector<LocalizedText*> texts;
        w->node()->GetComponentsInChildren<LocalizedText>(texts, true);
        for (LocalizedText* t : texts) keys.insert(t->key);
        if (auto it = kKeysShownByCode.find(name); it != kKeysShownByCode.end())
            keys.insert(it->second.begin(), it->second.end());
        for (const std::string& key : keys) {
            const LocalizedString& value = Strings::Get(key);
            EXPECT_EQ(value.key, key) << "missing key " << key;
            for (const std::string& language : Localizing::availableLanguages())
                EXPECT_FALSE(value.GetValue(language).empty()) << key << " has no " << language << " text";
        }

        w->Close();
        Frame();
        EXPECT_FALSE(WindowsManager::isAllWindowsClosed()) << "closes with an animation";
        Settle();
        EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
        EXPECT_TRUE(errors_.empty()) << errors_.front();
    }
}

// The solid (primary) buttons of each window as it opens; every other button is drawn secondary.
// The store has one primary per product row, the consent question keeps both answers equally
// prominent, and the developer's window is a list of tools.
const std::map<std::string, std::multiset<std::string>> kPrimaryButtons = {
    {"MessageDialog", {"OkButton"}},
    {"ConfirmDialog", {"YesButton"}},
    {"PauseWindow", {"ContinueButton"}},
    {"HintWindow", {"HintButton"}},
    {"SkipWindow", {"SkipButton"}},
    {"TimeWindow", {"TimeButton"}},
    {"StoreWindow", {"DisabledBuyButton", "DisabledBuyButton", "DisabledBuyButton"}},  // no store here: greyed
    {"SettingsWindow", {"CloseButton"}},
    {"LanguagesWindow", {"Shape"}},  // the language in use
    {"GDPRWindow", {"YesButton", "NoButton"}},
    {"CrossPromoWindow", {"PlayButton"}},
    {"WaitingWindow", {}},
};

TEST_F(AllWindowsTest, EachWindowShowsItsPrimaryActionAndTheRestSecondary) {
    for (const std::string& name : GameWindows()) {
        auto expected = kPrimaryButtons.find(name);
        if (expected == kPrimaryButtons.end()) continue;  // the developer's tools
        SCOPED_TRACE(name);
        Window* w = WindowsManager::ShowWindow(name, false);
        ASSERT_NE(w, nullptr);
        Settle();
        std::vector<UIButton*> buttons;
        w->node()->GetComponentsInChildren<UIButton>(buttons);
        std::multiset<std::string> primary;
        for (UIButton* b : buttons)
            if (b->node()->activeInHierarchy() && WindowParts::IsPrimary(b)) primary.insert(b->node()->name());
        EXPECT_EQ(primary, expected->second);
        w->Close();
        Settle();
    }
    for (const auto& [name, buttons] : kPrimaryButtons) {
        const std::vector<std::string> names = GameWindows();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is registered";
    }
}

}  // namespace
}  // namespace qv::test
