// How the local purchase service behaves: whether initialisation succeeds, how the confirmation
// sheet is answered, the delays, and each product's price, currency and title.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/purchases/IPurchaseService.h"

namespace qv::platform {

enum class StoreInit { Ok, Fail };
// Ask: the sheet waits for a tap on Buy or Cancel. Buy, Cancel: the sheet answers itself after
// `answerDelay` (scripts and tests).
enum class StoreAnswer { Ask, Buy, Cancel };

struct ProductPrice {
    Decimal price{99, 2};
    std::string currency = "USD";  // ISO 4217 code
};

struct PurchaseLabels {
    std::string header = "Store";
    std::string buy = "Buy";
    std::string cancel = "Cancel";
    std::string note = "Test purchase: nothing is charged";
    std::string processing = "Processing\u2026";
    // The language the prices are written in ("0,99 US$" in German).
    std::string language = "en";
};

struct PurchaseServiceSettings {
    StoreInit init = StoreInit::Ok;
    InitializationFailureReason initFailure = InitializationFailureReason::PurchasingUnavailable;
    // Real seconds from Initialize to its answer.
    float initDelay = 0.5f;
    StoreAnswer answer = StoreAnswer::Ask;
    // Real seconds before the sheet answers itself (Buy, Cancel).
    float answerDelay = 0.5f;
    // Real seconds between Buy and the store's report of the processed purchase.
    float processingDelay = 0.3f;
    // Price of products not listed in `prices`.
    ProductPrice defaultPrice;
    std::map<std::string, ProductPrice> prices;
    // Titles shown on the sheet, by product id (default: the id).
    std::map<std::string, std::string> titles;
    // Products the store lists but does not sell.
    std::set<std::string> unavailable;
    int sortingOrder = 1010;
    PurchaseLabels labels;
};

}  // namespace qv::platform
