// One consumable pack sold through the purchase service: its product id, a fixed English title,
// how many units it credits and a nominal price (the windows show the store's own price).
#pragma once

#include <string>

#include "platform/purchases/IPurchaseService.h"

namespace qv {

struct ProductReward {
    std::string id;
    std::string title;
    int value = 0;
    platform::Decimal price{1, 0};
};

}  // namespace qv
