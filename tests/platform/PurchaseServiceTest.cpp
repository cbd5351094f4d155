// The local purchase service driven frame by frame: initialisation and its failures, prices and
// currencies, the confirmation sheet answered by taps or by the settings, failure reasons,
// purchases left pending.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/PlatformTestSupport.h"
#include "platform/purchases/LocalPurchaseService.h"

namespace qv::platform {
namespace {

// Records every call of the service; answers ProcessPurchase with `result`.
class RecordingListener : public IStoreListener {
public:
    // Holds one text for each call, in order of arrival, such as "failed: quorvel_10skips
    // UserCancelled". The tests compare the whole vector, so an extra or repeated call fails them
    // just as a missing one does. They clear it between phases so that each comparison covers one
    // phase.
    std::vector<std::string> calls;
    // Null until OnInitialized arrives, and not owned: it points at the controller the service
    // handed over, so it must not be used once that service is destroyed.
    IStoreController* controller = nullptr;
    // Read at each ProcessPurchase call, so a test can change it after initialisation and before
    // the purchase it is meant for.
    PurchaseProcessingResult result = PurchaseProcessingResult::Complete;

    void OnInitializeFailed(InitializationFailureReason reason) override {
        calls.push_back(std::string("init failed: ") + ToString(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override {
        calls.push_back("processed: " + args.purchasedProduct.definition.id);
        return result;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        calls.push_back("failed: " + product.definition.id + " " + ToString(reason));
    }
    void OnInitialized(IStoreController& c, IExtensionProvider&) override {
        controller = &c;
        calls.push_back("initialized");
    }
};

class PurchaseServiceTest : public test::PlatformFixture {
protected:
    // The order matters: the tests expect skips, hints and times at positions 0, 1 and 2 of the
    // product list.
    static ConfigurationBuilder Products() {
        ConfigurationBuilder b;
        b.AddProduct("quorvel_10skips", ProductType::Consumable)
            .AddProduct("quorvel_10hints", ProductType::Consumable)
            .AddProduct("quorvel_10times", ProductType::Consumable);
        return b;
    }
    // A service initialised with the three packs.
    LocalPurchaseService& Store(PurchaseServiceSettings s = {}) {
        // Overrides whatever delay the caller set, so that the 0.25 s run below is sure to pass
        // it. A test that needs another delay or a failing initialisation builds its service
        // itself.
        s.initDelay = 0.2f;
        store_ = std::make_unique<LocalPurchaseService>(std::move(s));
        store_->Initialize(listener_, Products());
        RunFor(0.25);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_EQ(listener_.calls, std::vector<std::string>{"initialized"});
        listener_.calls.clear();
        return *store_;
    }
    // Searches the world anew on each call, and null means that no sheet is shown. Call it again
    // after running frames rather than keep a pointer to a sheet that may have closed.
    Node* Sheet() { return test::FindInWorld(world_, "PurchaseSheet"); }

    // Declared before store_ and so destroyed after it. The service is given this listener by
    // reference, and it must not outlive it.
    RecordingListener listener_;
    std::unique_ptr<LocalPurchaseService> store_;
};

// One product gets its own price and title and another is made unavailable, so the untouched skips
// pack shows the defaults beside them: 0.99 USD, the id as title, available.
TEST_F(PurchaseServiceTest, InitialisationListsProductsInOrderWithTheirPrices) {
    PurchaseServiceSettings s;
    s.initDelay = 0.5f;
    // A Decimal is a whole number and its count of decimal places: 149 with 2 places is 1.49,
    // written "€1.49" until the language changes.
    s.prices["quorvel_10hints"] = {Decimal{149, 2}, "EUR"};
    s.titles["quorvel_10hints"] = "10 Hints";
    s.unavailable = {"quorvel_10times"};
    store_ = std::make_unique<LocalPurchaseService>(s);
    store_->Initialize(listener_, Products());
    // 0.4 s falls short of the 0.5 s delay, and the 0.2 s that follow bring the total to 0.6 s,
    // just past it. The two runs pin the answer between those moments.
    RunFor(0.4);
    EXPECT_TRUE(listener_.calls.empty()) << "answers after its delay";
    EXPECT_EQ(store_->controller(), nullptr);
    RunFor(0.2);
    ASSERT_EQ(listener_.calls, std::vector<std::string>{"initialized"});
    ASSERT_EQ(listener_.controller, store_->controller());

    const std::vector<Product>& all = listener_.controller->products().all();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].definition.id, "quorvel_10skips");
    EXPECT_EQ(all[0].definition.storeSpecificId, "quorvel_10skips");
    EXPECT_EQ(all[0].metadata.localizedPrice, (Decimal{99, 2}));
    EXPECT_EQ(all[0].metadata.isoCurrencyCode, "USD");
    EXPECT_EQ(all[0].metadata.localizedTitle, "quorvel_10skips");
    EXPECT_TRUE(all[0].availableToPurchase);
    EXPECT_EQ(all[1].definition.id, "quorvel_10hints");
    EXPECT_EQ(all[1].metadata.localizedPriceString, "\u20AC1.49");
    EXPECT_DOUBLE_EQ(all[1].metadata.localizedPrice.ToDouble(), 1.49);
    EXPECT_EQ(all[1].metadata.localizedTitle, "10 Hints");
    EXPECT_EQ(all[2].definition.id, "quorvel_10times");
    EXPECT_FALSE(all[2].availableToPurchase);
    // Compares addresses, not contents: WithId has to return the entry of the list itself, so a
    // change made to a product is seen through either way of reaching it.
    EXPECT_EQ(listener_.controller->products().WithId("quorvel_10hints"), &all[1]);
    EXPECT_EQ(listener_.controller->products().WithId("Quorvel_10hints"), nullptr) << "ids compare exactly";

    // The game switches to German: the prices are written again in its form.
    PurchaseLabels german;
    german.language = "de";
    // No Initialize and no frame comes between this call and the checks, so SetLabels itself has
    // to rewrite the price texts of products that are already listed.
    store_->SetLabels(german);
    EXPECT_EQ(listener_.controller->products().all()[1].metadata.localizedPriceString, "1,49 \u20AC");
    EXPECT_EQ(listener_.controller->products().all()[0].metadata.localizedPriceString, "0,99 US$");
}

// One service object goes through three initialisations, which shows that a failure leaves it able
// to try again. The settings are changed in place between the tries.
TEST_F(PurchaseServiceTest, InitialisationFailures) {
    PurchaseServiceSettings s;
    s.initDelay = 0.1f;
    s.init = StoreInit::Fail;
    store_ = std::make_unique<LocalPurchaseService>(s);
    store_->Initialize(listener_, Products());
    RunFor(0.2);
    EXPECT_EQ(listener_.calls, std::vector<std::string>{"init failed: PurchasingUnavailable"});
    EXPECT_FALSE(store_->isInitialized());

    // A later try may succeed; an empty configuration never does.
    store_->settings().init = StoreInit::Ok;
    listener_.calls.clear();
    // The init setting is Ok by now, so the empty product list alone causes this failure, with a
    // reason different from the first one.
    store_->Initialize(listener_, ConfigurationBuilder());
    RunFor(0.2);
    EXPECT_EQ(listener_.calls, std::vector<std::string>{"init failed: NoProductsAvailable"});
    listener_.calls.clear();
    store_->Initialize(listener_, Products());
    RunFor(0.2);
    EXPECT_EQ(listener_.calls, std::vector<std::string>{"initialized"});
}

// The second call comes while the first still waits for its delay. It joins the running
// initialisation instead of starting another, so the listener hears one answer, while
// initializeCount counts calls and gives 2.
TEST_F(PurchaseServiceTest, SecondInitializeWhileOneRunsIsAnsweredOnce) {
    store_ = std::make_unique<LocalPurchaseService>();
    store_->Initialize(listener_, Products());
    store_->Initialize(listener_, Products());
    RunFor(1.0);
    EXPECT_EQ(listener_.calls, std::vector<std::string>{"initialized"});
    EXPECT_EQ(store_->initializeCount(), 2);
}

TEST_F(PurchaseServiceTest, SheetShowsTitleAndPriceAndBuyTapProcessesThePurchase) {
    PurchaseServiceSettings s;
    s.titles["quorvel_10hints"] = "10 Hints";
    s.prices["quorvel_10hints"] = {Decimal{7900, 2}, "INR"};
    Store(s);
    listener_.controller->InitiatePurchase("quorvel_10hints");
    // Looked up without running a frame, so InitiatePurchase has to put the sheet into the world
    // before it returns.
    Node* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(TextIn(test::FindNamed(sheet, "ProductTitle")), "10 Hints");
    EXPECT_EQ(TextIn(test::FindNamed(sheet, "ProductPrice")), "\u20B979.00");
    RunFor(3);
    EXPECT_TRUE(listener_.calls.empty()) << "the sheet waits for the player";

    TapNode(test::FindNamed(sheet, "PurchaseBuyButton"));
    // Processing takes longer than these 0.1 s and ends within the next 0.3 s. The cancel tap
    // falls in between and has to change nothing: the result is a single "processed" and no
    // failure.
    RunFor(0.1);
    EXPECT_TRUE(listener_.calls.empty()) << "the store is still processing";
    TapNode(test::FindNamed(sheet, "PurchaseCancelButton"));  // too late to cancel
    RunFor(0.3);
    EXPECT_EQ(listener_.calls, std::vector<std::string>{"processed: quorvel_10hints"});
    EXPECT_EQ(Sheet(), nullptr);
    // The transaction id is written to the listed product, and the first purchase of this service
    // gets number 1.
    EXPECT_EQ(listener_.controller->products().WithId("quorvel_10hints")->transactionId, "LOCAL-1");
}

TEST_F(PurchaseServiceTest, CancelTapOrTapOutsideTheSheetIsAUserCancelledFailure) {
    Store();
    for (const char* target : {"PurchaseCancelButton", "Scrim"}) {
        // On the second pass this also shows that a cancelled purchase is no longer pending, as it
        // would otherwise be refused with ExistingPurchasePending.
        listener_.controller->InitiatePurchase("quorvel_10skips");
        Node* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        if (std::string(target) == "Scrim") {
            Tap(Vec2{540, 200});  // above the sheet's card
        } else {
            TapNode(test::FindNamed(sheet, target));
        }
        EXPECT_EQ(listener_.calls, std::vector<std::string>{"failed: quorvel_10skips UserCancelled"})
            << target;
        // The failure has to be recorded before this frame, while the sheet itself is given the
        // frame to leave the world.
        RunFor(1.0 / 60);
        EXPECT_EQ(Sheet(), nullptr);
        listener_.calls.clear();
    }
}

TEST_F(PurchaseServiceTest, AnswerSettingAnswersTheSheetWithoutATap) {
    struct Case {
        StoreAnswer answer;
        std::string expected;
    };
    for (const Case& c : {Case{StoreAnswer::Buy, "processed: quorvel_10times"},
                          Case{StoreAnswer::Cancel, "failed: quorvel_10times UserCancelled"}}) {
        PurchaseServiceSettings s;
        s.answer = c.answer;
        Store(s);
        listener_.controller->InitiatePurchase("quorvel_10times");
        EXPECT_NE(Sheet(), nullptr) << "the sheet is shown while it answers itself";
        RunFor(1.0);
        EXPECT_EQ(listener_.calls, std::vector<std::string>{c.expected});
        EXPECT_EQ(Sheet(), nullptr);
        listener_.calls.clear();
        // Destroys the service before Store makes the next one. Assigning over store_ would
        // construct the new service while the old one still lived.
        store_.reset();
        RunFor(1.0 / 60);
    }
}

TEST_F(PurchaseServiceTest, PurchasesThatCannotStartFailWithTheirReason) {
    PurchaseServiceSettings s;
    s.unavailable = {"quorvel_10times"};
    Store(s);
    struct Case {
        std::string id;
        std::string expected;
    };
    listener_.controller->InitiatePurchase("quorvel_10hints");  // keeps the sheet open
    // The order of the checks shows here: with the hints purchase still open, the unknown and the
    // unavailable product are reported as ProductUnavailable, and ExistingPurchasePending is left
    // for a product that could otherwise be bought.
    for (const Case& c : {Case{"quorvel_unknown", "failed: quorvel_unknown ProductUnavailable"},
                          Case{"quorvel_10times", "failed: quorvel_10times ProductUnavailable"},
                          Case{"quorvel_10skips", "failed: quorvel_10skips ExistingPurchasePending"}}) {
        listener_.controller->InitiatePurchase(c.id);
        RunFor(1.0 / 60);
        EXPECT_EQ(listener_.calls, std::vector<std::string>{c.expected});
        listener_.calls.clear();
    }
    EXPECT_NE(Sheet(), nullptr) << "the first purchase's sheet stays";
}

TEST_F(PurchaseServiceTest, PurchaseBeforeInitialisationIsUnavailable) {
    PurchaseServiceSettings s;
    s.init = StoreInit::Fail;
    store_ = std::make_unique<LocalPurchaseService>(s);
    store_->Initialize(listener_, Products());
    RunFor(1.0);
    listener_.calls.clear();
    // Called on the service directly, because after a failed initialisation the listener was given
    // no controller and its pointer is still null.
    store_->InitiatePurchase("quorvel_10hints");
    RunFor(1.0 / 60);
    EXPECT_EQ(listener_.calls, std::vector<std::string>{"failed: quorvel_10hints PurchasingUnavailable"});
    EXPECT_EQ(Sheet(), nullptr);
}

// The listener answers Pending throughout, so a purchase delivered again stays pending. What
// finally stops the deliveries is ConfirmPendingPurchase, not a changed answer.
TEST_F(PurchaseServiceTest, PendingPurchaseComesAgainAtTheNextInitialisationUntilConfirmed) {
    PurchaseServiceSettings s;
    s.answer = StoreAnswer::Buy;
    Store(s);
    listener_.result = PurchaseProcessingResult::Pending;
    listener_.controller->InitiatePurchase("quorvel_10hints");
    RunFor(1.0);
    EXPECT_EQ(listener_.calls, std::vector<std::string>{"processed: quorvel_10hints"});
    EXPECT_EQ(store_->pendingPurchases(), std::vector<std::string>{"quorvel_10hints"});

    listener_.calls.clear();
    // Initialises the same service again. The expected order is part of the check: "initialized"
    // comes first, so the listener has its controller before an old purchase is handed to it.
    store_->Initialize(listener_, Products());
    RunFor(1.0);
    EXPECT_EQ(listener_.calls, (std::vector<std::string>{"initialized", "processed: quorvel_10hints"}));

    listener_.controller->ConfirmPendingPurchase(*listener_.controller->products().WithId("quorvel_10hints"));
    listener_.calls.clear();
    store_->Initialize(listener_, Products());
    RunFor(1.0);
    EXPECT_EQ(listener_.calls, std::vector<std::string>{"initialized"});
}

TEST_F(PurchaseServiceTest, ForgottenListenerHearsNothingMore) {
    PurchaseServiceSettings s;
    s.answer = StoreAnswer::Buy;
    Store(s);
    listener_.controller->InitiatePurchase("quorvel_10hints");
    // Comes while the sheet is open and set to buy by itself. Neither a purchase nor a failure may
    // reach the listener afterwards, and the sheet has to close all the same.
    store_->Forget(listener_);
    RunFor(1.0);
    EXPECT_TRUE(listener_.calls.empty());
    EXPECT_EQ(Sheet(), nullptr);
}

}  // namespace
}  // namespace qv::platform
