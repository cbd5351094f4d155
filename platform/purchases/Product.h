// A store product as the game sees it: its definition (ids, type), the store's metadata (title,
// price) and whether it is for sale.
#pragma once

#include <string>

#include "platform/purchases/Decimal.h"

namespace qv::platform {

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

}  // namespace qv::platform
