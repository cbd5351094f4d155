// The only code that talks to the in-app purchase service: registers the three consumable packs,
// keeps the store's controller once initialisation succeeds, starts purchases, credits the
// profile's counters when a payment is processed and tells the windows through four events.
// The run state lives in the game state; the component instance receives the service's callbacks.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameState.h"
#include "game/purchases/ProductReward.h"
#include "platform/purchases/IPurchaseService.h"

namespace qv {

class PurchaseManager : public Component, public platform::IStoreListener {
    QV_COMPONENT(PurchaseManager)

public:
    // Indexes of the packs, here and in the service's product list.
    static constexpr int kSkipsIndex = 0;
    static constexpr int kHintsIndex = 1;
    static constexpr int kTimesIndex = 2;

    static Event<>& OnInit() { return state().OnInit; }
    static Event<>& OnInitFail() { return state().OnInitFail; }
    static Event<const platform::Product&>& OnPurchase() { return state().OnPurchase; }
    static Event<const platform::Product&>& OnPurchaseFail() { return state().OnPurchaseFail; }

    static PurchaseManager*& instance() { return state().instance; }

    // The purchase service; unset, the platform's one.
    static platform::IPurchaseService*& serviceOverride() { return state().serviceOverride; }

    static const std::array<ProductReward, 3>& consumableRewards();
    static bool isInitialized();
    static bool initInProgress() { return state().initInProgress; }
    // Starts initialisation unless one runs or it has succeeded.
    static void Init();
    // The controller's products in registration order; empty before initialisation.
    static const std::vector<platform::Product>& products();
    // The product at `index`, or null (not initialised, or no such index).
    static const platform::Product* ProductAt(int index);
    // The first reward whose id equals `id` exactly; null when none does.
    static const ProductReward* GetReward(std::string_view id);
    // Starts buying an available product; does nothing otherwise.
    static void BuyProduct(const std::string& productId);

    // ---- the service's listener
    void OnInitializeFailed(platform::InitializationFailureReason reason) override;
    platform::PurchaseProcessingResult ProcessPurchase(const platform::PurchaseEventArgs& args) override;
    void OnPurchaseFailed(const platform::Product& product, platform::PurchaseFailureReason reason) override;
    void OnInitialized(platform::IStoreController& controller, platform::IExtensionProvider& extensions) override;

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static platform::IPurchaseService* service();

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        Event<> OnInit;
        Event<> OnInitFail;
        Event<const platform::Product&> OnPurchase;
        Event<const platform::Product&> OnPurchaseFail;
        PurchaseManager* instance = nullptr;
        platform::IPurchaseService* serviceOverride = nullptr;
        platform::IStoreController* _storeController = nullptr;
        platform::IExtensionProvider* _storeExtensionProvider = nullptr;
        bool initInProgress = false;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
