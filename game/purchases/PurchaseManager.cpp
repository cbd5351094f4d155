// Registration of the consumable packs, purchases and crediting of the profile's counters.
#include "game/purchases/PurchaseManager.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "game/core/PlatformServices.h"
#include "game/profile/Profile.h"

namespace qv {

// Carries a purchase from registration to credit. Start makes the component the listener and Init
// sends the packs to the store, which answers through OnInitialized or OnInitializeFailed.
// BuyProduct then only starts a purchase; its outcome arrives in ProcessPurchase, which credits
// the counter, or in OnPurchaseFailed. Static methods and callbacks meet in the shared State, so
// callers need no component instance.
const std::array<ProductReward, 3>& PurchaseManager::consumableRewards() {
    // The order must match kSkipsIndex, kHintsIndex and kTimesIndex, because ProcessPurchase picks
    // the counter by these positions. Swapping two rows would credit the wrong counter.
    static const std::array<ProductReward, 3> rewards = {
        ProductReward{"quorvel_10skips", "10 Keys", 10, {1, 0}},
        ProductReward{"quorvel_10hints", "10 Hints", 10, {1, 0}},
        ProductReward{"quorvel_10times", "10 Minutes", 10, {1, 0}},
    };
    return rewards;
}

platform::IPurchaseService* PurchaseManager::service() {
    return state().serviceOverride ? state().serviceOverride : PlatformServices::purchaseService();
}

bool PurchaseManager::isInitialized() { return state()._storeController && state()._storeExtensionProvider; }

void PurchaseManager::Init() {
    if (state().initInProgress || isInitialized()) return;
    platform::IPurchaseService* store = service();
    if (!state().instance || !store) {
        Log::Warning("purchases", "Init: {}; the buy buttons stay greyed",
                     state().instance ? "no purchase service" : "the purchase manager has not started");
        return;
    }
    // Set before the call, so that an answer given inside Initialize can clear it. Set afterwards,
    // it would stay true and block later Init calls.
    state().initInProgress = true;
    platform::ConfigurationBuilder builder;
    for (const ProductReward& reward : consumableRewards()) builder.AddProduct(reward.id, platform::ProductType::Consumable);
    store->Initialize(*state().instance, builder);
}

const std::vector<platform::Product>& PurchaseManager::products() {
    // An empty static vector gives the reference something lasting to point to before
    // initialisation.
    static const std::vector<platform::Product> none;
    return isInitialized() ? state()._storeController->products().all() : none;
}

const platform::Product* PurchaseManager::ProductAt(int index) {
    const auto& list = products();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

const ProductReward* PurchaseManager::GetReward(std::string_view id) {
    for (const ProductReward& reward : consumableRewards())
        if (reward.id == id) return &reward;
    return nullptr;
}

void PurchaseManager::BuyProduct(const std::string& productId) {
    if (!isInitialized()) return;
    const platform::Product* product = state()._storeController->products().WithId(productId);
    if (!product || !product->availableToPurchase) return;
    state()._storeController->InitiatePurchase(*product);
}

void PurchaseManager::Start() {
    // Init passes this instance to the store as the listener, so it must be set first.
    state().instance = this;
    if (!state()._storeController) Init();
}

void PurchaseManager::OnDestroy() {
    // A manager that a newer one has replaced must leave the newer one's state alone.
    if (state().instance != this) return;
    if (platform::IPurchaseService* store = service()) store->Forget(*this);
    state().instance = nullptr;
    state().initInProgress = false;  // no answer can reach a listener that is gone
    // The controller belongs to the service's answer to this manager; a later manager (another
    // world in the same process) asks again instead of reading a controller that may be gone.
    state()._storeController = nullptr;
    state()._storeExtensionProvider = nullptr;
}

// Both pointers are stored before OnInit is raised, so listeners already see isInitialized() as
// true. The objects are borrowed, not owned.
void PurchaseManager::OnInitialized(platform::IStoreController& controller, platform::IExtensionProvider& extensions) {
    state().initInProgress = false;
    state()._storeController = &controller;
    state()._storeExtensionProvider = &extensions;
    state().OnInit.Raise();
}

void PurchaseManager::OnInitializeFailed(platform::InitializationFailureReason reason) {
    // Clearing the flag lets a later Init try again.
    state().initInProgress = false;
    Log::Warning("purchases", "initialisation failed: {}", platform::ToString(reason));
    state().OnInitFail.Raise();
}

platform::PurchaseProcessingResult PurchaseManager::ProcessPurchase(const platform::PurchaseEventArgs& args) {
    const platform::Product& product = args.purchasedProduct;
    const std::string& id = product.definition.id;
    const ProductReward* reward = GetReward(id);
    if (!reward) return platform::PurchaseProcessingResult::Complete;
    const auto& rewards = consumableRewards();
    // The setter saves the new count before Complete is returned, so the store hears of completion
    // only after the credit is recorded. With 3 skips, the pack of 10 leads to 13.
    if (id == rewards[kSkipsIndex].id)
        Profile::SetSkipsCount(Mathf::AddSaturated(Profile::skipsCount(), reward->value));
    else if (id == rewards[kHintsIndex].id)
        Profile::SetHintsCount(Mathf::AddSaturated(Profile::hintsCount(), reward->value));
    else if (id == rewards[kTimesIndex].id)
        Profile::SetTimesCount(Mathf::AddSaturated(Profile::timesCount(), reward->value));
    // Raised after the credit, so windows that refresh here read the new count.
    state().OnPurchase.Raise(product);
    return platform::PurchaseProcessingResult::Complete;
}

// Nothing has to be taken back, since counters change only in ProcessPurchase.
void PurchaseManager::OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason) {
    state().OnPurchaseFail.Raise(product);
}

void PurchaseManager::Dump(DumpFields& out) const {
    out.Add("isInitialized", isInitialized());
    out.Add("initInProgress", state().initInProgress);
    out.Add("products", static_cast<int>(products().size()));
}

}  // namespace qv
