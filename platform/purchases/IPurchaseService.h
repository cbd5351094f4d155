// The in-app purchase service as the game sees it: products registered by id in a configuration,
// an initialisation answered through a listener, a controller with the product list and the
// purchase operation, and purchases answered by ProcessPurchase or OnPurchaseFailed. Every
// answer arrives later, on the main thread. A real store's SDK can sit behind these interfaces.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qv::platform {

// An exact decimal amount: `units` / 10^`scale` (0.99 is {99, 2}).
struct Decimal {
    std::int64_t units = 0;
    int scale = 0;

    double ToDouble() const {
        double d = static_cast<double>(units);
        for (int i = 0; i < scale; ++i) d /= 10;
        return d;
    }
    // Invariant-culture text with all its decimals ("0.99", "12.50", "3").
    std::string ToString() const {
        std::string digits = std::to_string(units < 0 ? -units : units);
        if (scale > 0) {
            if (digits.size() <= static_cast<size_t>(scale)) digits.insert(0, scale + 1 - digits.size(), '0');
            digits.insert(digits.size() - scale, ".");
        }
        return units < 0 ? "-" + digits : digits;
    }
    bool operator==(const Decimal&) const = default;
};

enum class ProductType { Consumable, NonConsumable, Subscription };

struct ProductDefinition {
    std::string id;               // the game's id
    std::string storeSpecificId;  // the store's id (the same when registered without an alias)
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedTitle;
    std::string localizedDescription;
    Decimal localizedPrice;
    std::string isoCurrencyCode;       // "USD", "EUR", ...
    std::string localizedPriceString;  // "0.99 USD"
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    std::string transactionId;  // of the last purchase of this product in this run
};

// The controller's products, in the order they were registered.
class ProductCollection {
public:
    const std::vector<Product>& all() const { return products_; }
    // By the game's id or the store-specific id (exact comparison); null when unknown.
    const Product* WithId(const std::string& id) const {
        for (const Product& p : products_)
            if (p.definition.id == id || p.definition.storeSpecificId == id) return &p;
        return nullptr;
    }
    Product* WithId(const std::string& id) {
        return const_cast<Product*>(static_cast<const ProductCollection*>(this)->WithId(id));
    }
    void Add(Product product) { products_.push_back(std::move(product)); }

private:
    std::vector<Product> products_;
};

// The products a game asks the store for.
class ConfigurationBuilder {
public:
    // A repeated id keeps its first registration.
    ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
        for (const ProductDefinition& d : products_)
            if (d.id == id) return *this;
        products_.push_back({id, id, type});
        return *this;
    }
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
    Unknown
};
// Complete: the game has credited the purchase (a consumable is consumed). Pending: the game
// will confirm it later; until then the store delivers it again at the next initialisation.
enum class PurchaseProcessingResult { Complete, Pending };

struct PurchaseEventArgs {
    Product purchasedProduct;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const ProductCollection& products() const = 0;
    // Starts buying the product; answered by ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase that ProcessPurchase left Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Store-specific extras (receipts, restore operations); none are needed by the game.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
};

class IPurchaseService {
public:
    virtual ~IPurchaseService() = default;
    // Connects to the store with the configured products; answered by the listener's
    // OnInitialized or OnInitializeFailed. The listener must stay alive until Forget(listener)
    // or the service's end.
    virtual void Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) = 0;
    // No further calls reach `listener` (a listener that goes away calls this first).
    virtual void Forget(const IStoreListener& listener) = 0;
};

inline const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

inline const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

}  // namespace qv::platform
