// The start-up: the order of the managers, the first-level rule, a duplicate start-up component,
// a packaging fault, and numbers under a foreign locale.
#include "game/app/App.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "engine/os/OsServices.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/json/JsonDocument.h"
#include "game/catalogue/LevelInfo.h"
#include "game/localization/Localizing.h"
#include "tests/support/ProfileTestSupport.h"
#include "tests/support/FreshLanguage.h"

namespace qv {
namespace {

// Replaces the start-up's hooks with recorders: scene requests go to `scenes_` and `firstFlags_`,
// manager initialisation to `order_`, and interstitial switches to a counter, so a test can check
// both what ran and in which order.
class AppTest : public test::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Info::Reset();  // the start-up reads it
        test::FreshLanguage();
        // Pins the device language, so the expected "ru" does not depend on the machine running
        // the test.
        Localizing::SetDeviceLanguageSource([] { return std::string("ru"); });
        App::loadScene() = [this](const std::string& scene, bool first) {
            scenes_.push_back(scene);
            firstFlags_.push_back(first);
        };
        App::setInterstitialStartInterval() = [this] { ++interstitialSwitches_; };
        // Stores whether the levels list exists at the moment of the call: "social:1" means the
        // profile came first, "social:0" that it did not.
        App::socialManagerInit() = [this] {
            order_.push_back("social:" + std::to_string(Profile::levelsList() != nullptr));
        };
        App::soundManagerInit() = [this] { order_.push_back("sound"); };
    }
    void TearDown() override {
        world_.Clear();
        OsServices::SetFailure(0);
        Localizing::SetDeviceLanguageSource({});
        test::FreshLanguage();
        ProfileFixture::TearDown();
    }
    // Runs the start-up in a single frame, so tests read the recorders straight after this
    // returns. Anything that feeds the start-up, such as saved preferences or sandbox files, must
    // be in place before the call.
    App* StartApp() {
        Node* node = world_.CreateRoot("App");
        node->AddComponent<DailyLevels>();
        App* app = node->AddComponent<App>();
        world_.Frame(1.0f / 60);
        return app;
    }

    World world_;
    std::vector<std::string> scenes_;
    std::vector<bool> firstFlags_;
    std::vector<std::string> order_;
    int interstitialSwitches_ = 0;
};

TEST_F(AppTest, FreshInstallationOpensTheFirstEasyLevel) {
    App* app = StartApp();
    EXPECT_EQ(App::instance(), app);
    EXPECT_EQ(App::startupError(), "");
    EXPECT_FALSE(Input::multiTouchEnabled()) << "one finger at a time";
    EXPECT_EQ(Localizing::currentLanguage(), "ru");      // localization first
    EXPECT_EQ(Info::episodes.size(), 2u);                 // then the catalogue
    EXPECT_EQ(order_, (std::vector<std::string>{"social:1", "sound"}));  // after the profile
    EXPECT_EQ(scenes_, std::vector<std::string>{"Level"});
    EXPECT_EQ(firstFlags_, std::vector<bool>{true});
    EXPECT_EQ(interstitialSwitches_, 0);
    ASSERT_TRUE(Profile::currentLevel());
    EXPECT_EQ(Profile::currentLevel()->id(), "1");
    ASSERT_TRUE(Profile::currentLevel()->info);  // its description is read before the scene opens
    EXPECT_EQ(Profile::currentLevel()->info->images.size(), 5u);
    EXPECT_EQ(Profile::gameMode(), GameMode::Normal);
    EXPECT_EQ(Profile::levelsList()->pageIndex, 0);
    // The application node survives scene changes.
    ASSERT_EQ(world_.persistentRoots().size(), 1u);
    EXPECT_EQ(world_.persistentRoots()[0]->name(), "App");
}

TEST_F(AppTest, AReturningPlayerLandsInTheLobby) {
    for (int state : {1, 2}) {  // Completed, and Skipped, both count as done
        SCOPED_TRACE(state);
        // The framework has set the fixture up once already, so each pass clears the world,
        // restarts the state and repeats the set-up by hand. `SetUp` does not empty the recorders,
        // hence the explicit clearing; `order_` keeps growing and is not checked here.
        world_.Clear();
        game_.Restart<App::State>();
        OsServices::SetFailure(0);
        SetUp();
        scenes_.clear();
        firstFlags_.clear();
        interstitialSwitches_ = 0;
        // For state 1 the stored text is {"lvs":[{"id":"1","s":1,}]}. The comma before the closing
        // brace means that reaching the lobby also depends on the reader accepting it.
        prefs_->SetString("LevelsList.Info", R"({"lvs":[{"id":"1","s":)" + std::to_string(state) + ",}]}");
        StartApp();
        EXPECT_EQ(scenes_, std::vector<std::string>{"Lobby"});
        EXPECT_EQ(firstFlags_, std::vector<bool>{true});
        EXPECT_EQ(interstitialSwitches_, 1);
        EXPECT_FALSE(Profile::currentLevel());
    }
}

TEST_F(AppTest, ASecondStartUpComponentRemovesItselfAndChangesNothing) {
    App* first = StartApp();
    Node* again = world_.CreateRoot("App");
    App* duplicate = again->AddComponent<App>();
    (void)duplicate;
    world_.Frame(1.0f / 60);
    EXPECT_EQ(App::instance(), first);
    // One scene and two manager entries are what the first start-up alone records; a second full
    // run would make them 2 and 4.
    EXPECT_EQ(scenes_.size(), 1u);
    EXPECT_EQ(order_.size(), 2u);
    EXPECT_EQ(world_.sceneRoots().size(), 0u);  // the duplicate's node is gone
}

TEST_F(AppTest, APackagingFaultStopsTheStartUpWithItsReason) {
    // Valid JSON with an empty episode list, so the fault lies in the content and the reason has
    // to name both the file and the key.
    sandbox_.Write("Levels/levels", R"({"eps":[],"ths":[]})");
    StartApp();
    EXPECT_NE(App::startupError().find("Levels/levels"), std::string::npos);
    EXPECT_NE(App::startupError().find("eps"), std::string::npos);
    EXPECT_TRUE(scenes_.empty());
    EXPECT_TRUE(order_.empty());
    EXPECT_FALSE(Profile::levelsList());
}

TEST(AppCulture, NumbersUseThePointWhateverTheLocale) {
    const std::locale savedGlobal;
    // Copied into a string because a later `setlocale` call may overwrite the buffer the returned
    // pointer refers to.
    const std::string savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    std::locale::global(std::locale("de_DE.UTF-8"));
    ASSERT_EQ(std::strtod("0,5", nullptr), 0.5);  // the foreign locale is really in force

    App::ApplyInvariantCulture();
    EXPECT_EQ(std::strtod("0.5", nullptr), 0.5);
    EXPECT_EQ(std::to_string(0.5), "0.500000");
    // A stream takes the global locale when it is constructed, so it must be created after the
    // culture is applied. German grouping would give "1.234,5 1.234.567".
    std::ostringstream out;
    out << 1234.5 << ' ' << 1234567;
    EXPECT_EQ(out.str(), "1234.5 1234567");
    EXPECT_FLOAT_EQ(JsonDocument::Parse(R"({"s":"0.5"})")["s"].AsFloat(), 0.5f);

    // Setting a named global C++ locale also sets the C locale, so the C categories are restored
    // after it, with the numeric one last because `LC_ALL` overwrites it.
    std::locale::global(savedGlobal);
    std::setlocale(LC_ALL, "C");
    std::setlocale(LC_NUMERIC, savedNumeric.c_str());
}

}  // namespace
}  // namespace qv
