// The store controller's products, in the order they were registered, looked up by id.
#pragma once

#include <string>
#include <vector>

#include "platform/purchases/Product.h"

namespace qv::platform {

class ProductCollection {
public:
    const std::vector<Product>& all() const { return products_; }
    // By the game's id or the store-specific id (exact comparison); null when unknown.
    const Product* WithId(const std::string& id) const;
    Product* WithId(const std::string& id);
    void Add(Product product);

private:
    std::vector<Product> products_;
};

}  // namespace qv::platform
