// Owns the platform stand-ins for the whole run.
#include "game/core/PlatformServices.h"

#include "platform/ads/HouseAdNetwork.h"
#include "platform/purchases/LocalPurchaseService.h"
#include "platform/services/LocalGameServices.h"

namespace qv {
namespace {
// Holds the three platform services for the process and hands them out as plain pointers to their
// interfaces. Ownership changes in Create and Destroy alone, so a pointer taken from a getter is
// good until the next call of either.
std::unique_ptr<platform::HouseAdNetwork> g_ads;
std::unique_ptr<platform::LocalPurchaseService> g_store;
std::unique_ptr<platform::LocalGameServices> g_services;
}  // namespace

void PlatformServices::Create(const PlatformSettings& settings) {
    // The old services go first, in the reverse order of their creation, so a repeated Create
    // never has two sets alive at once.
    Destroy();
    g_ads = std::make_unique<platform::HouseAdNetwork>(settings.ads);
    g_store = std::make_unique<platform::LocalPurchaseService>(settings.store);
    g_services = std::make_unique<platform::LocalGameServices>(settings.services);
    platform::IGameServices::Activate(g_services.get());
}

void PlatformServices::Destroy() {
    g_services.reset();
    g_store.reset();
    g_ads.reset();
}

void PlatformServices::SetLabels(const platform::AdLabels& ads, const platform::PurchaseLabels& store) {
    if (g_ads) g_ads->SetLabels(ads);
    if (g_store) g_store->SetLabels(store);
}

platform::IAdNetwork* PlatformServices::adNetwork() { return g_ads.get(); }
platform::IPurchaseService* PlatformServices::purchaseService() { return g_store.get(); }
platform::IGameServices* PlatformServices::gameServices() { return g_services.get(); }

}  // namespace qv
