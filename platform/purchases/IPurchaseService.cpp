// Names of the store's failure reasons, for logs and messages.
#include "platform/purchases/IPurchaseService.h"

namespace qv::platform {

// Turns the two failure enums into fixed text by a switch over their values. The results are
// string literals, so callers may keep the pointers and must not free them.
const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators; the switch has no default, which lets
    // compilers warn when a new enumerator lacks a case.
    return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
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
    // Gives a value outside the enum the same text as the Unknown enumerator.
    return "Unknown";
}

}  // namespace qv::platform
