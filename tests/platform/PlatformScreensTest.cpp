// The stand-ins' screens drawn by the SDL software renderer over a game-coloured background and
// checked at known pixels: the banner strip, the interstitial, the rewarded video, the purchase
// sheet and the leaderboards. Set QUORVEL_PLATFORM_SCREENSHOTS=DIR to keep each frame as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/UiSystem.h"
#include "platform/PlatformUi.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/purchases/LocalPurchaseService.h"
#include "platform/services/LocalGameServices.h"

namespace qv::platform {
namespace {

// Renders the ad, purchase and leaderboard screens off screen and judges them by the colours found
// at chosen pixels. A test creates one service, runs frames until the wanted state is reached, and
// calls Draw, which lays out, paints and copies the frame into pixels_. Near and Light then read
// that copy, not the live screen, so every new state needs its own Draw before it is checked.
// Coordinates are in pixels with y growing downwards.
constexpr int kWidth = 540, kHeight = 960;  // half the reference: 0.5 pixels a canvas unit
// Fills the frame before the interface is painted, so finding it at a pixel means nothing covers
// that spot.
constexpr Color kGame = Color::FromHex(0x58a06b);

class PlatformScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a value that is already set, so a driver chosen in the environment
        // wins. The call comes before the context is created because SDL picks its video driver
        // when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        context_ =
            CreateRenderContext("platform screens", kWidth, kHeight, /*headless=*/true, /*vsync=*/false);
        ASSERT_NE(context_, nullptr);
        Input::Reset();
        UiSystem::Reset();
        UiSystem::SetScreenSize(std::nullopt);
        world_ = std::make_unique<World>();
        // These hooks connect the interface to the world's frames; without them RunFor would
        // advance time with no interface input or layout.
        world_->AddHook(FrameHook::Early, [] { UiSystem::ProcessInput(); });
        world_->AddHook(FrameHook::Layout, [] { UiSystem::Layout(); });
    }
    void TearDown() override {
        // The services go first, while the world and the interface system still exist. The sprite
        // cache is emptied here because context_ lives until the fixture itself is destroyed, so
        // the renderer is still there.
        ads_.reset();
        store_.reset();
        services_.reset();
        world_->Clear();
        world_.reset();
        UiSystem::Reset();
        Sprites::ClearCache();
    }
    void RunFor(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product landing just under
        // a whole number loses none: 0.2 s gives 12 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            Input::BeginFrame();
            world_->Frame(1.0f / 60);
        }
    }
    // Draws the frame over the game's colour, keeps it if asked, and reads it back.
    void Draw(const std::string& name) {
        SdlRenderer& r = static_cast<SdlRenderer&>(context_->renderer());
        // Lays out once more, so that changes made since the last frame's layout are in the
        // picture.
        UiSystem::Layout();
        r.Clear(kGame);
        UiSystem::Draw(r);
        int w = 0, h = 0;
        ASSERT_TRUE(r.ReadPixels(pixels_, w, h));
        // Near and Light use kWidth as the row length, so a frame of another width would make them
        // read the wrong pixels.
        ASSERT_EQ(w, kWidth);
        if (const char* dir = std::getenv("QUORVEL_PLATFORM_SCREENSHOTS"))
            r.SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }
    // Whether the pixel at (x, y) is within `tolerance` of `c` in every channel.
    ::testing::AssertionResult Near(int x, int y, Color c, float tolerance = 0.06f) const {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is off the screen";
        // Rows follow one another from the top at four bytes a pixel, of which the first three are
        // compared. Pixel (270, 954) starts at (954 * 540 + 270) * 4 = 2061720.
        const unsigned char* p = &pixels_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
        Color got = Color::FromBytes(p[0], p[1], p[2]);
        // A difference equal to the tolerance still counts as a match.
        auto off = [&](float a, float b) { return a - b > tolerance || b - a > tolerance; };
        if (off(got.r, c.r) || off(got.g, c.g) || off(got.b, c.b))
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << ","
                                                 << int(p[1]) << "," << int(p[2]);
        return ::testing::AssertionSuccess();
    }
    // Pixels in a box near white (texts and light shapes on dark screens).
    int Light(int x0, int y0, int x1, int y1) const {
        // The box leaves out column x1 and row y1. It must lie within the frame, because the
        // coordinates index pixels_ without the bounds check that Near makes.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p =
                    &pixels_[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
                n += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return n;
    }

    // Declared first and therefore destroyed last, after the world and the services.
    std::unique_ptr<RenderContext> context_;
    std::unique_ptr<World> world_;
    std::vector<unsigned char> pixels_;
    std::unique_ptr<HouseAdNetwork> ads_;
    std::unique_ptr<LocalPurchaseService> store_;
    std::unique_ptr<LocalGameServices> services_;
};

// Takes the three ad kinds in turn from one network. The banner is kept while the interstitial is
// shown, and the interstitial is destroyed before the video starts.
TEST_F(PlatformScreensTest, HouseAds) {
    namespace pal = ui::palette;
    AdNetworkSettings s;
    s.latency = 0.1f;
    ads_ = std::make_unique<HouseAdNetwork>(s);
    ads_->Initialize("house-app");
    auto banner = ads_->CreateBannerView("banner", AdSize::Smart, AdPosition::Bottom);
    banner->LoadAd(AdRequestBuilder().Build());
    // Well past the 0.1 s latency. The banner gets no Show call: loading alone brings up the
    // strip.
    RunFor(0.5);
    Draw("banner");
    const int stripTop = kHeight - static_cast<int>(banner->GetHeightInPixels());
    EXPECT_TRUE(Near(kWidth / 2, stripTop - 4, kGame)) << "the game above the strip";
    EXPECT_TRUE(Near(kWidth / 2, kHeight - 6, pal::kNight)) << "the strip";
    EXPECT_TRUE(Near(kWidth / 2, stripTop + 1, pal::kAccent)) << "its top edge";
    EXPECT_TRUE(Near(kWidth - 125, kHeight - 30, pal::kAccent)) << "the open button";
    EXPECT_GT(Light(90, stripTop + 8, 380, kHeight - 8), 150) << "title and text";

    auto interstitial = ads_->CreateInterstitial("interstitial");
    interstitial->LoadAd(AdRequestBuilder().Build());
    RunFor(0.2);
    interstitial->Show();
    // One second into the showing the corner box must hold no light pixel; 1.2 s later the caption
    // must be there, so the button appears between the two drawings.
    RunFor(1.0);
    Draw("interstitial-closed-button-hidden");
    EXPECT_TRUE(Near(kWidth / 2, kHeight - 6, pal::kNight)) << "covers the whole screen, banner included";
    EXPECT_EQ(Light(kWidth - 150, 25, kWidth - 20, 70), 0) << "no close button yet";
    RunFor(1.2);
    Draw("interstitial");
    EXPECT_GT(Light(kWidth - 150, 25, kWidth - 20, 70), 40) << "close button caption";
    EXPECT_TRUE(Near(60, 340, pal::kCoral)) << "first tile";
    // 0.82 of 960 is 787 after the cast, so this samples row 817.
    EXPECT_TRUE(Near(kWidth / 2, static_cast<int>(kHeight * 0.82) + 30, pal::kAccent)) << "action button";
    EXPECT_GT(Light(40, static_cast<int>(kHeight * 0.53), kWidth - 40, static_cast<int>(kHeight * 0.63)), 300)
        << "title";
    interstitial->Destroy();

    IRewardedVideoAd& video = ads_->RewardedVideo();
    // Shows the video as soon as it reports being loaded. The connection is a local, so it ends
    // with the test body, before teardown destroys the network that owns the video.
    ScopedConnection show = video.OnAdLoaded.Connect([&video] { video.Show(); });
    video.LoadAd(AdRequestBuilder().Build(), "rewarded");
    // The first part covers the load and its 0.1 s latency, and the rest lets the video play to
    // about the middle.
    RunFor(0.2 + 2.5);
    Draw("rewarded");
    EXPECT_TRUE(Near(72, 360, pal::kCoral)) << "a lit tile";
    EXPECT_FALSE(Near(412, 360, pal::kViolet)) << "the last tile is dim";
    // Row 729. The two checks on it put the end of the progress between x = 70 and x = 470.
    const int bar = static_cast<int>(kHeight * 0.76);
    EXPECT_TRUE(Near(kWidth / 2 - 200, bar, pal::kGold)) << "progress up to half";
    EXPECT_FALSE(Near(kWidth / 2 + 200, bar, pal::kGold)) << "not beyond";
    EXPECT_GT(Light(40, static_cast<int>(kHeight * 0.67), kWidth - 40, static_cast<int>(kHeight * 0.73)), 200)
        << "countdown";
}

TEST_F(PlatformScreensTest, PurchaseSheet) {
    namespace pal = ui::palette;
    PurchaseServiceSettings s;
    s.initDelay = 0.1f;
    s.titles["quorvel_10hints"] = "10 Hints";
    store_ = std::make_unique<LocalPurchaseService>(s);
    // Initialize requires a listener, but this test looks only at the sheet, so the callbacks do
    // nothing.
    struct Listener : IStoreListener {
        void OnInitializeFailed(InitializationFailureReason) override {}
        PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs&) override {
            return PurchaseProcessingResult::Complete;
        }
        void OnPurchaseFailed(const Product&, PurchaseFailureReason) override {}
        void OnInitialized(IStoreController&, IExtensionProvider&) override {}
    } listener;
    ConfigurationBuilder products;
    products.AddProduct("quorvel_10hints", ProductType::Consumable);
    store_->Initialize(listener, products);
    // Outlasts the 0.1 s initialization delay, since the controller is used right after.
    RunFor(0.2);
    store_->controller()->InitiatePurchase("quorvel_10hints");
    RunFor(0.1);
    Draw("purchase-sheet");
    // The expected colour is the game's multiplied by the scrim's, a rough estimate that needs the
    // wide tolerance. The next check, at the usual tolerance, rules out the undimmed colour.
    EXPECT_TRUE(Near(kWidth / 2, 100, kGame * pal::kScrim.WithAlpha(1), 0.25f)) << "the game, dimmed";
    EXPECT_FALSE(Near(kWidth / 2, 100, kGame)) << "dimmed";
    // In pixels the card is 410 tall and ends 20 above the bottom, so it spans rows 530 to 940
    // with its middle at 735. The checks below are offsets from there; the buy button, for
    // instance, is sampled at row 790.
    const int cardMid = kHeight - 20 - 205;  // 820 units tall, 40 above the bottom
    EXPECT_TRUE(Near(70, cardMid + 55, pal::kAccent)) << "buy button";
    EXPECT_TRUE(Near(500, cardMid - 155, Color::White())) << "card";
    EXPECT_TRUE(Near(52, cardMid - 95, pal::kAccent)) << "product icon";
    // The listener is a local while the store lives until teardown, so it has to be withdrawn
    // before this function returns.
    store_->Forget(listener);
}

TEST_F(PlatformScreensTest, Leaderboards) {
    namespace pal = ui::palette;
    GameServicesSettings s;
    s.signInDelay = 0.1f;
    s.leaderboards = {{"easy", "Blitz: easy"}, {"hard", "Blitz: hard"}};
    services_ = std::make_unique<LocalGameServices>(s);
    services_->Authenticate({});
    // The sign-in must be complete before the score is reported, because a signed-out player's
    // submissions are refused and the screen wouldn't open.
    RunFor(0.2);
    services_->ReportScore(1280, "easy", {});
    RunFor(0.3);
    services_->ShowLeaderboardUI();
    RunFor(0.1);
    Draw("leaderboards");
    EXPECT_TRUE(Near(10, 10, pal::kNight)) << "header";
    EXPECT_GT(Light(30, 30, 300, 100), 200) << "title";
    // Row 165, inside the card of "easy", the first configured board.
    EXPECT_TRUE(Near(kWidth / 2, 130 + 15 + 20, Color::White())) << "first card";
    // Samples (75, 233). The badge belongs to the row of "easy", the board that was given a score.
    EXPECT_TRUE(Near(kWidth / 2 - 195, 130 + 15 + 62 + 26, pal::kGold)) << "rank badge";
}

}  // namespace
}  // namespace qv::platform
