// The purchase service stand-in: a local store that lists the registered products with the
// prices of its settings and confirms each purchase on a sheet drawn over the game
// ("PurchaseSheet" with "PurchaseBuyButton" and "PurchaseCancelButton"), or answers the sheet
// itself when set to. Nothing is charged; every answer comes from the overlay's per-frame update.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/FrameCallback.h"
#include "platform/PlatformRoot.h"
#include "platform/PlatformUi.h"
#include "platform/purchases/IPurchaseService.h"
#include "platform/purchases/PurchaseServiceSettings.h"

namespace qv::platform {

class LocalPurchaseService : public IPurchaseService, private IStoreController, private IExtensionProvider {
public:
    static constexpr const char* kTag = "store";

    explicit LocalPurchaseService(PurchaseServiceSettings settings = {})
        : settings_(std::move(settings)), root_("PurchaseService", settings_.sortingOrder) {}
    ~LocalPurchaseService() override { CloseSheet(); }

    void Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) override {
        ++initializeCount_;
        listener_ = &listener;
        if (initializing_) {
            Log::Warning(kTag, "Initialize while an initialisation runs: the running one answers");
            return;
        }
        initializing_ = true;
        std::vector<ProductDefinition> definitions = configuration.products();
        root_.After(settings_.initDelay, alive_, [this, definitions = std::move(definitions)] {
            initializing_ = false;
            if (!listener_) return;
            if (definitions.empty()) {
                listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
                return;
            }
            if (settings_.init == StoreInit::Fail) {
                listener_->OnInitializeFailed(settings_.initFailure);
                return;
            }
            BuildProducts(definitions);
            initialized_ = true;
            std::weak_ptr<void> alive = alive_;
            listener_->OnInitialized(*this, *this);
            if (alive.expired()) return;
            // Purchases left pending in an earlier session come again.
            for (const std::string& id : std::vector<std::string>(pending_)) {
                const Product* product = products_.WithId(id);
                if (product && listener_) Deliver(*product);
                if (alive.expired()) return;
            }
        });
    }
    void Forget(const IStoreListener& listener) override {
        if (listener_ != &listener) return;
        listener_ = nullptr;
        CloseSheet();
        purchasing_.clear();
    }

    // ---- the stand-in's own controls, for tests, automation and the command line
    // Changes apply from the next initialisation (prices, titles) or the next purchase (answers).
    PurchaseServiceSettings& settings() { return settings_; }
    void SetLabels(PurchaseLabels labels) { settings_.labels = std::move(labels); }
    bool isInitialized() const { return initialized_; }
    int initializeCount() const { return initializeCount_; }
    bool isSheetOpen() const { return sheet_.Get() != nullptr; }
    Node* sheet() const { return sheet_.Get(); }
    IStoreController* controller() { return initialized_ ? this : nullptr; }
    // Ids of purchases processed as Pending and not confirmed yet.
    const std::vector<std::string>& pendingPurchases() const { return pending_; }

    // ---- IStoreController
    const ProductCollection& products() const override { return products_; }
    void InitiatePurchase(const Product& product) override { InitiatePurchase(product.definition.id); }
    void InitiatePurchase(const std::string& productId) override {
        const Product* product = products_.WithId(productId);
        Product unknown;
        unknown.definition = {productId, productId, ProductType::Consumable};
        if (!initialized_) return FailLater(unknown, PurchaseFailureReason::PurchasingUnavailable);
        if (!product) return FailLater(unknown, PurchaseFailureReason::ProductUnavailable);
        if (!product->availableToPurchase)
            return FailLater(*product, PurchaseFailureReason::ProductUnavailable);
        if (!purchasing_.empty()) return FailLater(*product, PurchaseFailureReason::ExistingPurchasePending);
        purchasing_ = product->definition.id;
        OpenSheet(*product);
        if (settings_.answer != StoreAnswer::Ask) {
            const bool buy = settings_.answer == StoreAnswer::Buy;
            answerTimer_ = root_.After(settings_.answerDelay, alive_, [this, buy] { Answer(buy); });
        }
    }
    void ConfirmPendingPurchase(const Product& product) override {
        std::erase(pending_, product.definition.id);
    }

private:
    void BuildProducts(const std::vector<ProductDefinition>& definitions) {
        ProductCollection collection;
        for (const ProductDefinition& d : definitions) {
            Product p;
            p.definition = d;
            auto price = settings_.prices.find(d.id);
            const ProductPrice& pp = price != settings_.prices.end() ? price->second : settings_.defaultPrice;
            auto title = settings_.titles.find(d.id);
            p.metadata.localizedTitle = title != settings_.titles.end() ? title->second : d.id;
            p.metadata.localizedPrice = pp.price;
            p.metadata.isoCurrencyCode = pp.currency;
            p.metadata.localizedPriceString = pp.price.ToString() + " " + pp.currency;
            p.availableToPurchase = !settings_.unavailable.contains(d.id);
            collection.Add(std::move(p));
        }
        products_ = std::move(collection);
    }
    void FailLater(Product product, PurchaseFailureReason reason) {
        Log::Info(kTag, "purchase of {} failed: {}", product.definition.id, ToString(reason));
        root_.After(0, alive_, [this, product = std::move(product), reason] {
            if (listener_) listener_->OnPurchaseFailed(product, reason);
        });
    }
    // The player's (or the settings') answer on the sheet.
    void Answer(bool buy) {
        if (purchasing_.empty() || answered_) return;
        root_.Cancel(answerTimer_);
        const std::string id = purchasing_;
        if (!buy) {
            CloseSheet();
            purchasing_.clear();
            if (const Product* product = products_.WithId(id); product && listener_)
                listener_->OnPurchaseFailed(*product, PurchaseFailureReason::UserCancelled);
            return;
        }
        answered_ = true;
        ShowProcessing();
        root_.After(settings_.processingDelay, alive_, [this, id] {
            CloseSheet();
            purchasing_.clear();
            Product* product = products_.WithId(id);
            if (!product) return;
            product->transactionId = "LOCAL-" + std::to_string(++transactions_);
            if (listener_)
                Deliver(*product);
            else
                pending_.push_back(id);  // nobody listens: delivered at the next initialisation
        });
    }
    void Deliver(const Product& product) {
        const std::string id = product.definition.id;
        std::erase(pending_, id);
        PurchaseProcessingResult result = listener_->ProcessPurchase(PurchaseEventArgs{product});
        if (result == PurchaseProcessingResult::Pending) pending_.push_back(id);
    }

    void OpenSheet(const Product& product) {
        CloseSheet();
        answered_ = false;
        Node* overlay = root_.node();
        if (!overlay) return;
        namespace pal = ui::palette;
        const PurchaseLabels& l = settings_.labels;
        RectTransform* rootRt = ui::Place(overlay, "PurchaseSheet", {0, 0}, {1, 1});
        Node* sheet = rootRt->node();
        sheet_ = sheet;
        Image* scrim = ui::Backdrop(sheet, "Scrim", pal::kScrim);
        ui::OnClick(scrim->node()->AddComponent<Button>(), alive_, [this] { Answer(false); });

        const Vec2 cardSize{1000, 820};
        Image* card = ui::Panel(sheet, "Card", {0.5f, 0}, {0, 40 + cardSize.y / 2}, cardSize, 56, pal::kCard);
        Node* c = card->node();
        ui::Panel(c, "Grip", {0.5f, 0.5f}, {0, 378}, {120, 12}, 6, pal::kLine)->raycastTarget = false;
        ui::LabelAt(c, "Header", l.header, {0.5f, 0.5f}, {0, 318}, {900, 60}, 38, pal::kInkSoft,
                    TextAnchor::MiddleLeft, FontStyle::Bold);
        Image* icon = ui::Panel(c, "Icon", {0.5f, 0.5f}, {-380, 200}, {140, 140}, 34, pal::kAccent);
        icon->raycastTarget = false;
        RectTransform* coinRt = ui::PlaceAt(icon->node(), "Coin", {0.5f, 0.5f}, {0, 0}, {76, 76});
        auto* coin = coinRt->node()->AddComponent<Image>();
        coin->sprite = ui::DiscSprite();
        coin->color = pal::kGold;
        coin->raycastTarget = false;
        ui::Label(coinRt->node(), "Plus", "+", 56, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold);
        Text* title =
            ui::LabelAt(c, "ProductTitle", product.metadata.localizedTitle, {0.5f, 0.5f}, {-50, 200},
                        {480, 130}, 54, pal::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
        title->bestFit = true;
        title->minFontSize = 30;
        Text* price =
            ui::LabelAt(c, "ProductPrice", product.metadata.localizedPriceString, {0.5f, 0.5f}, {330, 200},
                        {260, 110}, 52, pal::kAccent, TextAnchor::MiddleRight, FontStyle::Bold);
        price->wrap = false;
        price->bestFit = true;
        price->minFontSize = 28;
        RectTransform* divider = ui::PlaceAt(c, "Divider", {0.5f, 0.5f}, {0, 100}, {900, 3});
        divider->node()->AddComponent<Image>()->color = pal::kLine;
        note_ = ui::LabelAt(c, "Note", l.note, {0.5f, 0.5f}, {0, 36}, {900, 70}, 34, pal::kInkSoft);
        Button* buy = ui::MakeButton(c, "PurchaseBuyButton", l.buy, {0.5f, 0.5f}, {0, -110}, {900, 150},
                                     pal::kAccent, Color::White(), 56);
        ui::OnClick(buy, alive_, [this] { Answer(true); });
        Button* cancel = ui::MakeButton(c, "PurchaseCancelButton", l.cancel, {0.5f, 0.5f}, {0, -292},
                                        {900, 130}, Color::FromHex(0xeef1f6), pal::kInk, 48);
        ui::OnClick(cancel, alive_, [this] { Answer(false); });
        buy_ = buy;
        cancel_ = cancel;
    }
    void ShowProcessing() {
        if (!sheet_.Get()) return;
        note_->SetText(settings_.labels.processing);
        buy_->interactable = false;
        cancel_->interactable = false;
    }
    void CloseSheet() {
        qv::Destroy(sheet_.Get());
        sheet_.Reset();
    }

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
