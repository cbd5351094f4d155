// Registration of the products a game asks the store for.
#include "platform/purchases/ConfigurationBuilder.h"

namespace qv::platform {

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type) {
    for (const ProductDefinition& d : products_)
        if (d.id == id) return *this;
    products_.push_back({id, id, type});
    return *this;
}

}  // namespace qv::platform
