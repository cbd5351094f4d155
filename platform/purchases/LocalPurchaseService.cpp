// The local store: initialisation with the configured products, purchases confirmed on the sheet
// (or by the settings), purchases left pending delivered again, and the sheet itself.
#include "platform/purchases/LocalPurchaseService.h"

#include "platform/purchases/PriceFormat.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/PlatformUi.h"

namespace qv::platform {

// Acts as an app store inside the game. Initialize waits, builds the product list and hands this
// object to the listener as controller; InitiatePurchase then opens a sheet, Answer takes the yes
// or no from its buttons or from a timer, and Deliver passes a bought product to the listener.
// purchasing_ holds the id of the one purchase under way and blocks a second, while answered_
// marks that a yes was given. pending_ keeps the ids bought but not yet credited, which a later
// Initialize delivers again.
LocalPurchaseService::LocalPurchaseService(PurchaseServiceSettings settings)
    : settings_(std::move(settings)), root_("PurchaseService", settings_.sortingOrder) {}

LocalPurchaseService::~LocalPurchaseService() {
    // The sheet's buttons call back into this object, so the sheet must not outlive it.
    CloseSheet();
}

void LocalPurchaseService::Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) {
    ++initializeCount_;
    // Replaced even when an initialisation is already running: the newest listener then gets the
    // answer, for the products of the first call.
    listener_ = &listener;
    if (initializing_) {
        Log::Warning(kTag, "Initialize while an initialisation runs: the running one answers");
        return;
    }
    initializing_ = true;
    // Copied because the timer runs after this call returns, when the caller's configuration may
    // be gone.
    std::vector<ProductDefinition> definitions = configuration.products();
    root_.After(settings_.initDelay, alive_, [this, definitions = std::move(definitions)] {
        initializing_ = false;
        // Forget may have cleared the listener during the delay. initializing_ is already false by
        // then, so a later Initialize starts afresh.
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
        // Set before OnInitialized so that the listener can start a purchase from inside that
        // call.
        initialized_ = true;
        std::weak_ptr<void> alive = alive_;
        listener_->OnInitialized(*this, *this);
        // The listener may destroy the service in its callback, so this is tested before members
        // are used again, here and after each delivery.
        if (alive.expired()) return;
        // Purchases left pending in an earlier session come again.
        for (const std::string& id : std::vector<std::string>(pending_)) {
            // The loop walks a copy because Deliver removes ids from pending_ and may add them
            // back. An id missing from the current products is skipped and stays pending.
            const Product* product = products_.WithId(id);
            if (product && listener_) Deliver(*product);
            if (alive.expired()) return;
        }
    });
}

void LocalPurchaseService::Forget(const IStoreListener& listener) {
    // A listener that has since been replaced must not detach its successor.
    if (listener_ != &listener) return;
    listener_ = nullptr;
    CloseSheet();
    // Frees the service for another purchase. One already answered with yes still finishes: its
    // timer carries its own copy of the id and, with no listener set, puts it in pending_.
    purchasing_.clear();
}

void LocalPurchaseService::SetLabels(PurchaseLabels labels) {
    settings_.labels = std::move(labels);
    // Prices already handed out are written again in the new language.
    for (const Product& listed : products_.all())
        if (Product* product = products_.WithId(listed.definition.id))
            product->metadata.localizedPriceString = PriceFormat::Format(
                product->metadata.localizedPrice, product->metadata.isoCurrencyCode, settings_.labels.language);
}

bool LocalPurchaseService::isSheetOpen() const {
    return sheet_.Get() != nullptr;
}

Node* LocalPurchaseService::sheet() const {
    return sheet_.Get();
}

void LocalPurchaseService::InitiatePurchase(const Product& product) {
    InitiatePurchase(product.definition.id);
}

void LocalPurchaseService::InitiatePurchase(const std::string& productId) {
    const Product* product = products_.WithId(productId);
    // Stands in when there is no product to report, so the listener still learns which id failed.
    // The Consumable type is only a filler.
    Product unknown;
    unknown.definition = {productId, productId, ProductType::Consumable};
    // The order of the checks decides the reason given: before initialisation every id fails with
    // PurchasingUnavailable, even an unknown one.
    if (!initialized_) return FailLater(unknown, PurchaseFailureReason::PurchasingUnavailable);
    if (!product) return FailLater(unknown, PurchaseFailureReason::ProductUnavailable);
    if (!product->availableToPurchase) return FailLater(*product, PurchaseFailureReason::ProductUnavailable);
    if (!purchasing_.empty()) return FailLater(*product, PurchaseFailureReason::ExistingPurchasePending);
    purchasing_ = product->definition.id;
    OpenSheet(*product);
    if (settings_.answer != StoreAnswer::Ask) {
        const bool buy = settings_.answer == StoreAnswer::Buy;
        // The sheet's buttons work during this delay too; whichever answer comes first counts,
        // since Answer cancels this timer.
        answerTimer_ = root_.After(settings_.answerDelay, alive_, [this, buy] { Answer(buy); });
    }
}

void LocalPurchaseService::ConfirmPendingPurchase(const Product& product) {
    std::erase(pending_, product.definition.id);
}

void LocalPurchaseService::BuildProducts(const std::vector<ProductDefinition>& definitions) {
    // Filled aside and moved in at the end, so products_ is replaced as a whole. Product pointers
    // obtained earlier must not be used after that.
    ProductCollection collection;
    for (const ProductDefinition& d : definitions) {
        Product p;
        p.definition = d;
        auto price = settings_.prices.find(d.id);
        // An id without its own price takes the default one; an id without a title, below, shows
        // the id itself.
        const ProductPrice& pp = price != settings_.prices.end() ? price->second : settings_.defaultPrice;
        auto title = settings_.titles.find(d.id);
        p.metadata.localizedTitle = title != settings_.titles.end() ? title->second : d.id;
        p.metadata.localizedPrice = pp.price;
        p.metadata.isoCurrencyCode = pp.currency;
        p.metadata.localizedPriceString = PriceFormat::Format(pp.price, pp.currency, settings_.labels.language);
        p.availableToPurchase = !settings_.unavailable.contains(d.id);
        collection.Add(std::move(p));
    }
    products_ = std::move(collection);
}

// Takes the product by value, since the caller's may be a local such as the placeholder in
// InitiatePurchase, gone before the timer runs.
void LocalPurchaseService::FailLater(Product product, PurchaseFailureReason reason) {
    Log::Info(kTag, "purchase of {} failed: {}", product.definition.id, ToString(reason));
    root_.After(0, alive_, [this, product = std::move(product), reason] {
        if (listener_) listener_->OnPurchaseFailed(product, reason);
    });
}

void LocalPurchaseService::Answer(bool buy) {
    // Ignores repeated answers. ShowProcessing disables only the two buttons, so this check is
    // what stops a tap on the scrim from cancelling a purchase already agreed to.
    if (purchasing_.empty() || answered_) return;
    root_.Cancel(answerTimer_);
    // Copied because purchasing_ is cleared before the listener is told, which lets the listener
    // start a new purchase from its callback.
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

void LocalPurchaseService::Deliver(const Product& product) {
    // The id is copied before the listener runs, because its callback may change the products that
    // this reference points into.
    const std::string id = product.definition.id;
    // Removed first and added back only on Pending, so a redelivered purchase is not listed twice.
    std::erase(pending_, id);
    PurchaseProcessingResult result = listener_->ProcessPurchase(PurchaseEventArgs{product});
    if (result == PurchaseProcessingResult::Pending) pending_.push_back(id);
}

void LocalPurchaseService::OpenSheet(const Product& product) {
    CloseSheet();
    // Clears the mark left by the previous purchase; otherwise Answer would ignore this sheet.
    answered_ = false;
    Node* overlay = root_.node();
    if (!overlay) return;
    namespace pal = ui::palette;
    const PurchaseLabels& l = settings_.labels;
    RectTransform* rootRt = ui::Place(overlay, "PurchaseSheet", {0, 0}, {1, 1});
    Node* sheet = rootRt->node();
    sheet_ = sheet;
    Image* scrim = ui::Backdrop(sheet, "Scrim", pal::kScrim);
    // A tap outside the card counts as cancelling.
    ui::OnClick(scrim->node()->AddComponent<Button>(), alive_, [this] { Answer(false); });

    const Vec2 cardSize{1000, 820};
    // The card hangs from the bottom edge: half its height, 410, plus 40 puts its centre at 450
    // and leaves a gap of 40 below it.
    Image* card = ui::Panel(sheet, "Card", {0.5f, 0}, {0, 40 + cardSize.y / 2}, cardSize, 56, pal::kCard);
    Node* c = card->node();
    ui::Panel(c, "Grip", {0.5f, 0.5f}, {0, 378}, {120, 12}, 6, pal::kLine)->raycastTarget = false;
    ui::LabelAt(c, "Header", l.header, {0.5f, 0.5f}, {0, 318}, {900, 60}, 38, pal::kInkSoft,
                TextAnchor::MiddleLeft, FontStyle::Bold);
    Image* icon = ui::Panel(c, "Icon", {0.5f, 0.5f}, {-380, 200}, {140, 140}, 34, pal::kAccent);
    icon->raycastTarget = false;
    Image* coin = ui::Disc(icon->node(), "Coin", {0.5f, 0.5f}, {0, 0}, {76, 76}, pal::kGold);
    coin->raycastTarget = false;
    ui::Label(coin->node(), "Plus", "+", 56, Color::White(), TextAnchor::MiddleCenter, FontStyle::Bold);
    Text* title = ui::LabelAt(c, "ProductTitle", product.metadata.localizedTitle, {0.5f, 0.5f}, {-50, 200},
                              {480, 130}, 54, pal::kInk, TextAnchor::MiddleLeft, FontStyle::Bold);
    title->bestFit = true;
    title->minFontSize = 30;
    Text* price =
        ui::LabelAt(c, "ProductPrice", product.metadata.localizedPriceString, {0.5f, 0.5f}, {330, 200},
                    {260, 110}, 52, pal::kAccent, TextAnchor::MiddleRight, FontStyle::Bold);
    // Keeps the price on one line; a long one shrinks, down to size 28, instead of wrapping.
    price->wrap = false;
    price->bestFit = true;
    price->minFontSize = 28;
    ui::Fill(c, "Divider", {0.5f, 0.5f}, {0, 100}, {900, 3}, pal::kLine);
    note_ = ui::LabelAt(c, "Note", l.note, {0.5f, 0.5f}, {0, 36}, {900, 70}, 34, pal::kInkSoft);
    Button* buy = ui::MakeButton(c, "PurchaseBuyButton", l.buy, {0.5f, 0.5f}, {0, -110}, {900, 150},
                                 pal::kAccent, Color::White(), 56);
    ui::OnClick(buy, alive_, [this] { Answer(true); });
    Button* cancel = ui::MakeButton(c, "PurchaseCancelButton", l.cancel, {0.5f, 0.5f}, {0, -292}, {900, 130},
                                    Color::FromHex(0xeef1f6), pal::kInk, 48);
    ui::OnClick(cancel, alive_, [this] { Answer(false); });
    buy_ = buy;
    cancel_ = cancel;
}

void LocalPurchaseService::ShowProcessing() {
    // note_, buy_ and cancel_ point into the sheet's nodes and are valid only while it exists.
    // Without a sheet the purchase goes on unseen.
    if (!sheet_.Get()) return;
    note_->SetText(settings_.labels.processing);
    buy_->interactable = false;
    cancel_->interactable = false;
}

void LocalPurchaseService::CloseSheet() {
    ui::DestroyScreen(sheet_);
}

}  // namespace qv::platform
