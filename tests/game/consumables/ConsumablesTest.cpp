// The purchase manager against the local store, and the hint, skip, time and store windows with
// the house-ad network: word forms, counts and greyed buttons, rewarded videos and their
// messages, purchases, the skip window's jump over locked levels.
#include <gtest/gtest.h>

#include <limits>

#include <memory>

#include "engine/math/Mathf.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/GameTestSupport.h"
#include "game/ads/AdsManager.h"
#include "game/catalogue/Info.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/consumables/ConsumablesWindows.h"
#include "game/consumables/HintWindow.h"
#include "game/consumables/SkipWindow.h"
#include "game/consumables/StoreProductPanel.h"
#include "game/consumables/StoreWindow.h"
#include "game/consumables/TimeWindow.h"
#include "game/daily/DailyLevels.h"
#include "game/localization/LocalizedText.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/purchases/PurchaseManager.h"
#include "game/windows/MessageDialog.h"
#include "tests/support/WindowsTestSupport.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/purchases/LocalPurchaseService.h"
#include "tests/support/FreshLanguage.h"

namespace qv::test {
namespace {

using Strings_ = std::vector<std::string>;

// Counts initialisations and answers none by itself.
class CountingStore : public platform::IPurchaseService {
public:
    // Keeps the listener so that a test can answer by hand at the moment it chooses. The ids are
    // replaced on each call while the call count adds up.
    void Initialize(platform::IStoreListener& l, const platform::ConfigurationBuilder& c) override {
        ++calls;
        listener = &l;
        ids.clear();
        for (const auto& d : c.products()) ids.push_back(d.id);
    }
    // Clearing the listener lets a test see that the manager has signed off.
    void Forget(const platform::IStoreListener&) override { listener = nullptr; }
    int calls = 0;
    platform::IStoreListener* listener = nullptr;
    Strings_ ids;
};

// Runs the windows against the project's own assets, a fresh profile and a house-ad network with
// short delays. SetUp does not start a store, because the tests need different answers and prices:
// each calls StartStore or installs its own service first.
class ConsumablesTest : public WindowsFixture {
protected:
    // The order matters. The base fixture comes first, preferences are emptied before the profile
    // state restarts, and the catalogue is loaded before the levels list, whose levels the tests
    // look up by catalogue id.
    void SetUp() override {
        WindowsFixture::SetUp();
        FreshPreferences();
        game_.Restart<Profile::State>();
        game_.Restart<AdsManager::State>();
        // Fixes the device language, since some tests compare with literal English text such as
        // "Buy 10 hints".
        Localizing::SetDeviceLanguageSource([] { return std::string("en"); });
        Localizing::Init();
        Info::Init();
        Profile::levelsList() = std::make_unique<LevelsListProfile>();
        RegisterConsumablesWindows();
        platform::AdNetworkSettings ads;
        ads.latency = 0.2f;
        ads.initDelay = 0;
        network_ = std::make_unique<platform::HouseAdNetwork>(ads);
        network_->Initialize("test-app");
        // The override is a plain pointer and network_ remains the owner, so the ads state has to
        // be restarted before the network is freed.
        AdsManager::networkOverride() = network_.get();
        errors_.clear();  // the levels list's own note about the daily downloader
    }
    // Takes things down from user to provider: windows first, then the purchase node, with a frame
    // after each so that the removal takes effect. Only then are the network and the store freed,
    // because until that point the managers may still hold pointers to them.
    void TearDown() override {
        WindowsManager::HideAllWindows(true);
        Frame();
        // A test that destroys the node itself sets the pointer to null, which keeps it from being
        // destroyed twice here.
        if (purchaseNode_) world_.Destroy(purchaseNode_);
        Frame();
        game_.Restart<AdsManager::State>();
        network_.reset();
        store_.reset();
        WindowsFixture::TearDown();
        Info::Reset();
        Strings::Reset();
        test::FreshLanguage();
    }
    // The purchase manager on the local store with these settings, initialised unless told not to.
    void StartStore(platform::PurchaseServiceSettings s = {}, bool wait = true) {
        // These three delays replace whatever the caller passed, so the fixed waits in the tests
        // hold for all settings. Initialisation takes 0.1 s, well within the 0.3 s waited below.
        s.initDelay = 0.1f;
        s.answerDelay = 0.1f;
        s.processingDelay = 0.1f;
        store_ = std::make_unique<platform::LocalPurchaseService>(s);
        // Has to be set before the component starts, because the manager's start already calls
        // Init.
        PurchaseManager::serviceOverride() = store_.get();
        purchaseNode_ = world_.CreateRoot("Purchases");
        purchaseNode_->AddComponent<PurchaseManager>();
        Frame();
        // Without this wait the caller sees the windows as they are before the store has answered.
        if (wait) Seconds(0.3f);
    }
    // Counts 60 frames to a second and rounds to the nearest frame, so a product just under a
    // whole number loses none: 0.3 s is 18 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    template <typename T>
    T* Open(const std::string& name) {
        // A window of another type gives null just as a missing one does. The check is an EXPECT
        // because gtest's ASSERT macros cannot be used in a function that returns a value.
        auto* w = dynamic_cast<T*>(WindowsManager::ShowWindow(name, false));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A missing label then shows up as a readable mismatch instead of a crash.
    static std::string TextOf(Text* t) { return t ? t->text() : "<none>"; }
    // The message dialogs shown now: kind name and text.
    Strings_ Messages() {
        // Returns the whole list, so comparing it with one expected entry also proves that no
        // second dialog was opened.
        Strings_ out;
        for (Window* w : WindowsManager::GetOpenedWindows())
            if (auto* d = dynamic_cast<MessageDialog*>(w))
                out.push_back(std::string(MessageDialog::KindName(d->kind)) + ": " + d->message->text());
        return out;
    }
    static std::string Fmt(const char* key, std::initializer_list<std::string> args) {
        return ConsumableTexts::FormatKey(key, args);
    }

    // The managers hold only plain pointers to these two objects, so both must outlive their use;
    // TearDown frees them explicitly.
    std::unique_ptr<platform::HouseAdNetwork> network_;
    std::unique_ptr<platform::LocalPurchaseService> store_;
    Node* purchaseNode_ = nullptr;
    ScopedAssetsRoot assets_{std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets"};
};

// The last digits decide the form. 21 and 101 end in 1 and take the first form, 22 ends in 2 and
// takes the second, but 11, 12, 111, 112 and 114 fall in the 11 to 14 range and take the third, as
// do 0, 5, 19, 20 and 25.
TEST_F(ConsumablesTest, WordFormsFollowTheThreeFormRule) {
    Localizing::SetCurrentLanguage("ru");
    const std::string one = Strings::Get("Hint_One").GetValue("ru");
    const std::string two = Strings::Get("Hint_Two").GetValue("ru");
    const std::string five = Strings::Get("Hint_Five").GetValue("ru");
    // If both forms had the same text, the loops below could not tell a wrong choice from a right
    // one.
    ASSERT_NE(one, five);
    for (int n : {1, 21, 101}) EXPECT_EQ(ConsumableTexts::Plural("Hint", n), one) << n;
    for (int n : {2, 3, 4, 22}) EXPECT_EQ(ConsumableTexts::Plural("Hint", n), two) << n;
    for (int n : {0, 5, 11, 12, 19, 20, 25, 111, 112, 114}) EXPECT_EQ(ConsumableTexts::Plural("Hint", n), five) << n;
    // Placeholders are filled by number, not by position. One with no matching argument, or with
    // no number in it, stays in the text as it is.
    EXPECT_EQ(ConsumableTexts::Format("{1} of {0}, {2} {x}", {"a", "b"}), "b of a, {2} {x}");
}

TEST_F(ConsumablesTest, TwoInitCallsStartOneInitialisationAndAFailureAllowsARetry) {
    CountingStore counting;
    PurchaseManager::serviceOverride() = &counting;
    purchaseNode_ = world_.CreateRoot("Purchases");
    purchaseNode_->AddComponent<PurchaseManager>();
    Frame();  // its start calls Init
    PurchaseManager::Init();
    PurchaseManager::Init();
    // Init has been called three times by now, once by the manager's start and twice here, yet the
    // store was asked once, because its answer is still pending.
    EXPECT_EQ(counting.calls, 1);
    EXPECT_EQ(counting.ids, (Strings_{"quorvel_10skips", "quorvel_10hints", "quorvel_10times"}));
    EXPECT_TRUE(PurchaseManager::products().empty());
    int fails = 0;
    ScopedConnection c = PurchaseManager::OnInitFail().Connect([&] { ++fails; });
    // Delivers the failure by hand. This ends the pending attempt, which is what allows the next
    // Init to reach the store again.
    counting.listener->OnInitializeFailed(platform::InitializationFailureReason::PurchasingUnavailable);
    EXPECT_EQ(fails, 1);
    PurchaseManager::Init();
    EXPECT_EQ(counting.calls, 2) << "a later Init tries again";
    // The node goes here and not in TearDown because the counting store is a local object and the
    // manager must leave it while it still exists.
    world_.Destroy(purchaseNode_);
    purchaseNode_ = nullptr;
    Frame();
    EXPECT_EQ(counting.listener, nullptr) << "the manager leaves the store when it goes";
}

// A new profile starts with 3 hints, so the pack of 10 makes 13. The log of signals shows both the
// order and that nothing else fired: an entry from the skips handler would break the comparison.
TEST_F(ConsumablesTest, BuyingTheHintPackCreditsTenSavesAndRaisesTheChangeBeforeOnPurchase) {
    platform::PurchaseServiceSettings s;
    s.answer = platform::StoreAnswer::Buy;
    StartStore(s);
    ASSERT_TRUE(PurchaseManager::isInitialized());
    Strings_ order;
    ScopedConnection a = Profile::OnHintsCountChange().Connect([&] {
        // Reads the preferences from inside the signal. Finding the 13 there proves that the
        // profile was saved before its listeners were told, so a listener may rely on the stored
        // value.
        order.push_back("hints " + std::to_string(Profile::hintsCount()) + ", stored " +
                        (Preferences::Instance().GetString(Profile::InfoKey()).find("\"hc\":13") != std::string::npos ? "yes" : "no"));
    });
    ScopedConnection b = PurchaseManager::OnPurchase().Connect(
        [&](const platform::Product& p) { order.push_back("purchase " + p.definition.id); });
    ScopedConnection other = Profile::OnSkipsCountChange().Connect([&] { order.push_back("skips"); });
    PurchaseManager::BuyProduct("quorvel_10hints");
    // Covers the answer delay and the processing delay, 0.1 s each, with room to spare.
    Seconds(0.5f);
    EXPECT_EQ(order, (Strings_{"hints 13, stored yes", "purchase quorvel_10hints"}));
    PurchaseManager::BuyProduct("quorvel_10coins");  // not listed: nothing
    Seconds(0.5f);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(PurchaseManager::GetReward("QUORVEL_10HINTS"), nullptr) << "ids compare exactly";
}

// Adding 10 to a count 3 below the limit would overflow a signed int, which is undefined behaviour
// in C++. The sum has to stop at the largest value instead.
TEST_F(ConsumablesTest, CountsAtTheIntegerLimitStayThereWhenAPackOrAVideoAddsMore) {
    platform::PurchaseServiceSettings s;
    s.answer = platform::StoreAnswer::Buy;
    StartStore(s);
    constexpr int kMax = std::numeric_limits<int>::max();
    Profile::SetHintsCount(kMax - 3);
    Profile::SetSkipsCount(kMax);
    PurchaseManager::BuyProduct("quorvel_10hints");
    Seconds(0.5f);
    EXPECT_EQ(Profile::hintsCount(), kMax);

    // The store panel credits a watched video through its own addition.
    auto* storeWindow = Open<StoreWindow>("StoreWindow");
    Settle();
    std::vector<StoreProductPanel*> panels;
    storeWindow->node()->GetComponentsInChildren<StoreProductPanel>(panels, true);
    // Presses only the skips panel, whose count is already at the limit, so the one skip from the
    // video must leave it unchanged.
    for (auto* p : panels)
        if (p->product == StoreProductPanel::ProductType::Skips) p->OnAdsButtonClick();
    Seconds(8);
    EXPECT_EQ(Profile::skipsCount(), kMax);
    // The addition also stops at the lower limit, and the next line shows that a sum landing
    // exactly on the upper limit is not cut short.
    EXPECT_EQ(Mathf::AddSaturated(std::numeric_limits<int>::min(), -1), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::AddSaturated(kMax - 1, 1), kMax);
}

TEST_F(ConsumablesTest, HintWindowGreyedAtZeroEarnsAHintByVideoWithoutReopening) {
    StartStore();
    Profile::SetHintsCount(0);
    auto* w = Open<HintWindow>("HintWindow");
    // Set after opening but before the window settles, in time for the text: the message below
    // uses the variant for step 3.
    w->hintStep = 3;
    Settle();
    EXPECT_EQ(TextOf(w->message), Strings::Get("HintWindow_Message3").ToString() + "\n" +
                                      Strings::Get("HintWindow_HintsCount_Zero").ToString());
    // Greying is done with two separate nodes, one of which is active at a time, so both are
    // checked.
    EXPECT_FALSE(w->useButton->activeSelf());
    EXPECT_TRUE(w->disabledUseButton->activeSelf());
    EXPECT_EQ(TextOf(w->buyButtonLabel), "Buy 10 hints");
    EXPECT_EQ(TextOf(w->priceLabel), "0.99");
    EXPECT_EQ(TextOf(w->currencyLabel), "USD");
    int used = 0;
    w->OnUseHint.Add([&] { ++used; });
    // Calls the handler directly, past the hidden button, so the handler itself has to check the
    // count before it spends a hint or calls back.
    w->OnHintButtonClick();
    EXPECT_EQ(used, 0) << "too few hints";

    w->OnAdsButtonClick();
    EXPECT_TRUE(WindowsManager::IsWindowOpened("WaitingWindow"));
    Seconds(8);  // load, 5 s of video, the viewer closes it
    EXPECT_EQ(Profile::hintsCount(), 1);
    // The window follows the profile while it stays open: the button and the message change
    // without a new ShowWindow.
    EXPECT_TRUE(w->useButton->activeSelf());
    EXPECT_EQ(TextOf(w->message), Strings::Get("HintWindow_Message3").ToString() + "\n" +
                                      Fmt("HintWindow_HintsCount_One", {"1", "hint"}));
    EXPECT_FALSE(WindowsManager::IsWindowOpened("WaitingWindow"));
    EXPECT_EQ(Messages(), (Strings_{"Hint: " + Fmt("GotHints_Message", {"1", "hint"})}));
    // Cleared just before the dialog closes, so the sound found below must belong to the gain
    // effect and not to something earlier.
    events_.clear();
    WindowsManager::GetOpenedWindow("MessageDialog")->Close();
    Settle();
    // Back in the window, a "+1" rises beside the count, with its sound, and goes.
    Node* gain = w->message->node()->parent()->Find("CountGain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetComponent<Text>()->text(), "+1");
    EXPECT_GT(RectTransform::Of(gain)->anchoredPosition.y, RectTransform::Of(w->message->node())->anchoredPosition.y);
    EXPECT_NE(std::find(events_.begin(), events_.end(), "sound score"), events_.end());
    // Long enough for the effect to finish and remove its own node, which must not stay beside the
    // label.
    Seconds(1.2f);
    EXPECT_EQ(w->message->node()->parent()->Find("CountGain"), nullptr);
    EXPECT_NEAR(w->message->node()->localScale().x, 1, 1e-3f) << "the count settles back";
    // With one hint the same handler now goes through: it calls back once and spends the hint, so
    // the count returns to 0.
    w->OnHintButtonClick();
    EXPECT_EQ(used, 1);
    EXPECT_EQ(Profile::hintsCount(), 0);
}

// Each row sets what the network does and which messages must follow. The early close matters only
// when there is a video to show, so it is paired with a fill. When the waiting window has already
// gone, the failure is not reported at all.
TEST_F(ConsumablesTest, VideoFailuresAndEarlyClosesShowTheirMessagesAndCreditNothing) {
    StartStore();
    struct Case {
        const char* name;
        bool fill;
        bool closeEarly;
        bool dropWaiting;  // the waiting window goes before the answer
        Strings_ messages;
    };
    const std::vector<Case> cases = {
        {"no fill", false, false, false, {"NoInternet: " + Strings::Get("SkipWindow_ErrorLoadingAds").ToString()}},
        {"no fill, wait dropped", false, false, true, {}},
        {"closed early", true, true, false, {"NoAds: " + Strings::Get("SkipWindow_ErrorViewingAds").ToString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changes the settings of the network already in use, so both values are set again for
        // every row.
        network_->settings().fill.mode = c.fill ? platform::AdFillMode::Always : platform::AdFillMode::Never;
        network_->settings().rewardedOutcome =
            c.closeEarly ? platform::RewardedOutcome::CloseEarly : platform::RewardedOutcome::Complete;
        const int skips = Profile::skipsCount();
        auto* w = Open<SkipWindow>("SkipWindow");
        Settle();
        w->OnAdsButtonClick();
        // Closes the wait right after the click, before any frame in which the network could
        // answer.
        if (c.dropWaiting) WindowsManager::GetOpenedWindow("WaitingWindow")->Close();
        Seconds(4);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(Profile::skipsCount(), skips);
        // A dialog left open would appear in the next row's Messages().
        WindowsManager::HideAllWindows(true);
        Frames(3);
    }
}

// Closing the waiting window cancels the request. A late video must neither appear nor pay, and
// must not block the next request.
TEST_F(ConsumablesTest, ThePlayerClosesASlowWaitAndTheVideoIsForgotten) {
    StartStore();
    Profile::SetHintsCount(0);
    // The 20 s load cannot finish before the back key is pressed, and the 30 s wait further down
    // runs well past it.
    network_->settings().latency = 20;
    auto* w = Open<HintWindow>("HintWindow");
    Settle();
    int shows = 0;
    ScopedConnection shown = AdsManager::OnRewardedShow().Connect([&] { ++shows; });
    w->OnAdsButtonClick();
    Settle();
    ASSERT_TRUE(WindowsManager::IsWindowOpened("WaitingWindow"));
    PressBack();
    Settle();
    EXPECT_FALSE(WindowsManager::IsWindowOpened("WaitingWindow"));
    EXPECT_TRUE(w->shown()) << "the back key closes only the wait";
    Seconds(30);  // the video arrives late: it is neither shown nor answered
    EXPECT_EQ(shows, 0);
    // Had the abandoned request still counted as in progress, the second click below could have
    // been turned away.
    EXPECT_FALSE(AdsManager::isRewardedInProgress());
    EXPECT_EQ(Messages(), Strings_{});
    EXPECT_EQ(Profile::hintsCount(), 0);

    network_->settings().latency = 0.2f;  // asked again, the video comes and pays
    w->OnAdsButtonClick();
    Seconds(8);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Profile::hintsCount(), 1);
    EXPECT_EQ(Messages(), (Strings_{"Hint: " + Fmt("GotHints_Message", {"1", "hint"})}));
}

// Opens the window while the store is still initialising, to see the button change from greyed to
// active in an open window.
TEST_F(ConsumablesTest, BuyButtonStaysGreyedUntilTheStoreAnswersAndAPurchaseBringsItsMessage) {
    platform::PurchaseServiceSettings s;
    s.answer = platform::StoreAnswer::Buy;
    // The price is a whole number with its count of decimals: 149 with 2 decimals is shown as
    // 1.49.
    s.defaultPrice = {{149, 2}, "EUR"};
    StartStore(s, /*wait=*/false);
    auto* w = Open<TimeWindow>("TimeWindow");
    Frame();
    EXPECT_FALSE(w->buyButton->activeSelf());
    EXPECT_TRUE(w->disabledBuyButton->activeSelf());
    Seconds(0.3f);
    EXPECT_TRUE(w->buyButton->activeSelf()) << "becomes active when the store has answered";
    EXPECT_EQ(TextOf(w->priceLabel), "1.49");
    EXPECT_EQ(TextOf(w->currencyLabel), "EUR");
    // An outside click and the back key are both tried, and neither may close this window.
    w->OnOutsideClick();
    PressBack();
    Settle();
    EXPECT_TRUE(w->shown()) << "only its buttons close the time window";
    w->OnBuyButtonClick();
    Seconds(0.6f);
    // The 3 a new profile starts with, plus the pack of 10.
    EXPECT_EQ(Profile::timesCount(), 13);
    EXPECT_EQ(Messages(), (Strings_{"Time: " + Fmt("GotTimes_Message", {"10", ConsumableTexts::Plural("GotTime", 10)})}));
}

// Indices count from 0. Levels 0 to 3 are completed, so the frontier is index 4, and going to
// index 7 costs 7 - 4 = 3 skips, one each for levels 4, 5 and 6.
TEST_F(ConsumablesTest, JumpFromFrontierFourToSevenSpendsThreeSkipsAndMarksTheLevelsBetween) {
    StartStore();
    const auto& levels = Info::episodes[0].levels;
    // The target is index 7, so the first episode of the real catalogue must have at least eight
    // levels.
    ASSERT_GE(levels.size(), 8u);
    for (int i = 0; i < 4; ++i)
        Profile::levelsList()->GetLevel(levels[static_cast<size_t>(i)].id)->SetState(LevelState::Completed);
    Profile::levelsList()->pageIndex = 0;
    struct Case {
        int skips;
        bool enabled;
    };
    // The refused case runs first and must change nothing, since the second case counts from the
    // same frontier.
    for (const Case& c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.skips);
        Profile::SetSkipsCount(c.skips);
        auto* w = Open<SkipWindow>("SkipWindow");
        // Choosing a target turns the window from skipping the current level into a jump. Like the
        // hint step, it is set before the window settles.
        w->skipToLevel = Profile::levelsList()->GetLevel(levels[7].id);
        Settle();
        EXPECT_EQ(w->lastLevelIndex, 4);
        EXPECT_EQ(w->requiredCount, 3);
        EXPECT_EQ(w->useButton->activeSelf(), c.enabled);
        // The level number shown is the index plus one, so index 7 reads as 8. The second line of
        // the message depends on whether the skips suffice.
        const std::string first = Fmt("SkipWindow_SkipLevel_Many", {"8"}) +
                                  Fmt("SkipWindow_RequiredSkips_Many", {"3", ConsumableTexts::Plural("Skip", 3)});
        const std::string count = c.enabled ? Fmt("SkipWindow_SkipsCount_Many", {"3", ConsumableTexts::Plural("Skip", 3)})
                                            : Fmt("SkipWindow_SkipsCount_NotEnough", {"2", ConsumableTexts::Plural("Skip", 2)});
        EXPECT_EQ(TextOf(w->message), first + "\n" + count);
        w->OnSkipButtonClick();
        w->OnSkipButtonClick();  // a second tap before the scene changes does nothing more
        // Two taps with too few skips must not load a scene. The window is then cleared away for
        // the next case.
        if (!c.enabled) {
            EXPECT_TRUE(scenes_.empty());
            WindowsManager::HideAllWindows(true);
            Frames(3);
        }
    }
    // A single entry after two taps shows that the scene change was requested once.
    EXPECT_EQ(scenes_, (Strings_{"Level"}));
    EXPECT_EQ(Profile::skipsCount(), 0);
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(Profile::levelsList()->GetLevel(levels[static_cast<size_t>(i)].id)->state(),
                  LevelState::Skipped)
            << i;
    // The target itself is not marked as skipped, because it is the level to be played next.
    EXPECT_EQ(Profile::levelsList()->GetLevel(levels[7].id)->state(), LevelState::Uncompleted);
    ASSERT_TRUE(Profile::currentLevel());
    EXPECT_EQ(Profile::currentLevel()->id(), levels[7].id);
}

// In both modes one skip is spent and the next level is requested once. Only in normal mode is the
// level's state changed to skipped; in blitz it stays uncompleted.
TEST_F(ConsumablesTest, SkippingTheCurrentLevelMarksItOnlyInNormalMode) {
    StartStore();
    for (GameMode mode : {GameMode::Normal, GameMode::Blitz}) {
        Profile::gameMode() = mode;
        Profile::currentLevel() = Profile::levelsList()->GetLevel(Info::episodes[0].levels[0].id);
        nextLevels_.clear();
        auto* w = Open<SkipWindow>("SkipWindow");
        Settle();
        EXPECT_EQ(w->messageText, Strings::Get("SkipWindow_SkipCurrent").ToString());
        // Taken anew for each mode, since the previous pass has already spent one.
        const int skips = Profile::skipsCount();
        w->OnSkipButtonClick();
        EXPECT_EQ(Profile::skipsCount(), skips - 1);
        EXPECT_EQ(nextLevels_, std::vector<bool>{false});
        EXPECT_EQ(Profile::currentLevel()->state(),
                  mode == GameMode::Normal ? LevelState::Skipped : LevelState::Uncompleted);
        // Both passes use the same level, so the mark from normal mode must be removed before
        // blitz is checked.
        Profile::currentLevel()->SetState(LevelState::Uncompleted);
        WindowsManager::HideAllWindows(true);
        Frames(3);
    }
}

// All three panels are open together and share the same ads and purchase signals, so a panel that
// reacted to another's request would add a message or change a count.
TEST_F(ConsumablesTest, StorePanelsHearOnlyTheirOwnRequests) {
    platform::PurchaseServiceSettings s;
    s.answer = platform::StoreAnswer::Buy;
    StartStore(s);
    Profile::SetHintsCount(0);
    auto* storeWindow = Open<StoreWindow>("StoreWindow");
    Settle();
    EXPECT_EQ(TextOf(storeWindow->hintsDdescription), Strings::Get("StoreWindow_HintsDescription").ToString() +
                                                    Strings::Get("HintWindow_HintsCount_Zero").ToString());
    std::vector<StoreProductPanel*> panels;
    storeWindow->node()->GetComponentsInChildren<StoreProductPanel>(panels, true);
    ASSERT_EQ(panels.size(), 3u);
    StoreProductPanel* hints = nullptr;
    for (auto* p : panels) {
        EXPECT_TRUE(p->buyButton->activeSelf());
        if (p->product == StoreProductPanel::ProductType::Hints) hints = p;
    }
    ASSERT_NE(hints, nullptr);
    // Kept for comparison after the purchase, to show that buying hints leaves the skips text
    // alone.
    const std::string skipsBefore = TextOf(storeWindow->skipsDdescription);

    hints->OnBuyButtonClick();
    Seconds(0.6f);
    EXPECT_EQ(Profile::hintsCount(), 10);
    EXPECT_EQ(TextOf(storeWindow->hintsDdescription), Strings::Get("StoreWindow_HintsDescription").ToString() +
                                                    Fmt("HintWindow_HintsCount_Many", {"10", "hints"}));
    EXPECT_EQ(TextOf(storeWindow->skipsDdescription), skipsBefore);
    // Exactly one message, although three panels were there to hear the purchase.
    EXPECT_EQ(Messages(), (Strings_{"Hint: " + Fmt("GotHints_Message", {"10", "hints"})}));
    WindowsManager::GetOpenedWindow("MessageDialog")->Close();
    Settle();

    network_->settings().fill.mode = platform::AdFillMode::Never;
    hints->OnAdsButtonClick();
    Seconds(1);
    EXPECT_EQ(Messages(), (Strings_{"NoInternet: " + Strings::Get("HintWindow_ErrorLoadingAds").ToString()}));
    // A connection that outlived its request would react to a later request from another panel, so
    // the counts of both signals must return to zero.
    EXPECT_EQ(AdsManager::OnRewardedFailed().ConnectionCount(), 0u) << "no panel listens after the answer";
    EXPECT_EQ(PurchaseManager::OnPurchase().ConnectionCount(), 0u);
}

// Goes through the names from the registration list, so a window added to that list is covered
// without changing this test.
TEST_F(ConsumablesTest, EveryConsumableWindowShowsOnlyKeysOfEveryLanguage) {
    StartStore();
    for (const std::string& name : ConsumablesWindowNames()) {
        SCOPED_TRACE(name);
        Window* w = WindowsManager::ShowWindow(name, false);
        ASSERT_NE(w, nullptr);
        Settle();
        std::vector<LocalizedText*> texts;
        // Every key is checked in every available language, not just the current one, so a missing
        // translation is found without switching languages.
        w->node()->GetComponentsInChildren<LocalizedText>(texts, true);
        for (LocalizedText* t : texts)
            for (const std::string& language : Localizing::availableLanguages())
                EXPECT_FALSE(Strings::Get(t->key).GetValue(language).empty()) << t->key << " " << language;
        std::vector<Text*> labels;
        w->node()->GetComponentsInChildren<Text>(labels, false);
        for (Text* t : labels) {
            // Format leaves a placeholder it cannot fill in the text, so a brace in a visible
            // label means an argument was missing. Hidden nodes and those named "Label" are left
            // out.
            if (t->node()->activeInHierarchy() && t->node()->name() != "Label") {
                EXPECT_EQ(t->text().find('{'), std::string::npos) << t->node()->name() << ": " << t->text();
            }
        }
        w->Close();
        Settle();
    }
    // SetUp emptied this list, so an entry here comes from the windows opened above. The
    // conditional keeps front() from being called on an empty list.
    EXPECT_TRUE(errors_.empty()) << (errors_.empty() ? "" : errors_.front());
}

}  // namespace
}  // namespace qv::test
