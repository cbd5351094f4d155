// Level progression: the rate-us thresholds, the next level per mode up to each sequence's end, the
// Blitz draw, and a daily level's bundle download failing against a server on 127.0.0.1, with
// every answer of the retry dialog.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/net/BundleArchive.h"
#include "engine/net/BundleCache.h"
#include "engine/net/HttpClient.h"
#include "tests/support/TestZip.h"
#include "engine/os/OsServices.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalogue/LevelInfo.h"
#include "game/core/DeploymentSettings.h"
#include "tests/support/TestBundles.h"
#include "game/level/LevelProgression.h"
#include "tests/support/LevelTestSupport.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/PauseWindow.h"
#include "game/windows/WaitingWindow.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"
#include "tests/support/FreshLanguage.h"

namespace qv::test {
namespace {

// Five pictures, the number that SolveAndContinue picks.
constexpr const char* kLevelText = R"({"ims":[{"p":"a"},{"p":"b"},{"p":"c"},{"p":"d"},{"p":"e"}]})";

// A daily level as it is once its bundle was loaded.
void GiveBundle(LevelProfile& level) {
    const auto bytes = MakeZip({{"level", kLevelText}});
    level.assetBundle = std::make_shared<const BundleArchive>(BundleArchive::Open(bytes, {"level"}));
    ReadError error;
    // With both the bundle and the parsed info set, the progression can open the level at once,
    // with no download and no waiting window.
    level.info = std::make_shared<const LevelInfo>(*LevelInfo::Parse(kLevelText, error));
}

// The maker's bundle folder on 127.0.0.1: every bundle request fails with 500 unless its name was
// allowed; requests are counted by name.
class FailingBundleServer {
public:
    FailingBundleServer() {
        // The same playable bundle is served under every allowed name, since the tests look at
        // whether a level loads and not at what it shows.
        const auto bytes = PlayableBundle(kLevelText, {"a", "b", "c", "d", "e"});
        bundle_.assign(bytes.begin(), bytes.end());
        server_.Get(R"(/gamesdata/quorvel/levels/android/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server's threads while the test calls Allow and Requests
            // from its own, hence the lock.
            std::lock_guard lock(mutex_);
            const std::string name = req.matches[1];
            // Counted before the answer is chosen, so failed requests are in the count as well.
            ++requests_[name];
            if (allowed_.count(name))
                res.set_content(bundle_, "application/zip");
            else
                res.status = 500;
        });
        // One request per connection, so that no idle connection is kept open and holds up the
        // stop.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so parallel runs do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a test port");
        // Started after the route is set and the port bound. The wait below returns once the
        // server accepts requests, so a test cannot fail merely by being too early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FailingBundleServer() {
        // The thread returns from listening only once the server is stopped, so joining first
        // would wait for ever.
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void Allow(const std::string& name) {
        std::lock_guard lock(mutex_);
        allowed_.insert(name);
    }
    // A name that was never requested gives 0; the lookup then adds it to the map, which is why
    // the method is not const.
    int Requests(const std::string& name) {
        std::lock_guard lock(mutex_);
        return requests_[name];
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards allowed_ and requests_, which the test and the server's threads both use.
    std::mutex mutex_;
    std::string bundle_;
    std::set<std::string> allowed_;
    std::map<std::string, int> requests_;
};

// Twelve preset easy levels ("1" … "12") and three hard ones ("h1" … "h3"), every one of five
// pictures; the strings the progression shows; windows, scene loads and the store recorded; the
// daily downloader talking to the failing server.
class LevelProgressionTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The settings are global; the copy is put back in TearDown so that later tests do not see
        // the local server's address.
        savedDeployment_ = DeploymentSettings::Current();
        DeploymentSettings deployment = savedDeployment_;
        deployment.serverUrl = server_.BaseUrl();
        deployment.storePageUrl = "https://store.example/quorvel";
        DeploymentSettings::SetCurrent(deployment);
        DailyLevels::SetHttpClient(&http_);
        DailyLevels::SetBundleCache(&cache_);
        // Downloads finish in the background, and their results are handed over when the client is
        // polled, so it is polled once per frame.
        world_.AddHook(FrameHook::Early, [this] { http_.Poll(); });
        Node* app = world_.CreateRoot("App");
        app->AddComponent<DailyLevels>();
        // The downloader's node has to outlive scene changes, as a level being loaded replaces the
        // scene.
        world_.DontDestroyOnLoad(app);

        // Drops what the base fixture loaded, so that the Init calls below read the files written
        // here instead.
        game_.Restart<Profile::State>();
        Info::Reset();
        test::FreshLanguage();
        std::string easy, hard;
        for (int i = 1; i <= 12; ++i) {
            // For i = 1 this gives {"id": "1", "p": "1", "t": {"en": "Easy 1"}}, and the level's
            // text goes to the episode's path plus that "p", Levels/Easy/1.
            easy += std::string(i > 1 ? "," : "") + R"({"id": ")" + std::to_string(i) + R"(", "p": ")" +
                    std::to_string(i) + R"(", "t": {"en": "Easy )" + std::to_string(i) + R"("}})";
            sandbox_.Write("Levels/Easy/" + std::to_string(i), kLevelText);
        }
        for (int i = 1; i <= 3; ++i) {
            hard += std::string(i > 1 ? "," : "") + R"({"id": "h)" + std::to_string(i) + R"(", "p": "h)" +
                    std::to_string(i) + R"("})";
            sandbox_.Write("Levels/Hard/h" + std::to_string(i), kLevelText);
        }
        // The theme list is left empty; tests that need a theme build one themselves.
        sandbox_.Write("Levels/levels", R"({"eps": [
            {"id": "easy", "p": "Levels/Easy", "t": {"en": "Easy"}, "lvs": [)" + easy + R"(]},
            {"id": "hard", "p": "Levels/Hard", "t": {"en": "Hard"}, "lvs": [)" + hard + R"(]}], "ths": []})");
        sandbox_.Write("strings", R"({"languages": ["en"], "strings": [
            {"key": "RateUs_Message", "en": "Do you like the game?"},
            {"key": "LoadingLevel_Message", "en": "Loading the level"},
            {"key": "LoadingLevel_ErrorRepeat", "en": "The level did not load. Try again?"},
            {"key": "PauseWindow_Level", "en": "Level {0}"}]})");
        Localizing::Init();
        Info::Init();
        Profile::Init();

        game_.Restart<WindowsHooks::State>();
        // Set after the restart of the hooks, which would otherwise drop it. Scene loads are
        // recorded and not carried out, so the open level stays alive after it has moved on and
        // can be inspected.
        WindowsHooks::loadScene() = [this](const std::string& name) { scenes_.push_back(name); };
        WindowsManager::CreatePersistent();
        // Answers true as if the program had started, so the code under test takes its success
        // path while no browser opens.
        previousLauncher_ = OsServices::SetLauncher([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv);
            return true;
        });
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view, std::string_view message) {
            // Keeps errors and worse only; Logged searches these.
            if (level >= LogLevel::Error) errors_.emplace_back(message);
        });
        Frame();
    }
    void TearDown() override {
        // The world goes first, while the launcher and the log sink that capture this fixture are
        // still in place for whatever the clearing triggers. The earlier ones return after that,
        // and the base fixture comes last.
        world_.Clear();
        Log::SetSink(std::move(previousSink_));
        OsServices::SetLauncher(std::move(previousLauncher_));
        DeploymentSettings::SetCurrent(savedDeployment_);
        LevelFixture::TearDown();
    }

    // Merges a daily index that appends `easy` to the easy episode and `hard` to the hard one; each
    // level's bundle is its id followed by "b".
    void AddDailyLevels(const std::vector<std::string>& easy, const std::vector<std::string>& hard = {}) {
        // For the id "d1" the record is {"id":"d1","p":"d1b"}; the "p" is the name the server sees
        // in its requests.
        auto records = [](const std::vector<std::string>& ids) {
            std::string out;
            for (const std::string& id : ids)
                out += std::string(out.empty() ? "" : ",") + R"({"id":")" + id + R"(","p":")" + id + R"(b"})";
            return out;
        };
        // The episodes of the index carry no ids and are matched by position: the first is the
        // easy one, the second the hard one.
        ASSERT_TRUE(Profile::levelsList()->AddNewLevels(R"({"ths":[],"eps":[{"lvs":[)" + records(easy) +
                                                        R"(]},{"lvs":[)" + records(hard) + "]}]}"));
    }
    // Seventy daily levels in the hard episode, enough to reach every rate-us threshold.
    void AddManyDailyLevels() {
        // With the 15 preset levels this makes 85, above the highest threshold of 60.
        std::vector<std::string> ids;
        for (int i = 0; i < 70; ++i) ids.push_back("w" + std::to_string(i));
        AddDailyLevels({}, ids);
    }
    std::shared_ptr<LevelProfile> Get(const std::string& id) { return Profile::levelsList()->GetLevel(id); }
    // Completes exactly `count` levels, taken from the end of the list.
    void CompleteLevels(int count) {
        auto& levels = Profile::levelsList()->levels;
        for (size_t i = 0; i < levels.size(); ++i) {
            const LevelState open = levels[i]->source() == LevelSource::Web ? LevelState::Skipped : LevelState::Uncompleted;
            // Counts from the end: with 85 levels and a count of 20, indices 65 to 84 are
            // completed. The state of every level is written, so nothing remains from the case
            // before. Starting at the end also keeps level "1" open for the tests that solve it.
            levels[i]->SetState(static_cast<int>(levels.size() - i) <= count ? LevelState::Completed : open);
        }
    }
    // Runs the frame of the key press by itself, then a second more so that a window it closes has
    // time to disappear.
    void PressBackAndSettle() {
        Input::BeginFrame();
        Input::PressKey(Key::Escape);
        world_.Frame(1.0f / 60);
        Seconds(1);
    }
    // Runs frames, paced to real time, until `done` holds.
    void RunUntil(const std::function<bool()>& done) {
        // A limit in real time, because the download runs on other threads and does not follow the
        // game's clock. On a timeout the assertion leaves only this helper, and the calling test
        // goes on.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "timed out";
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    template <typename T>
    T* Opened(const std::string& name) {
        // Gives null both when no window of that name is open and when it is of another type.
        return dynamic_cast<T*>(WindowsManager::GetOpenedWindow(name));
    }
    void SolveAndContinue() {
        // Picks the pictures in chain order; the tap on the touch mask afterwards is the player's
        // "continue".
        for (int i = 0; i < 5; ++i) Pick(i);
        ASSERT_TRUE(Level::instance()->completed);
        TapAt(RectTransform::Of(Level::instance()->touchMask.Get())->ScreenRect().center());
    }
    bool Logged(const std::string& part) const {
        for (const std::string& e : errors_)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    void CloseWindows() {
        // The two frames let the windows go before the next case opens its own.
        WindowsManager::HideAllWindows(true);
        Frame(2);
    }

    FailingBundleServer server_;
    TempDir cacheDir_;
    HttpClient http_;
    // Built from cacheDir_ and http_, so it has to be declared after both; it is then also
    // destroyed before them.
    BundleCache cache_{cacheDir_.path(), http_};
    DeploymentSettings savedDeployment_;
    std::vector<std::string> scenes_;
    std::vector<std::vector<std::string>> launched_;
    std::vector<std::string> errors_;
    OsServices::Launcher previousLauncher_;
    Log::Sink previousSink_;
};

// The arguments are the number of preset easy levels, the draws made so far and the size of the
// pool; the result is how many entries from the front of the pool may be drawn. After 9 draws 12 -
// 9 = 3 easy ones are left. With 3 easy levels and 3 draws none is left, so all 7 are open.
TEST(LevelProgressionRules, BlitzDrawsTheRunsFirstLevelsFromThePresetEasyOnes) {
    EXPECT_EQ(LevelProgression::BlitzDrawRange(12, 0, 15), 12);
    EXPECT_EQ(LevelProgression::BlitzDrawRange(12, 9, 6), 3);
    EXPECT_EQ(LevelProgression::BlitzDrawRange(12, 10, 5), 5);  // from the tenth draw on: the whole pool
    EXPECT_EQ(LevelProgression::BlitzDrawRange(3, 3, 7), 7);    // fewer preset easy levels than first draws
    EXPECT_EQ(LevelProgression::BlitzDrawRange(12, 0, 0), 0);
}

TEST_F(LevelProgressionTest, RateUsThresholds) {
    AddManyDailyLevels();
    struct Case {
        int completed;
        int showedBefore;
        bool neverBefore;
        GameMode mode;
        bool prompt;
        int showedAfter;
        bool neverAfter;
    };
    // A prompt comes in normal mode when a threshold of 20, 40 or 60 has been reached that is
    // higher than the one recorded. With 21 completed and 20 recorded there is none; with 61 and
    // 40 recorded it is the one for 60. Reaching 60 also sets the "never again" mark, whatever the
    // answer will be.
    const Case cases[] = {
        {19, 0, false, GameMode::Normal, false, 0, false},
        {20, 0, false, GameMode::Normal, true, 20, false},
        {21, 20, false, GameMode::Normal, false, 20, false},   // the level after the first offer
        {40, 20, false, GameMode::Normal, true, 40, false},
        {65, 0, false, GameMode::Normal, true, 60, true},     // only the highest offer, and the last
        {66, 60, true, GameMode::Normal, false, 60, true},
        {61, 40, false, GameMode::Normal, true, 60, true},
        {45, 0, true, GameMode::Normal, false, 0, true},      // answered yes before any threshold
        {20, 0, false, GameMode::Blitz, false, 0, false},
        {40, 20, false, GameMode::Theme, false, 20, false},
        {60, 40, false, GameMode::Daily, false, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.completed << " completed, mode " << static_cast<int>(c.mode));
        Profile::SetRateUsShowedForLevel(c.showedBefore);
        Profile::SetRateUsNeverShowAgain(c.neverBefore);
        CompleteLevels(c.completed);
        ASSERT_EQ(Profile::GetNumberOfCompletedLevels(), c.completed);
        Profile::blitzLevelsCount() = 1;  // a Blitz run under way: the level is not drawn again
        Level* level = OpenLevel("1", c.mode, false);
        scenes_.clear();
        // Called directly, without solving the level, so the number of completed levels stays
        // exactly what the case asked for.
        level->OnTouchMaskClick();
        auto* dialog = Opened<ConfirmDialog>("ConfirmDialog");
        EXPECT_EQ(dialog != nullptr, c.prompt);
        if (dialog) {
            EXPECT_EQ(dialog->kind, MessageDialog::Kind::Rate);
            EXPECT_EQ(dialog->message->text(), "Do you like the game?");
            EXPECT_TRUE(scenes_.empty()) << "the next level waits for the answer";
        }
        EXPECT_EQ(Profile::rateUsShowedForLevel(), c.showedAfter);
        EXPECT_EQ(Profile::rateUsNeverShowAgain(), c.neverAfter);
        if (c.prompt) {
            // The offer is saved when it is made and not when it is answered. For the case of 20
            // the stored text contains "rn":0,"rl":20, for the case of 65 "rn":1,"rl":60.
            const std::string stored = Preferences::Instance().GetString(Profile::InfoKey());
            EXPECT_NE(stored.find("\"rn\":" + std::to_string(c.neverAfter ? 1 : 0) + ",\"rl\":" +
                                  std::to_string(c.showedAfter)),
                      std::string::npos)
                << stored;
        }
        CloseWindows();
    }
}

TEST_F(LevelProgressionTest, RateUsAnswersThenTheNextLevel) {
    AddManyDailyLevels();
    enum Answer { Yes, No, BackKey };
    // The three ways out of the prompt share one course: the offer is recorded before the answer,
    // and the next level opens once afterwards.
    for (const Answer answer : {Yes, No, BackKey}) {
        SCOPED_TRACE(answer);
        Profile::SetRateUsShowedForLevel(0);
        Profile::SetRateUsNeverShowAgain(false);
        CompleteLevels(19);  // daily levels of the hard episode; solving "1" makes 20
        launched_.clear();
        Level* level = OpenLevel("1");
        scenes_.clear();
        SolveAndContinue();
        auto* dialog = Opened<ConfirmDialog>("ConfirmDialog");
        ASSERT_NE(dialog, nullptr);
        // The solve brought the count from 19 to 20, and the threshold is recorded while the
        // dialog is still open.
        EXPECT_EQ(Profile::rateUsShowedForLevel(), 20);
        Seconds(1);

        level->OnTouchMaskClick();  // a second continue changes nothing
        EXPECT_EQ(WindowsManager::openedWindowsCount(), 1);
        switch (answer) {
            case Yes: dialog->OnYesButtonClick(); break;
            case No: dialog->OnNoButtonClick(); break;
            case BackKey: PressBackAndSettle(); break;  // cancels the prompt; the level does not see the key
        }
        if (answer == Yes) {
            ASSERT_EQ(launched_.size(), 1u);
            EXPECT_EQ(launched_[0], (std::vector<std::string>{"xdg-open", "https://store.example/quorvel"}));
        } else {
            EXPECT_TRUE(launched_.empty());
        }
        // "No" and the back key leave later thresholds open; "yes" ends the offers for good.
        EXPECT_EQ(Profile::rateUsNeverShowAgain(), answer == Yes);
        // The next level is opened only after the dialog has gone, so the scenes are checked after
        // this second.
        Seconds(1);
        EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
        EXPECT_EQ(scenes_, std::vector<std::string>{"Level"}) << "once the prompt has gone, and only once";
        EXPECT_EQ(Profile::currentLevel()->id(), "2");
    }
}

TEST_F(LevelProgressionTest, NextLevelPerModeUpToEachSequencesEnd) {
    AddDailyLevels({}, {"d1", "d2"});
    // Without a bundle the step to a daily level would start a download; that path has its own
    // tests further down.
    GiveBundle(*Get("d1"));
    GiveBundle(*Get("d2"));
    ThemeProfile theme(nullptr);
    // Mixes both episodes, so that stepping from "5" to "h2" has to move the list to another page.
    theme.levels = {Get("2"), Get("5"), Get("h2")};
    struct Case {
        const char* what;
        GameMode mode;
        const char* current;
        int page;
        std::vector<std::string> scenes;
        const char* next;  // the current level afterwards
        int pageAfter;
    };
    // At the end of a sequence the current level stays as it was and just the scene differs: the
    // levels list, or the lobby in daily mode. "12" does not run on into the hard episode, whereas
    // "h3" does run on into the daily levels added behind it.
    const Case cases[] = {
        {"normal", GameMode::Normal, "1", 0, {"Level"}, "2", 0},
        {"normal, hard", GameMode::Normal, "h1", 1, {"Level"}, "h2", 1},
        {"normal, end of the easy episode", GameMode::Normal, "12", 0, {"LevelsList"}, "12", 0},
        {"normal, end of the hard episode with its daily levels", GameMode::Normal, "d2", 1, {"LevelsList"}, "d2", 1},
        {"normal, into the hard episode's daily levels", GameMode::Normal, "h3", 1, {"Level"}, "d1", 1},
        {"theme", GameMode::Theme, "2", 0, {"Level"}, "5", 0},
        {"theme, a level of the hard episode: the list follows it", GameMode::Theme, "5", 0, {"Level"}, "h2", 1},
        {"theme, its last level", GameMode::Theme, "h2", 1, {"LevelsList"}, "h2", 1},
        {"daily", GameMode::Daily, "d1", 0, {"Level"}, "d2", 0},
        {"daily, the last one", GameMode::Daily, "d2", 0, {"Lobby"}, "d2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile::currentTheme() = &theme;
        Profile::dailyLevels() = {Get("d1"), Get("d2")};
        Level* level = OpenLevel("1", c.mode, false);
        // Set after the level was opened, so one and the same controller can be asked for the step
        // from any level.
        Profile::currentLevel() = Get(c.current);  // the level being left
        Profile::levelsList()->pageIndex = c.page;
        scenes_.clear();
        level->PlayNextLevel(true);
        EXPECT_EQ(scenes_, c.scenes);
        EXPECT_EQ(Profile::currentLevel()->id(), c.next);
        EXPECT_EQ(Profile::levelsList()->pageIndex, c.pageAfter);
        if (c.scenes == std::vector<std::string>{"Level"}) {
            // The level's data has to be there before its scene is asked for.
            EXPECT_NE(Profile::currentLevel()->info, nullptr);
        }
    }
    // The theme is a local variable, so the global pointer to it is cleared before it goes.
    Profile::currentTheme() = nullptr;
}

TEST_F(LevelProgressionTest, BlitzDrawsFromThePoolAndEndsWithTheFinishWindow) {
    std::set<std::string> easy;
    for (int i = 1; i <= 12; ++i) easy.insert(std::to_string(i));
    // Several seeds, so that one lucky order of draws cannot hide a hard level coming too early.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Random::Seed(seed);
        // The easy levels go in first and the hard ones behind them, because the early draws are
        // limited to the front of the pool.
        Profile::unsolvedBlitzLevelIds().assign(easy.begin(), easy.end());
        for (const char* id : {"h1", "h2", "h3"}) Profile::unsolvedBlitzLevelIds().push_back(id);
        Profile::blitzLevelsCount() = 0;
        std::set<std::string> drawn;
        for (int k = 0; k < 15; ++k) {
            std::shared_ptr<LevelProfile> level = LevelProgression::GetNextBlitzLevel();
            ASSERT_NE(level, nullptr);
            // After ten draws 2 easy and 3 hard levels are left, and from then on any of the five
            // may come.
            if (k < 10) {
                EXPECT_TRUE(easy.count(level->id())) << "draw " << k << " took " << level->id();
            }
            EXPECT_NE(level->info, nullptr);
            EXPECT_TRUE(drawn.insert(level->id()).second) << level->id() << " drawn twice";
        }
        EXPECT_EQ(Profile::blitzLevelsCount(), 15);
        EXPECT_TRUE(Profile::unsolvedBlitzLevelIds().empty());
        // An empty pool gives null, which the level takes as the end of the run.
        EXPECT_EQ(LevelProgression::GetNextBlitzLevel(), nullptr);
    }

    // The run's first level is drawn when the level starts.
    Profile::unsolvedBlitzLevelIds() = {"7"};
    // A count of 0 marks a run that has not drawn yet, so opening "1" in Blitz mode replaces it
    // with the one level in the pool.
    Profile::blitzLevelsCount() = 0;
    OpenLevel("1", GameMode::Blitz, false);
    EXPECT_EQ(Profile::currentLevel()->id(), "7");
    EXPECT_EQ(Profile::blitzLevelsCount(), 1);

    // A level solved or skipped with an empty pool: every window goes, the finish window is asked for.
    Profile::unsolvedBlitzLevelIds() = {"h2"};
    scenes_.clear();
    Level::instance()->PlayNextLevel(true);
    EXPECT_EQ(scenes_, std::vector<std::string>{"Level"});
    EXPECT_EQ(Profile::currentLevel()->id(), "h2");
    scenes_.clear();
    // Opens a window on purpose, so that there is something for the end of the run to hide.
    Level::instance()->OnPauseButtonClick();
    Window* pause = WindowsManager::GetOpenedWindow("PauseWindow");
    ASSERT_NE(pause, nullptr);
    errors_.clear();
    Level::instance()->PlayNextLevel(false);
    EXPECT_TRUE(scenes_.empty());
    EXPECT_FALSE(pause->shown()) << "hidden with the other windows";
    // Either the window opens or the log names it as the one asked for; both show that the request
    // was made.
    EXPECT_TRUE(WindowsManager::IsWindowOpened("BlitzFinishWindow") || Logged("BlitzFinishWindow"));
}

TEST_F(LevelProgressionTest, PauseSkipReachesTheOpenLevel) {
    struct Case {
        GameMode mode;
        const char* current;
        std::vector<std::string> scenes;
        const char* next;
    };
    // Level "3" is followed by "4" in the theme as in the episode, but "4" ends the theme, while
    // normal mode would go on to "5".
    ThemeProfile theme(nullptr);
    theme.levels = {Get("3"), Get("4")};
    const Case cases[] = {
        {GameMode::Normal, "3", {"Level"}, "4"},  // solved: the skip is free
        {GameMode::Theme, "3", {"Level"}, "4"},
        {GameMode::Theme, "4", {"LevelsList"}, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Profile::currentTheme() = &theme;
        Get("3")->SetState(LevelState::Completed);
        OpenLevel(c.current, c.mode, false);
        Level::instance()->OnPauseButtonClick();
        auto* pause = Opened<PauseWindow>("PauseWindow");
        ASSERT_NE(pause, nullptr);
        scenes_.clear();
        // The pause window does not hold the level; the skip reaches it through WindowsHooks,
        // which the end of this test calls without a level.
        pause->OnSkipButtonClick();
        EXPECT_EQ(scenes_, c.scenes);
        EXPECT_EQ(Profile::currentLevel()->id(), c.next);
        CloseWindows();
    }
    Profile::currentTheme() = nullptr;

    // Clearing the world destroys the level. The same hook then has to log an error instead of
    // calling a controller that is gone.
    world_.Clear();
    Frame();
    errors_.clear();
    WindowsHooks::PlayNextLevel(false);
    EXPECT_TRUE(Logged("no level controller")) << "the link goes with the level";
}

TEST_F(LevelProgressionTest, ASceneTheBuildDoesNotHaveIsRefusedWithALogLine) {
    // With the recording hook removed, the request takes the path to the real scene manager and
    // meets the check for unknown scenes.
    WindowsHooks::loadScene() = nullptr;
    const std::string before = ScenesManager::currentScene();
    LevelProgression::LoadScene("NoSuchScene");
    EXPECT_TRUE(Logged("\"NoSuchScene\""));
    EXPECT_EQ(ScenesManager::currentScene(), before) << "the scene manager is not asked";
}

TEST_F(LevelProgressionTest, FailedBundleDownloadAndEachAnswerOfTheRetryDialog) {
    struct Case {
        const char* what;
        GameMode mode;
        bool exitIfLoadingError;
        std::vector<bool> answers;  // yes/no, one per retry dialog
        bool servedOnRetry;
        std::vector<std::string> scenes;
        const char* currentAfter;  // null: the daily level that was downloaded
    };
    // "No" on the first failure leaves to the scene given by the caller, or stays when
    // exitIfLoadingError is false. After a retry "no" goes to the levels list, even in daily mode.
    // Blitz draws another level instead.
    const Case cases[] = {
        {"after a solve, no", GameMode::Normal, true, {false}, false, {"LevelsList"}, "12"},
        {"after a skip, no: stays", GameMode::Normal, false, {false}, false, {}, "12"},
        {"daily, no", GameMode::Daily, true, {false}, false, {"Lobby"}, "12"},
        {"yes: loaded on the retry", GameMode::Normal, true, {true}, true, {"Level"}, nullptr},
        {"yes, failing again, then no: a retry leaves to the levels list", GameMode::Daily, true, {true, false}, false,
         {"LevelsList"}, "12"},
        {"blitz, no: another level", GameMode::Blitz, false, {false}, false, {"Level"}, "h2"},
    };
    std::vector<std::string> ids;
    // Each case gets a daily level of its own, "f0" to "f5", so neither a cached bundle nor a
    // request count carries over to the next.
    for (size_t i = 0; i < std::size(cases); ++i) ids.push_back("f" + std::to_string(i));
    AddDailyLevels({}, ids);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string id = ids[i];
        // A count of 10 means a run under way, so opening "12" in Blitz mode does not draw a
        // level. The pool holds just "h2", which makes the level drawn after a "no" predictable.
        Profile::blitzLevelsCount() = 10;
        Profile::unsolvedBlitzLevelIds() = {"h2"};
        Level* level = OpenLevel("12", c.mode, false);
        scenes_.clear();
        // Enters below PlayNextLevel, so that the case can choose the level, the exit rule and the
        // scene to leave to.
        LevelProgression::LoadNextLevel(*level, Get(id), c.exitIfLoadingError, c.mode == GameMode::Daily ? "Lobby" : "LevelsList");

        for (size_t round = 0; round < c.answers.size(); ++round) {
            SCOPED_TRACE(::testing::Message() << "round " << round);
            // In the first round the waiting window is already there before a single frame has
            // run.
            auto* waiting = Opened<WaitingWindow>("WaitingWindow");
            ASSERT_NE(waiting, nullptr);
            EXPECT_EQ(waiting->message->text(), "Loading the level");
            ConfirmDialog* dialog = nullptr;
            // The failure arrives from the server in real time, so the frames run until the dialog
            // has replaced the waiting window.
            RunUntil([&] { return (dialog = Opened<ConfirmDialog>("ConfirmDialog")) != nullptr; });
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(WindowsManager::IsWindowOpened("WaitingWindow"));
            EXPECT_EQ(dialog->kind, MessageDialog::Kind::NoInternet);
            EXPECT_EQ(dialog->message->text(), "The level did not load. Try again?");
            Seconds(1);
            PressBackAndSettle();
            ASSERT_EQ(Opened<ConfirmDialog>("ConfirmDialog"), dialog) << "neither the back key nor a click outside closes it";
            // Allowed after the first request has failed, so that the retry is the one that
            // succeeds.
            if (c.servedOnRetry) server_.Allow(id + "b");
            if (c.answers[round]) {
                dialog->OnYesButtonClick();
                // The retry starts once the dialog has gone.
                RunUntil(
                    [this] { return WindowsManager::IsWindowOpened("WaitingWindow") || !scenes_.empty(); });
            } else {
                dialog->OnNoButtonClick();
                Seconds(1);
            }
        }
        // The retry is a real download too; the scene is asked for only when it has arrived.
        if (c.servedOnRetry) RunUntil([this] { return !scenes_.empty(); });
        Seconds(1);
        EXPECT_EQ(scenes_, c.scenes);
        EXPECT_EQ(Profile::currentLevel()->id(), c.currentAfter ? c.currentAfter : id);
        if (!c.currentAfter) {
            EXPECT_NE(Profile::currentLevel()->info, nullptr);
        }
        const auto yeses = std::count(c.answers.begin(), c.answers.end(), true);
        // A failed request is not repeated until the player says yes: the answers yes and no make
        // 1 + 1 = 2 requests.
        EXPECT_EQ(server_.Requests(id + "b"), 1 + static_cast<int>(yeses))
            << "one download, and one per retry";
        if (c.scenes.empty()) {
            EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
            // The same controller as before, so the level was neither closed nor opened again.
            EXPECT_EQ(Level::instance(), level) << "the player stays in the level";
        }
        CloseWindows();
    }
}

TEST_F(LevelProgressionTest, FailedDownloadAfterASolveThroughTheScreenTapAndThePauseSkip) {
    AddDailyLevels({"g1"});  // the easy episode now goes on after "12" with a daily level
    // Completed beforehand, which makes the later skip from the pause window free.
    Get("12")->SetState(LevelState::Completed);

    // Solved, continue, the download fails, no: out to the list.
    OpenLevel("12");
    scenes_.clear();
    // Goes through real picks and a tap on the screen, whereas the cases above call LoadNextLevel
    // directly.
    SolveAndContinue();
    ASSERT_TRUE(WindowsManager::IsWindowOpened("WaitingWindow"));
    ConfirmDialog* dialog = nullptr;
    RunUntil([&] { return (dialog = Opened<ConfirmDialog>("ConfirmDialog")) != nullptr; });
    dialog->OnNoButtonClick();
    Seconds(1);
    EXPECT_EQ(scenes_, std::vector<std::string>{"LevelsList"});

    // Skipped from the pause window (free, the level is solved), the download fails, no: the player
    // stays in the level with the pause window open.
    OpenLevel("12");
    Level::instance()->OnPauseButtonClick();
    // Gives the pause window time to finish opening before its button is used.
    Seconds(1);
    auto* pause = Opened<PauseWindow>("PauseWindow");
    ASSERT_NE(pause, nullptr);
    scenes_.clear();
    pause->OnSkipButtonClick();
    dialog = nullptr;
    RunUntil([&] { return (dialog = Opened<ConfirmDialog>("ConfirmDialog")) != nullptr; });
    dialog->OnNoButtonClick();
    Seconds(1);
    EXPECT_TRUE(scenes_.empty());
    EXPECT_EQ(Profile::currentLevel()->id(), "12");
    // Both the waiting window and the retry dialog have gone, and the pause window is the only one
    // left.
    EXPECT_EQ(WindowsManager::GetOpenedWindows(), std::vector<Window*>{pause});
    // One request after the solve and one after the skip: the first failure is not remembered, so
    // the second attempt asks the server again.
    EXPECT_EQ(server_.Requests("g1b"), 2);
}

}  // namespace
}  // namespace qv::test
