// One check over every registered window of the game: it builds from its resource, opens and
// closes with its animation, and every localization key it shows exists in every language of the
// packed strings.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Prefabs.h"
#include "engine/ui/Text.h"
#include "game/GameTestSupport.h"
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
#include "game/windows/StandardWindows.h"
#include "game/windows/WindowsTestSupport.h"

namespace qv::test {
namespace {

// Keys that window code shows besides the captions of its resource.
const std::map<std::string, std::vector<std::string>> kKeysShownByCode = {
    {"PauseWindow", {"PauseWindow_Level"}},
};

class AllWindowsTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        RegisterConsumablesWindows();
        RegisterConsentWindow();
        RegisterCrossPromoWindow();
        RegisterDevelopWindow();
        FreshPreferences();
        DailyLevels::ResetForTests();
        Profile::ResetForTests();
        Localizing::SetDeviceLanguageSource([] { return std::string("en"); });
        Localizing::Init();
        Info::Init();
        Profile::levelsList = std::make_unique<LevelsListProfile>();
        Profile::currentLevel = Profile::levelsList->GetLevel(Info::episodes[0].levels[0].id);
    }
    void TearDown() override {
        WindowsFixture::TearDown();
        Profile::ResetForTests();
        DailyLevels::ResetForTests();
        Info::Reset();
        Strings::Reset();
        Localizing::Reset();
    }
    // The game's window names: every "Windows/" prefab except the test windows of these tests.
    static std::vector<std::string> GameWindows() {
        std::vector<std::string> names;
        for (const std::string& full : Prefabs::RegisteredNames()) {
            if (full.rfind(WindowsManager::RESOURCE_PREFIX, 0) != 0) continue;
            std::string name = full.substr(std::string(WindowsManager::RESOURCE_PREFIX).size());
            if (name.rfind("Test", 0) == 0) continue;
            names.push_back(name);
        }
        return names;
    }

    ScopedAssetsRoot assets{std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets"};
};

TEST_F(AllWindowsTest, EveryWindowOpensClosesAndShowsOnlyKnownKeys) {
    const std::vector<std::string> names = GameWindows();
    for (const std::string& standard : StandardWindowNames())
        EXPECT_NE(std::find(names.begin(), names.end(), standard), names.end()) << standard << " is registered";
    ASSERT_GE(Localizing::availableLanguages.size(), 2u);

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        errors.clear();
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
            for (const std::string& language : Localizing::availableLanguages)
                EXPECT_FALSE(value.GetValue(language).empty()) << key << " has no " << language << " text";
        }

        w->Close();
        Frame();
        EXPECT_FALSE(WindowsManager::isAllWindowsClosed()) << "closes with an animation";
        Settle();
        EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

}  // namespace
}  // namespace qv::test
