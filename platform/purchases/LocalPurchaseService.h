// The purchase service stand-in: a local store that lists the registered products with the
// prices of its settings and confirms each purchase on a sheet drawn over the game
// ("PurchaseSheet" with "PurchaseBuyButton" and "PurchaseCancelButton"), or answers the sheet
// itself when set to. Nothing is charged; every answer comes from the overlay's per-frame update.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "platform/PlatformRoot.h"
#include "platform/purchases/IPurchaseService.h"
#include "platform/purchases/PurchaseServiceSettings.h"

namespace qv {
class Button;
class Node;
class Text;
}  // namespace qv

namespace qv::platform {

class LocalPurchaseService : public IPurchaseService, private IStoreController, private IExtensionProvider {
public:
    static constexpr const char* kTag = "store";

    explicit LocalPurchaseService(PurchaseServiceSettings settings = {});
    ~LocalPurchaseService() override;

    void Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) override;
    void Forget(const IStoreListener& listener) override;

    // ---- the stand-in's own controls, for tests, automation and the command line
    // Changes apply from the next initialisation (prices, titles) or the next purchase (answers).
    PurchaseServiceSettings& settings() { return settings_; }
    void SetLabels(PurchaseLabels labels);
    bool isInitialized() const { return initialized_; }
    int initializeCount() const { return initializeCount_; }
    bool isSheetOpen() const;
    Node* sheet() const;
    IStoreController* controller() { return initialized_ ? this : nullptr; }
    // Ids of purchases processed as Pending and not confirmed yet.
    const std::vector<std::string>& pendingPurchases() const { return pending_; }

    // ---- IStoreController
    const ProductCollection& products() const override { return products_; }
    void InitiatePurchase(const Product& product) override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const Product& product) override;

private:
    void BuildProducts(const std::vector<ProductDefinition>& definitions);
    void FailLater(Product product, PurchaseFailureReason reason);
    // The player's (or the settings') answer on the sheet.
    void Answer(bool buy);
    void Deliver(const Product& product);

    void OpenSheet(const Product& product);
    void ShowProcessing();
    void CloseSheet();

    PurchaseServiceSettings settings_;
    PlatformRoot root_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    IStoreListener* listener_ = nullptr;
    bool initializing_ = false;
    bool initialized_ = false;
    int initializeCount_ = 0;
    ProductCollection products_;
    std::string purchasing_;  // id of the purchase on the sheet
    bool answered_ = false;   // Buy was chosen; the store is processing
    TimerId answerTimer_ = 0;
    int transactions_ = 0;
    std::vector<std::string> pending_;
    Handle<Node> sheet_;
    Text* note_ = nullptr;
    Button* buy_ = nullptr;
    Button* cancel_ = nullptr;
};

}  // namespace qv::platform
