// The ad network, purchase service and game services the game talks to, behind their interfaces.
// On this platform they are the local stand-ins, set up from the command line.
#pragma once

#include <memory>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/purchases/PurchaseServiceSettings.h"
#include "platform/services/GameServicesSettings.h"

namespace qv {

namespace platform {
class IAdNetwork;
class IPurchaseService;
class IGameServices;
}  // namespace platform

struct PlatformSettings {
    platform::AdNetworkSettings ads;
    platform::PurchaseServiceSettings store;
    platform::GameServicesSettings services;
};

class PlatformServices {
public:
    // Creates the three services (each builds its screens on a persistent root of the world).
    static void Create(const PlatformSettings& settings);
    // Destroys them; before the world goes.
    static void Destroy();

    // The texts the stand-ins show on their own screens, in the game's language; nothing before Create.
    static void SetLabels(const platform::AdLabels& ads, const platform::PurchaseLabels& store);

    // Null before Create and after Destroy.
    static platform::IAdNetwork* adNetwork();
    static platform::IPurchaseService* purchaseService();
    static platform::IGameServices* gameServices();
};

}  // namespace qv
