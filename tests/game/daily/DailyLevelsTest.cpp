// The daily downloader against a server on 127.0.0.1: the index, the bundle queue, the caches, and
// the level list's use of both.
#include "game/daily/DailyLevels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/net/BundleArchive.h"
#include "engine/net/BundleCache.h"
#include "engine/net/HttpClient.h"
#include "tests/support/TestBundles.h"
#include "tests/support/TestZip.h"
#include "game/catalogue/LevelInfo.h"
#include "game/core/DeploymentSettings.h"
#include "tests/support/DailyServer.h"
#include "tests/support/ProfileTestSupport.h"

namespace qv {
namespace {

// A level that can be played, with five pictures. The names must match those that Bundle packs.
constexpr const char* kLevel = R"({"ims":[{"p":"a"},{"p":"b"},{"p":"c"},{"p":"d"},{"p":"e"}]})";

// The pictures stay the same whatever level is passed in, so a bundle made with another level can
// be at fault only in its level text.
std::string Bundle(const std::string& level = kLevel) {
    auto bytes = test::PlayableBundle(level, {"a", "b", "c", "d", "e"});
    return std::string(bytes.begin(), bytes.end());
}

// Records every answer in arrival order as "name:answer".
struct Answers {
    // The two lists grow together: the result at an index belongs to the log entry at the same
    // index.
    std::vector<std::string> log;
    std::vector<DailyLevelsResult> results;
    // One callback serves for success and failure, as the answer in the result tells them apart.
    // It keeps a pointer to this object, which therefore has to outlive the requests.
    DailyLevelsCallback For(const std::string& name) {
        return [this, name](const DailyLevelsResult& r) {
            log.push_back(name + ":" + r.answer);
            results.push_back(r);
        };
    }
};

class DailyLevelsTest : public test::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        saved_ = DeploymentSettings::Current();
        DeploymentSettings deployment;
        deployment.serverUrl = server_.BaseUrl();
        DeploymentSettings::SetCurrent(deployment);
        // The downloader works with the fixture's own client and a cache in a temporary folder, so
        // nothing is kept from one test to the next.
        DailyLevels::SetHttpClient(&http_);
        DailyLevels::SetBundleCache(&cache_);
        // Downloads are answered from this poll, so callbacks run inside world frames. A test that
        // runs no frames sees no answers.
        world_.AddHook(FrameHook::Early, [this] { http_.Poll(); });
        host_ = world_.CreateRoot("App");
        host_->AddComponent<DailyLevels>();
    }
    void TearDown() override {
        // The component goes first, while the client and the cache it was given still exist. The
        // saved deployment is put back last, for the tests that follow.
        world_.Clear();
        ProfileFixture::TearDown();
        DeploymentSettings::SetCurrent(saved_);
    }
    // Runs frames until `done` holds (fails after a few seconds of real time).
    void RunUntil(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            // Leaves only this helper on a timeout; the calling test goes on and fails on its own
            // checks.
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "timed out";
            world_.Frame(1.0f / 60);
            // The server answers in real time while each turn adds a fixed 1/60 s of game time, so
            // the loop pauses instead of rushing through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Frame(1.0f / 60);
    }

    test::DailyServer server_;
    test::TempDir cacheDir_;
    HttpClient http_;
    // Built from the folder and the client, so both must be declared above it.
    BundleCache cache_{cacheDir_.path(), http_};
    DeploymentSettings saved_;
    World world_;
    Node* host_ = nullptr;
};

TEST(DailyIndexText, StringLiteralBodiesAreUnwrapped) {
    struct Case {
        std::string body;
        std::string handedOn;
    };
    // The last row shows the order of the steps. First \" becomes a plain quote, so the text holds
    // "{x}"; then a quote before an opening brace and one after a closing brace are dropped, which
    // leaves say {x}. Dropping the quotes first would leave stray backslashes behind.
    for (const Case& c : {
             Case{R"("{\"ths\":[],\n\"eps\":[{\"lvs\":[]}]}")", R"({"ths":[],"eps":[{"lvs":[]}]})"},
             Case{R"("{\"a\":1}\n")", R"({"a":1})"},  // "\n" pairs go first
             Case{"{\"ths\":[],\n \"eps\":[]}", "{\"ths\":[],\n \"eps\":[]}"},  // a plain object passes
             Case{R"({"t":{"en":"say \"{x}\""}})", R"({"t":{"en":"say {x}"}})"},  // ...unless it holds the sequences
         })
        EXPECT_EQ(DailyLevels::UnwrapIndex(c.body), c.handedOn) << c.body;
}

TEST_F(DailyLevelsTest, EscapedIndexIsMergedStoredAndAnnounced) {
    server_.SetIndex(
        200,
        R"("{\"ths\":[{\"id\":\"space\",\"c\":\"000080\"}],\n\"eps\":[{\"lvs\":[{\"id\":\"d1\",\"p\":\"d1b\",\"th\":\"space\"}]}]}")");
    // Starts the index request by itself; the test makes no call for it.
    Profile::Init();
    EXPECT_EQ(Profile::levelsList()->levels.size(), 5u);  // nothing before the answer
    int loaded = 0, errors = 0;
    // Both signals are counted, so a failed download ends the wait at once and shows up in the
    // counts instead of as a timeout.
    ScopedConnection a = list().OnDailyLevelsLoaded.Connect([&] { ++loaded; });
    ScopedConnection b = list().OnDailyLevelsLoadingError.Connect([&] { ++errors; });
    RunUntil([&] { return loaded + errors > 0; });
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(list().isDailyLevelsLoaded);
    EXPECT_TRUE(list().hasNewDailyLevels);
    EXPECT_EQ(list().dailyLevelsCount, 1);
    EXPECT_EQ(StateOf("d1"), LevelState::Skipped);
    // The unwrapped text is stored, not the string literal that the server sent.
    EXPECT_EQ(prefs_->GetString("LevelsList.Daily"),
              R"({"ths":[{"id":"space","c":"000080"}],"eps":[{"lvs":[{"id":"d1","p":"d1b","th":"space"}]}]})");

    // The lobby asks again: the stored index is merged first, so the fresh one brings nothing new.
    list().hasNewDailyLevels = false;
    list().LoadDailyLevels();
    RunUntil([&] { return loaded == 2; });
    EXPECT_FALSE(list().hasNewDailyLevels);
    EXPECT_EQ(list().levels.size(), 6u);
}

TEST_F(DailyLevelsTest, FailedOrUnreadableIndexKeepsTheStoredOne) {
    // One stored daily level next to the five built-in ones gives the six expected below.
    const std::string stored = R"({"eps":[{"lvs":[{"id":"d1","p":"d1b"}]}]})";
    prefs_->SetString("LevelsList.Daily", stored);
    for (auto [status, body] : {std::pair{404, std::string("{}")}, std::pair{200, std::string("<html>busy</html>")}}) {
        SCOPED_TRACE(body);
        // Must come before Profile::Init, which already sends the request.
        server_.SetIndex(status, body);
        game_.Restart<Profile::State>();
        Info::Init();
        Profile::Init();
        ASSERT_NE(list().GetLevel("d1"), nullptr);  // known from the stored index
        int loaded = 0, errors = 0;
        ScopedConnection a = list().OnDailyLevelsLoaded.Connect([&] { ++loaded; });
        ScopedConnection b = list().OnDailyLevelsLoadingError.Connect([&] { ++errors; });
        RunUntil([&] { return loaded + errors > 0; });
        // Exactly one error and no success: a page that cannot be read counts as a failed load
        // even with status 200.
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(loaded, 0);
        EXPECT_FALSE(list().isDailyLevelsLoaded);
        EXPECT_EQ(prefs_->GetString("LevelsList.Daily"), stored);
        EXPECT_EQ(list().levels.size(), 6u);
    }
    Answers answers;
    server_.SetIndex(500, "");
    // Asks the downloader directly, without the level list, to see the answer and message it hands
    // on.
    DailyLevels::LoadLevels(answers.For("ok"), answers.For("failed"));
    RunUntil([&] { return !answers.log.empty(); });
    EXPECT_EQ(answers.log, std::vector<std::string>{"failed:error"});
    EXPECT_EQ(answers.results[0].message, "HTTP 500");
}

TEST_F(DailyLevelsTest, BundlesLoadOneAtATimeInRequestOrderAndAFailureDoesNotStopTheQueue) {
    server_.bundles = {{"a", Bundle()}, {"c", Bundle()}};  // "b" answers 500
    Answers answers;
    for (const char* name : {"a", "b", "c"}) DailyLevels::LoadBundle(name, answers.For(name), answers.For(name));
    // The request returns before any answer. "a" is then in transfer, so the two still waiting are
    // "b" and "c".
    EXPECT_TRUE(answers.log.empty());
    EXPECT_TRUE(DailyLevels::isBundleLoading());
    EXPECT_EQ(DailyLevels::queuedBundlesCount(), 2u);
    RunUntil([&] { return answers.log.size() == 3; });
    EXPECT_EQ(answers.log, (std::vector<std::string>{"a:success", "b:error", "c:success"}));
    EXPECT_EQ(server_.Requested(), (std::vector<std::string>{"a", "b", "c"}));
    // The server's own count confirms that no two transfers overlapped.
    EXPECT_EQ(server_.MaxInTransfer(), 1);
    EXPECT_TRUE(answers.results[0].assetBundle &&
                answers.results[0].assetBundle->Text(LevelInfo::kBundleEntry));
    EXPECT_NE(answers.results[1].message.find("HTTP 500"), std::string::npos);
    EXPECT_FALSE(DailyLevels::HasLoadedBundle("b"));  // a failure is not cached: a later request tries again
    EXPECT_FALSE(DailyLevels::isBundleLoading());

    server_.bundles["b"] = Bundle();
    DailyLevels::LoadBundle("b", answers.For("b"), answers.For("b"));
    RunUntil([&] { return answers.log.size() == 4; });
    EXPECT_EQ(answers.log.back(), "b:success");
}

TEST_F(DailyLevelsTest, ABundleWithoutItsLevelIsAnErrorAndIsNotKept) {
    // A sound archive that holds a picture but no level.
    auto pictures = test::MakeZip({{"a.svg", "<svg/>"}});
    server_.bundles = {{"pictures", std::string(pictures.begin(), pictures.end())}};
    Answers answers;
    DailyLevels::LoadBundle("pictures", answers.For("pictures"), answers.For("pictures"));
    RunUntil([&] { return answers.log.size() == 1; });
    EXPECT_EQ(answers.log[0], "pictures:broken");  // it arrived: the connection is not to blame
    EXPECT_NE(answers.results[0].message.find("no level entry"), std::string::npos) << answers.results[0].message;
    EXPECT_FALSE(DailyLevels::HasLoadedBundle("pictures"));
    EXPECT_FALSE(std::filesystem::exists(cache_.FileFor("pictures", DailyLevels::kBundleVersion)));
}

TEST_F(DailyLevelsTest, TheSameBundleTwiceIsOneTransferAndThenMemory) {
    server_.bundles = {{"a", Bundle()}};
    Answers answers;
    DailyLevels::LoadBundle("a", answers.For("first"), answers.For("first"));
    // Asked for while the first request is still open. It gets its own callback, but no second
    // transfer.
    DailyLevels::LoadBundle("a", answers.For("second"), answers.For("second"));
    RunUntil([&] { return answers.log.size() == 2; });
    EXPECT_EQ(answers.log, (std::vector<std::string>{"first:success", "second:success"}));
    EXPECT_EQ(server_.Requested().size(), 1u);
    // Both callers share one bundle object instead of each getting a copy.
    EXPECT_EQ(answers.results[0].assetBundle, answers.results[1].assetBundle);

    // From memory, the answer still comes on a later frame, never inside the request.
    DailyLevels::LoadBundle("a", answers.For("third"), answers.For("third"));
    EXPECT_EQ(answers.log.size(), 2u);
    Frames(2);
    EXPECT_EQ(answers.log.back(), "third:success");
    EXPECT_EQ(server_.Requested().size(), 1u);
}

TEST_F(DailyLevelsTest, ABundleCachedOnTheDeviceLoadsWithoutTheServer) {
    server_.bundles = {{"a", Bundle()}};
    Answers answers;
    DailyLevels::LoadBundle("a", answers.For("a"), answers.For("a"));
    RunUntil([&] { return answers.log.size() == 1; });
    ASSERT_EQ(answers.log[0], "a:success");

    // A later run: nothing in memory, and the server is gone.
    server_.Stop();
    world_.Clear();
    // Drops the bundles held in memory, and with them the client and the cache, which have to be
    // set again. The cache object and its files on disk stay, which is what a later run would
    // find.
    game_.Restart<DailyLevels::State>();
    DailyLevels::SetHttpClient(&http_);
    DailyLevels::SetBundleCache(&cache_);
    world_.CreateRoot("App")->AddComponent<DailyLevels>();
    DailyLevels::LoadBundle("a", answers.For("again"), answers.For("again"));
    DailyLevels::LoadBundle("z", answers.For("z"), answers.For("z"));
    RunUntil([&] { return answers.log.size() == 3; });
    EXPECT_EQ(answers.log[1], "again:success");
    EXPECT_EQ(answers.log[2], "z:error");  // not cached: needs the server
    EXPECT_TRUE(answers.results[1].assetBundle->Text(LevelInfo::kBundleEntry));
}

// Stands for whatever asked for a bundle; the test needs just a component that can be destroyed.
class Requester : public Component {};

TEST_F(DailyLevelsTest, LateCallbacksOfGoneRequestersAndFailingCallbacksDoNotStopTheQueue) {
    server_.bundles = {{"a", Bundle()}, {"b", Bundle()}, {"c", Bundle()}};
    Requester* tile = world_.CreateRoot("Tile")->AddComponent<Requester>();
    // Turns false once its component is destroyed. The callback holds the handle by value, so it
    // can ask this safely after the tile is gone.
    Handle<Requester> handle = tile;
    int reachedTile = 0;
    auto forTile = [handle, &reachedTile](const DailyLevelsResult&) {
        if (!handle) return;  // the tile's scene was left while its bundle downloaded
        ++reachedTile;
    };
    Answers answers;
    DailyLevels::LoadBundle("a", forTile, forTile);
    // An exception from the success callback must neither reach the queue nor be turned into a
    // call of the error callback.
    DailyLevels::LoadBundle("b", [](const DailyLevelsResult&) { throw std::runtime_error("tile logic failed"); },
                            answers.For("b"));
    DailyLevels::LoadBundle("c", answers.For("c"), answers.For("c"));
    // Goes while all three requests are pending, so the callbacks for "a" come too late.
    world_.Destroy(tile->node());
    // The callbacks of "a" and "b" log nothing on the expected path, so a single entry means that
    // "c" has been answered and the queue is through.
    RunUntil([&] { return answers.log.size() == 1; });
    EXPECT_EQ(reachedTile, 0);
    EXPECT_EQ(answers.log, std::vector<std::string>{"c:success"});  // b's error callback is not called
    EXPECT_EQ(server_.Requested(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(DailyLevels::isBundleLoading());
}

TEST_F(DailyLevelsTest, LevelBundleGivesTheLevelItsDescriptionAndBundle) {
    server_.bundles = {{"d1b", Bundle()}, {"badb", Bundle(R"({"ims":[]})")}};
    Profile::Init();
    ASSERT_TRUE(list().AddNewLevels(R"({"eps":[{"lvs":[{"id":"d1","p":"d1b"},{"id":"bad","p":"badb"}]}]})"));
    Answers answers;
    // Takes the id of a level; the bundle to fetch comes from the level's "p", so "d1" loads
    // "d1b".
    list().LoadLevelBundle("d1", answers.For("d1"), answers.For("d1"));
    list().LoadLevelBundle("bad", answers.For("bad"), answers.For("bad"));
    list().LoadLevelBundle("unknown", answers.For("unknown"), answers.For("unknown"));
    RunUntil([&] { return answers.log.size() == 3; });
    // The unknown id is answered first, although it was asked for last, because it has no bundle
    // to wait for.
    EXPECT_EQ(answers.log, (std::vector<std::string>{"unknown:error", "d1:success", "bad:broken"}));
    auto d1 = list().GetLevel("d1");
    ASSERT_TRUE(d1->info);
    EXPECT_EQ(d1->info->images.size(), 5u);
    // Index 1 is the answer for "d1", as the log above shows. The level keeps the same bundle
    // object that the callback received.
    EXPECT_EQ(d1->assetBundle, answers.results[1].assetBundle);
    EXPECT_FALSE(list().GetLevel("bad")->info);  // a bundle whose level cannot be read is a failure
    EXPECT_NE(answers.results[2].message.find("ims"), std::string::npos);
}

TEST_F(DailyLevelsTest, BundlesThatCannotBePlayedAreRefusedAndNeverCached) {
    const std::vector<std::string> five = {"a", "b", "c", "d", "e"};
    // The server holds its bodies as strings, while the archive helpers return bytes.
    auto zip = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    test::ZipEntries undecodable{{"level", kLevel}};
    // Only picture "c" is cut short; the other four are sound, so the message has to name the
    // right one.
    for (const std::string& name : five) undecodable.push_back({name + ".svg", name == "c" ? "<svg" : test::SmallPicture()});
    // Apart from the good one, each bundle fails for one reason: no level, too few pictures in the
    // level, picture "e" absent, picture "c" not decodable, and no archive at all.
    server_.bundles = {{"good", Bundle()},
                      {"nolevel", zip(test::MakeZip({{"a.svg", test::SmallPicture()}}))},
                      {"badlevel", Bundle(R"({"ims":[{"p":"a"}]})")},
                      {"missing", zip(test::PlayableBundle(kLevel, {"a", "b", "c", "d"}))},
                      {"undecodable", zip(test::MakeZip(undecodable))},
                      {"noarchive", "not a zip at all"}};
    Answers answers;
    for (const char* name : {"good", "nolevel", "badlevel", "missing", "undecodable", "noarchive"})
        DailyLevels::LoadBundle(name, answers.For(name), answers.For(name));
    RunUntil([&] { return answers.log.size() == 6; });
    EXPECT_EQ(answers.log, (std::vector<std::string>{"good:success", "nolevel:broken", "badlevel:broken",
                                                      "missing:broken", "undecodable:broken", "noarchive:broken"}));
    EXPECT_NE(answers.results[3].message.find("\"e\""), std::string::npos) << answers.results[3].message;
    EXPECT_NE(answers.results[4].message.find("\"c\""), std::string::npos) << answers.results[4].message;
    EXPECT_TRUE(std::filesystem::exists(cache_.FileFor("good", DailyLevels::kBundleVersion)));
    // A refused bundle must leave no file behind, or later runs would load it from the device
    // instead of asking the server again.
    for (const char* name : {"nolevel", "badlevel", "missing", "undecodable", "noarchive"})
        EXPECT_FALSE(std::filesystem::exists(cache_.FileFor(name, DailyLevels::kBundleVersion))) << name;
    // Mended on the server, the bundle is fetched again.
    server_.bundles["missing"] = Bundle();
    DailyLevels::LoadBundle("missing", answers.For("missing"), answers.For("missing"));
    RunUntil([&] { return answers.log.size() == 7; });
    EXPECT_EQ(answers.log.back(), "missing:success");
}

TEST_F(DailyLevelsTest, AFolderWhereACachedBundleBelongsNeitherThrowsNorStopsTheQueue) {
    server_.bundles = {{"a", Bundle()}, {"b", Bundle()}};
    const std::filesystem::path folder = cache_.FileFor("a", DailyLevels::kBundleVersion);
    // The folder is given content, because a plain remove could delete an empty one and the check
    // at the end would mean less.
    std::filesystem::create_directories(folder / "inside");
    Answers answers;
    DailyLevels::LoadBundle("a", answers.For("a"), answers.For("a"));
    DailyLevels::LoadBundle("b", answers.For("b"), answers.For("b"));
    RunUntil([&] { return answers.log.size() == 2; });
    EXPECT_EQ(answers.log, (std::vector<std::string>{"a:success", "b:success"}));  // downloaded instead
    EXPECT_FALSE(DailyLevels::isBundleLoading());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside")) << "the folder is not the cache's to delete";
}

TEST_F(DailyLevelsTest, WithoutTheDownloaderRequestsFailOnALaterFrame) {
    // Destroys the host together with the downloader, so there is no instance left.
    world_.Clear();
    ASSERT_EQ(DailyLevels::instance(), nullptr);
    Answers answers;
    DailyLevels::LoadLevels(answers.For("index"), answers.For("index"));
    EXPECT_TRUE(answers.log.empty());
    // One poll by hand delivers the failure. No frame is run, and the request itself had returned
    // without calling back.
    http_.Poll();
    EXPECT_EQ(answers.log, std::vector<std::string>{"index:error"});
    // Bundles wait for the downloader and are then loaded.
    server_.bundles = {{"a", Bundle()}};
    // The queue does not belong to the component: a bundle asked for now waits until one is
    // created on the next line. Index requests fail instead of waiting.
    DailyLevels::LoadBundle("a", answers.For("a"), answers.For("a"));
    world_.CreateRoot("App")->AddComponent<DailyLevels>();
    RunUntil([&] { return answers.log.size() == 2; });
    EXPECT_EQ(answers.log.back(), "a:success");
}

}  // namespace
}  // namespace qv
