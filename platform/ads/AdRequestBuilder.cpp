// The extras of an ad request under construction.
#include "platform/ads/AdRequestBuilder.h"

#include <utility>

namespace qv::platform {

AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
    request_.extras_[std::move(key)] = std::move(value);
    return *this;
}

}  // namespace qv::platform
