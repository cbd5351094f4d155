// The products a game asks the store for, registered by id and type before the initialisation.
#pragma once

#include <string>
#include <vector>

#include "platform/purchases/Product.h"

namespace qv::platform {

class ConfigurationBuilder {
public:
    // A repeated id keeps its first registration.
    ConfigurationBuilder& AddProduct(std::string id, ProductType type);
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    std::vector<ProductDefinition> products_;
};

}  // namespace qv::platform
