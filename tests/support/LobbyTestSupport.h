// A world with the windows manager, the daily downloader talking to a local test server, the
// packed catalogue and strings, and the lobby scenes registered; helpers to set progress and to
// open a scene.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/SceneManager.h"
#include "engine/net/BundleCache.h"
#include "engine/net/HttpClient.h"
#include "tests/support/TestTempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/GameTestSupport.h"
#include "game/catalogue/Info.h"
#include "game/core/DeploymentSettings.h"
#include "game/daily/DailyLevels.h"
#include "tests/support/DailyServer.h"
#include "game/lobby/LobbyScenes.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/services/SocialManager.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/SettingsWindowPrefabs.h"
#include "game/windows/StandardWindows.h"
#include "tests/support/WindowsTestSupport.h"
#include "tests/support/FreshLanguage.h"

namespace qv::test {

// A daily index with `easy` levels for the easy episode and `hard` for the hard one.
inline std::string DailyIndex(int easy, int hard) {
    auto levels = [](const char* prefix, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += std::string(i ? "," : "") + R"({"id":")" + prefix + std::to_string(i) + R"(","p":"b)" + prefix +
                   std::to_string(i) + R"("})";
        return out;
    };
    return R"({"ths":[],"eps":[{"lvs":[)" + levels("de", easy) + R"(]},{"lvs":[)" + levels("dh", hard) + "]}]}";
}

class LobbyFixture : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        FreshPreferences();
        game_.Restart<Profile::State>();
        saved_ = DeploymentSettings::Current();
        DeploymentSettings deployment;
        deployment.serverUrl = server_.BaseUrl();
        DeploymentSettings::SetCurrent(deployment);
        server_.SetIndex(404, "");  // no daily levels unless a test publishes some
        DailyLevels::SetHttpClient(&http_);
        DailyLevels::SetBundleCache(&cache_);
        world_.AddHook(FrameHook::Early, [this] { http_.Poll(); });
        Node* app = world_.CreateRoot("App");
        app->AddComponent<DailyLevels>();
        world_.DontDestroyOnLoad(app);
        Localizing::SetDeviceLanguageSource([] { return std::string("en"); });
        Localizing::Init();
        Info::Init();
        RegisterLobbyScenes();
        RegisterSettingsWindows();
    }
    void TearDown() override {
        world_.Clear();
        WindowsFixture::TearDown();
        DailyLevels::SetHttpClient(nullptr);
        DailyLevels::SetBundleCache(nullptr);
        DeploymentSettings::SetCurrent(saved_);
        Info::Reset();
        Strings::Reset();
        test::FreshLanguage();
    }

    // The profile with the first `completed` easy levels Completed and the next `skipped` Skipped.
    void StartProfile(int completed = 0, int skipped = 0) {
        Profile::Init();
        SetEasyProgress(completed, skipped);
    }
    void SetEasyProgress(int completed, int skipped = 0) {
        const auto& easy = Info::episodes[0].levels;
        for (int i = 0; i < static_cast<int>(easy.size()); ++i)
            Profile::levelsList()->GetLevel(easy[static_cast<size_t>(i)].id)
                ->SetState(i < completed ? LevelState::Completed
                                         : i < completed + skipped ? LevelState::Skipped : LevelState::Uncompleted);
    }
    // Runs frames until `done` holds (fails after a few seconds of real time).
    void RunUntil(const std::function<bool()>& done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "timed out";
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Loads the scene and runs its first frames.
    void Open(const std::string& scene) {
        ASSERT_TRUE(world_.scenes().Load(scene));
        Frames(3);
    }
    Node* Find(const std::string& path) const {
        for (const auto& root : world_.sceneRoots())
            if (path.rfind(root->name() + "/", 0) == 0)
                if (Node* n = root->Find(path.substr(root->name().size() + 1))) return n;
        return nullptr;
    }
    bool Active(const std::string& path) const {
        Node* n = Find(path);
        return n && n->activeInHierarchy();
    }
    std::string TextAt(const std::string& path) const {
        Node* n = Find(path);
        Text* t = n ? n->GetComponent<Text>() : nullptr;
        return t ? t->text() : "<no text at " + path + ">";
    }
    void Click(const std::string& path) {
        Node* n = Find(path);
        ASSERT_NE(n, nullptr) << path;
        auto* button = n->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Click();
        Frame();
    }
    // The open message dialog, if it is the topmost window.
    MessageDialog* TopMessage() const {
        const auto& open = WindowsManager::GetOpenedWindows();
        return open.empty() ? nullptr : dynamic_cast<MessageDialog*>(open.back());
    }
    static std::string Localized(const char* key) { return Strings::Get(key).ToString(); }

    DailyServer server_;
    TempDir cacheDir_;
    HttpClient http_;
    BundleCache cache_{cacheDir_.path(), http_};
    ScopedAssetsRoot assets_{std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets"};

private:
    DeploymentSettings saved_;
};

}  // namespace qv::test
