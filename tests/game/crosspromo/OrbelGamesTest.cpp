// Cross-promotion against a maker's site on 127.0.0.1: the catalogue and its promotion target,
// the stored revision and followed promotions, the games list with its pictures and retry, the
// cross-promotion window once per run until followed; and the developer window's actions.
#include "game/crosspromo/OrbelGames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Prefabs.h"
#include "engine/json/JsonWriter.h"
#include "engine/os/OsServices.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/crosspromo/CrossPromoWindow.h"
#include "game/crosspromo/OrbelGameItem.h"
#include "game/crosspromo/OrbelGamesList.h"
#include "tests/support/OrbelGamesServer.h"
#include "tests/support/LobbyTestSupport.h"
#include "game/scenes/ScenesManager.h"
#include "game/ui/LoadingIndicator.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/DevelopWindow.h"

namespace qv::test {
namespace {

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first node named `name` at any depth under `root`.
Node* FindNamed(Node* root, std::string_view name) {
    // The search goes depth first and tests a node before its children, so of several nodes with
    // one name the first in tree order wins. A null root is allowed and gives null.
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (size_t i = 0; i < root->childCount(); ++i)
        if (Node* found = FindNamed(root->child(i), name)) return found;
    return nullptr;
}

// A picture object on the test server.
std::string Picture(const std::string& base, const std::string& name) {
    // The 64 by 48 given here is the size the list test later expects of the decoded sprite.
    return R"({"url":{"en":")" + base + "pictures/" + name + R"("},"width":64,"height":48})";
}

// Plain brace lists fill this in: {"a", ""} names a game without a promotion and keeps the default
// title.
struct Game {
    std::string id;
    std::string crossPromo;
    std::string title = "Title";
};

// The JSON is put together by hand. The title goes through Quote because tests put line breaks in
// it, which a JSON string cannot hold as they are; ids are inserted unchanged and must not need
// escaping.
std::string Catalogue(const std::string& base, int revision, const std::vector<Game>& games) {
    std::string out = R"({"revision":)" + std::to_string(revision) + R"(,"games":[)";
    for (size_t i = 0; i < games.size(); ++i) {
        const Game& g = games[i];
        if (i) out += ",";
        out += R"({"id":")" + g.id + R"(","image":)" + Picture(base, g.id + "-image.png") + R"(,"icon":)" +
               Picture(base, g.id + "-icon.png") + R"(,"promo":)" + Picture(base, g.id + "-promo.png") +
               R"(,"title":{"en":)" + JsonWriter::Quote(g.title) + R"(,"ru":"Игра"},"description":{"en":"About )" + g.id +
               R"("},"link":{"en":"https://games.example/)" + g.id + R"("},"crossPromo":")" + g.crossPromo + R"("})";
    }
    return out + "]}";
}

class OrbelGamesTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        DeploymentSettings deployment = DeploymentSettings::Current();
        // The catalogue address follows the deployment's server, so this has to be in place before
        // a test creates the component.
        deployment.serverUrl = site.BaseUrl();
        DeploymentSettings::SetCurrent(deployment);
        OrbelGames::httpOverride() = &http_;
        RegisterCrossPromoWindow();
        RegisterDevelopWindow();
        // Records the last argument, which is the link, and starts nothing outside the test. The
        // launcher it replaces is kept for TearDown.
        previousLauncher = OsServices::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        // One real picture is served under every picture name. Without it the picture checks would
        // mean nothing, so an empty read stops the test here.
        png = ReadFile(std::filesystem::path(QUORVEL_SOURCE_DIR) / "content/site/orbelgames/pictures/quorvel-icon.png");
        ASSERT_FALSE(png.empty());
        StartProfile();
    }
    void TearDown() override {
        // The recording launcher holds a pointer to this fixture, so it has to be taken out before
        // the fixture is destroyed.
        OsServices::SetLauncher(std::move(previousLauncher));
        world_.Clear();
        LobbyFixture::TearDown();
    }
    // Creates the component (as the game does at start-up) and waits for the download's answer.
    OrbelGames* Start(bool wait = true) {
        Node* host = world_.CreateRoot("CrossPromoHost");
        // The host must outlive the scene loads that some tests perform after the catalogue has
        // arrived.
        world_.DontDestroyOnLoad(host);
        auto* games = host->AddComponent<OrbelGames>();
        // The frame comes before the wait because a loadStarted that is still false would end the
        // wait at once. The wait itself ends on success and failure alike; callers check isLoaded
        // for the difference.
        Frame();
        if (wait) RunUntil([games] { return !games->loadStarted; });
        return games;
    }
    void Publish(int revision, const std::vector<Game>& games) {
        site.SetCatalogue(200, Catalogue(site.BaseUrl(), revision, games));
        // These suffixes must match the ones Catalogue writes, or the catalogue would point at
        // pictures the site does not have.
        for (const Game& g : games)
            for (const char* kind : {"-image.png", "-icon.png", "-promo.png"}) site.SetPicture(g.id + kind, png);
    }
    // Starts the scene manager and opens the lobby through it, as the game does.
    // The cross-promotion manager as at the next start of the program, on the test's client.
    void RestartOrbelGames() {
        // The client override is part of the state that is replaced here, so it has to be set
        // again. Preferences are left alone, which is how stored revisions and followed promotions
        // carry over from one run to the next.
        game_.Restart<OrbelGames::State>();
        OrbelGames::httpOverride() = &http_;
    }
    void OpenLobbyThroughScenesManager() {
        // One test calls this three times, so the scene is registered only if it is not there yet.
        if (!SceneManager::IsRegistered("Empty")) SceneManager::Register("Empty", [] { World::Current().CreateRoot("Empty"); });
        ScenesManager::Create(world_);
        ScenesManager::LoadScene("Lobby", true);
        Frames(90);
    }
    // Half a second of frames on the test clock: the 0.1 s wait and a window's opening.
    void Wait() {
        Frames(30);
        Settle();
    }
    bool CrossPromoOpen() const { return WindowsManager::IsWindowOpened("CrossPromoWindow"); }
    // Clicks the button named `button` in the open window `window`.
    void ClickInWindow(const char* window, const char* button) {
        Window* open = WindowsManager::GetOpenedWindow(window);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(open, nullptr) << window;
        Node* node = FindNamed(open->node(), button);
        ASSERT_NE(node, nullptr) << button;
        node->GetComponent<Button>()->Click();
        Frame();
    }

    OrbelGamesServer site;
    std::string png;
    // The links handed to the launcher, in order.
    std::vector<std::string> opened;
    OsServices::Launcher previousLauncher;
};

// The target is looked up by the id that this game's own catalogue entry names. An empty id, an
// unknown id and the game's own id all give no target.
TEST_F(OrbelGamesTest, ThePromotionTargetIsAnotherGameOfTheCatalogue) {
    struct Case {
        const char* name;
        std::string crossPromo;
        std::string expected;  // "" = no cross-promotion
    };
    for (const Case& c : {Case{"empty", "", ""}, Case{"unknown", "nosuchgame", ""}, Case{"itself", "quorvel", ""},
                          Case{"valid", "b", "b"}}) {
        SCOPED_TRACE(c.name);
        RestartOrbelGames();
        // The entry "b" names "a" as its own promotion, which must not influence the result: the
        // valid row still expects "b".
        Publish(1, {{"a", ""}, {"quorvel", c.crossPromo}, {"b", "a"}});
        Start();
        ASSERT_TRUE(OrbelGames::isLoaded());
        ASSERT_EQ(OrbelGames::descriptions().size(), 2u) << "every game but this one";
        // The remaining games keep the order of the catalogue once this game has been left out.
        EXPECT_EQ(OrbelGames::descriptions()[0].id, "a");
        EXPECT_EQ(OrbelGames::descriptions()[1].id, "b");
        ASSERT_TRUE(OrbelGames::currentGameDescription());
        const auto& target = OrbelGames::crossPromoGameDescription();
        EXPECT_EQ(target ? target->id : "", c.expected);
        // Removes this pass's component before the next pass replaces the state and starts
        // another.
        world_.Clear();
    }
}

// A published revision above the stored one counts as new; an equal one does not. With 3 stored
// and 4 published, isNew is true although the preferences already hold 4, so the flag is kept
// apart from the stored number.
TEST_F(OrbelGamesTest, TheRevisionDecidesNewnessAndIsStoredAtOnce) {
    struct Case {
        int stored;
        int published;
        bool isNew;
    };
    for (const Case& c : {Case{3, 3, false}, Case{3, 4, true}, Case{0, 1, true}}) {
        SCOPED_TRACE(c.published);
        RestartOrbelGames();
        // The followed game "x" is not in the published catalogue, which shows that its entry is
        // carried over and not filtered.
        Preferences::Instance().SetString(OrbelGames::ORBELGAMES_PREFS_KEY, OrbelGames::StoredState(c.stored, {"x"}));
        Publish(c.published, {{"quorvel", ""}, {"a", ""}});
        Start();
        EXPECT_EQ(OrbelGames::isNew(), c.isNew);
        EXPECT_EQ(Preferences::Instance().GetString(OrbelGames::ORBELGAMES_PREFS_KEY),
                  OrbelGames::StoredState(c.published, {"x"}))
            << "the followed promotions are kept";
        world_.Clear();
    }
}

TEST_F(OrbelGamesTest, StoredStateIsExactToTheCharacterAndAnUnreadableOneIsKeptAside) {
    EXPECT_EQ(OrbelGames::StoredState(3, {"a", "b"}), R"({"r":3,"cp":"a,b"})");
    EXPECT_EQ(OrbelGames::StoredState(0, {}), R"({"r":0,"cp":""})");
    Preferences& prefs = Preferences::Instance();
    prefs.SetString(OrbelGames::ORBELGAMES_PREFS_KEY, R"({"r":7,"cp":"a,b",})");  // a comma before the brace reads
    // The server fails on purpose: no catalogue can then rewrite the state, and the values checked
    // below can come only from the stored text.
    site.SetCatalogue(500, "");
    OrbelGames* games = Start();
    EXPECT_EQ(games->storedRevision, 7);
    // The ids are stored as one string joined by commas and are split again on reading.
    EXPECT_EQ(games->visitedCrossPromo, (std::vector<std::string>{"a", "b"}));
    world_.Clear();

    RestartOrbelGames();
    prefs.SetString(OrbelGames::ORBELGAMES_PREFS_KEY, "{not json");
    Publish(2, {{"quorvel", "a"}, {"a", ""}});
    games = Start();
    EXPECT_TRUE(OrbelGames::isLoaded()) << "an unreadable stored text does not stop the catalogue";
    // The unreadable text is copied under a second key before the normal key is overwritten with
    // revision 2 and an empty list of followed games.
    EXPECT_EQ(prefs.GetString("OrbelGames.unreadable"), "{not json");
    EXPECT_EQ(prefs.GetString(OrbelGames::ORBELGAMES_PREFS_KEY), R"({"r":2,"cp":""})");
}

TEST_F(OrbelGamesTest, ACatalogueThatIsNotJsonOrAFailedDownloadRaisesTheError) {
    // The second body is valid JSON but an array where an object is needed. It must fail just like
    // text that is no JSON and like a missing page.
    for (auto [status, body] : {std::pair{200, std::string("<html>")}, std::pair{200, std::string("[1,2]")},
                                std::pair{404, std::string()}}) {
        SCOPED_TRACE(body);
        RestartOrbelGames();
        int loadErrors = 0;
        // Connected before Start so that the one expected signal is not missed. The connection
        // ends with the pass, together with the counter that its callback refers to.
        ScopedConnection error = OrbelGames::OnLoadError().Connect([&loadErrors] { ++loadErrors; });
        site.SetCatalogue(status, body);
        Start();
        EXPECT_EQ(loadErrors, 1);
        EXPECT_FALSE(OrbelGames::isLoaded());
        EXPECT_TRUE(OrbelGames::descriptions().empty());
        world_.Clear();
    }
}

TEST_F(OrbelGamesTest, TheListJoinsTheStartUpDownloadAndFillsWithPictures) {
    Publish(1, {{"quorvel", ""}, {"a", "", "Two\nlines"}, {"b", ""}});
    // Replaces the good picture that Publish has just set, so exactly one of the pictures is
    // broken.
    site.SetPicture("b-icon.png", "not a picture");
    // Does not wait, so the list opens while the catalogue is still on its way.
    Start(false);
    Open("OrbelGames");
    RunUntil([] { return OrbelGames::isLoaded(); });
    Frames(2);
    EXPECT_EQ(site.catalogueRequests(), 1) << "opening the list while loading starts no second download";
    EXPECT_FALSE(Active("OrbelGames/SafeArea/Content/LoadingIndicator"));
    ASSERT_TRUE(Active("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item0"));
    ASSERT_TRUE(Active("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item1"));
    // Three games are published, but this one is left out of the list, so there are items 0 and 1
    // and no item 2.
    EXPECT_FALSE(Active("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item2"));
    EXPECT_EQ(TextAt("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item0/Title"), "Two\nlines") << "the list keeps the line break";
    EXPECT_FALSE(OrbelGames::isNew()) << "the list clears the new flag";
    // Pictures arrive after the catalogue, each in its own time, so a loaded catalogue does not
    // yet mean a sprite.
    RunUntil([this] {
        Node* image = Find("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item0/Image");
        return image && image->GetComponent<Image>()->sprite != nullptr;
    });
    Frames(30);  // the other pictures have arrived or failed by now
    auto* image = Find("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item0/Image")->GetComponent<Image>();
    EXPECT_EQ(image->sprite->region.width, 64) << "decoded to the described size";
    EXPECT_EQ(image->sprite->region.height, 48);
    EXPECT_EQ(image->color, Color::White());
    EXPECT_FALSE(Active("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item0/ImageLoadingIndicator"));
    EXPECT_TRUE(Active("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item1/IconLoadingIndicator")) << "a broken picture keeps its indicator";
    EXPECT_EQ(Find("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item1/Icon")->GetComponent<Image>()->sprite, nullptr);
    // Item 1 is game "b". Its broken icon does not keep its link from opening.
    Click("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item1");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://games.example/b"}));
}

TEST_F(OrbelGamesTest, AFailedDownloadOffersTryAgain) {
    site.SetCatalogue(500, "");
    Start();
    Open("OrbelGames");
    RunUntil([this] { return Active("OrbelGames/SafeArea/Content/LoadingError"); });
    EXPECT_FALSE(Active("OrbelGames/SafeArea/Content/LoadingIndicator"));
    // The server is mended before the click, because the click itself starts the new download.
    Publish(1, {{"quorvel", ""}, {"a", ""}});
    Click("OrbelGames/SafeArea/Content/LoadingError/TryAgainButton");
    // The error goes at once on the click, not when the new answer arrives.
    EXPECT_FALSE(Active("OrbelGames/SafeArea/Content/LoadingError"));
    RunUntil([this] { return Active("OrbelGames/SafeArea/Content/ScrollRect/ScrollContent/Games/Item0"); });
    EXPECT_FALSE(Active("OrbelGames/SafeArea/Content/LoadingIndicator"));
}

TEST_F(OrbelGamesTest, TheWindowOpensInTheLobbyInEveryRunUntilThePromotionIsFollowed) {
    TempDir data;
    // Preferences are put in a real folder so that the third run can read them back from there.
    Preferences::Open(data.path());
    Publish(1, {{"quorvel", "a"}, {"a", "", "Word\nLadder"}});
    // First run: the catalogue arrives before the lobby; the window waits for it. Closing is no visit.
    Start();
    // The catalogue is loaded and names a promotion, but there is no lobby yet to show it in.
    EXPECT_FALSE(CrossPromoOpen());
    OpenLobbyThroughScenesManager();
    Wait();
    ASSERT_TRUE(CrossPromoOpen());
    auto* window = dynamic_cast<CrossPromoWindow*>(WindowsManager::GetOpenedWindow("CrossPromoWindow"));
    ASSERT_NE(window, nullptr);
    // The line break of the title becomes a space here, while the list keeps it.
    EXPECT_EQ(window->title->text(), "Word Ladder") << "one line in the window";
    ClickInWindow("CrossPromoWindow", "CloseButton");
    Settle();
    EXPECT_FALSE(CrossPromoOpen());
    EXPECT_TRUE(opened.empty());
    world_.Clear();

    // Second run: the lobby is current when the catalogue arrives; play follows the promotion.
    RestartOrbelGames();
    // Clearing the world removed the scene manager and the windows manager, so both are set up
    // again as at a start.
    game_.Restart<ScenesManager::State>();
    manager_ = WindowsManager::CreatePersistent();
    OpenLobbyThroughScenesManager();
    Start();
    Wait();
    ASSERT_TRUE(CrossPromoOpen()) << "closing it brought it back";
    ClickInWindow("CrossPromoWindow", "PlayButton");
    Settle();
    EXPECT_FALSE(CrossPromoOpen());
    EXPECT_EQ(opened, (std::vector<std::string>{"https://games.example/a"}));
    // Following the promotion adds its id to "cp" beside the revision. Closing the window in the
    // first run had not done so, which is why the window came back.
    EXPECT_EQ(Preferences::Instance().GetString(OrbelGames::ORBELGAMES_PREFS_KEY), R"({"r":1,"cp":"a"})");
    world_.Clear();

    // Third run, after a restart: never again.
    RestartOrbelGames();
    game_.Restart<ScenesManager::State>();
    manager_ = WindowsManager::CreatePersistent();
    Preferences::Open(data.path());  // the stored state as the next start reads it
    OpenLobbyThroughScenesManager();
    Start();
    Wait();
    // The catalogue still names "a", so the stored visit is what keeps the window closed.
    EXPECT_FALSE(CrossPromoOpen());
    FreshPreferences();  // off the temporary folder before it goes
}

TEST_F(OrbelGamesTest, TheWindowWaitsForTheLobbysOwnWindowsToBeAnswered) {
    Publish(1, {{"quorvel", "a"}, {"a", ""}});
    OpenLobbyThroughScenesManager();
    // Any open window would do here; this one needs no data of its own.
    Window* other = WindowsManager::ShowWindow("DevelopWindow", false);
    ASSERT_NE(other, nullptr);
    Start();
    Wait();
    EXPECT_FALSE(CrossPromoOpen()) << "never on top of a window the player has not answered";
    // Nothing is downloaded or loaded after this, so the promotion must still be pending and open
    // by itself once the lobby is free.
    WindowsManager::HideWindow(other, true);
    Wait();
    EXPECT_TRUE(CrossPromoOpen());
}

TEST_F(OrbelGamesTest, TheDeveloperButtonHidesItselfAndTheWindowResetsOrCompletesAsTheProfileDefines) {
    // Without a catalogue, no promotion window can get in the way of the dialogs below.
    site.SetCatalogue(404, "");
    Open("Lobby");
    EXPECT_NE(Find("Lobby/SafeArea/Content/DevelopButton"), nullptr);
    // The button is part of the scene but inactive, hence one check for its presence and one for
    // its state.
    EXPECT_FALSE(Active("Lobby/SafeArea/Content/DevelopButton")) << "unreachable in the shipped game";

    Preferences& prefs = Preferences::Instance();
    struct Case {
        const char* button;
        // The profile function that the button must match. It runs first, directly, and what it
        // writes is the expected result.
        void (*expected)();
    };
    for (const Case& c : {Case{"CompleteAllButton", &Profile::CompleteAll}, Case{"ResetButton", &Profile::Reset}}) {
        SCOPED_TRACE(c.button);
        SetEasyProgress(3, 1);
        // What the profile itself writes, from the same starting point.
        const std::string before = prefs.GetString(Profile::InfoKey());
        const std::string listBefore = prefs.GetString(LevelsListProfile::InfoKey());
        c.expected();
        const std::string expectedInfo = prefs.GetString(Profile::InfoKey());
        const std::string expectedList = prefs.GetString(LevelsListProfile::InfoKey());
        // Undoes that direct run. The function changed memory as well as the preferences, so the
        // texts are put back, the profile state is made anew and the same progress is set again
        // before the window does its part.
        prefs.SetString(Profile::InfoKey(), before);
        prefs.SetString(LevelsListProfile::InfoKey(), listBefore);
        game_.Restart<Profile::State>();
        Profile::Init();
        SetEasyProgress(3, 1);

        ASSERT_NE(WindowsManager::ShowWindow("DevelopWindow", false), nullptr);
        Settle();
        ClickInWindow("DevelopWindow", c.button);
        Settle();
        auto* dialog = dynamic_cast<ConfirmDialog*>(WindowsManager::GetOpenedWindow("ConfirmDialog"));
        ASSERT_NE(dialog, nullptr);
        // Both actions ask first; nothing is compared until the answer is yes.
        EXPECT_EQ(dialog->kind, MessageDialog::Kind::Question);
        // Forgets earlier loads, so that the list below holds just the one caused by the answer.
        scenes_.clear();
        dialog->OnYesButtonClick();
        Frame();
        EXPECT_EQ(prefs.GetString(Profile::InfoKey()), expectedInfo);
        EXPECT_EQ(prefs.GetString(LevelsListProfile::InfoKey()), expectedList);
        EXPECT_EQ(scenes_, (std::vector<std::string>{"Lobby"}));
        WindowsManager::HideAllWindows(true);
        Settle();
    }
}

}  // namespace
}  // namespace qv::test
