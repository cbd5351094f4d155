// Look-up and registration of the store controller's products.
#include "platform/purchases/ProductCollection.h"

#include <utility>

namespace qv::platform {

// Scans the products in registration order and returns the first whose game id or store id
// matches, so an earlier product wins over a later duplicate.
const Product* ProductCollection::WithId(const std::string& id) const {
    for (const Product& p : products_)
        if (p.definition.id == id || p.definition.storeSpecificId == id) return &p;
    return nullptr;
}

Product* ProductCollection::WithId(const std::string& id) {
    return const_cast<Product*>(static_cast<const ProductCollection*>(this)->WithId(id));
}

void ProductCollection::Add(Product product) {
    // Growth can move the products, so fetch pointers from WithId again afterwards.
    products_.push_back(std::move(product));
}

}  // namespace qv::platform
