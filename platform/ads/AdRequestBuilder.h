// Builds an ad request extra by extra: AdRequestBuilder().AddExtra("npa", "1").Build().
#pragma once

#include <string>

#include "platform/ads/AdRequest.h"

namespace qv::platform {

class AdRequestBuilder {
public:
    // A later extra of the same name replaces the earlier one.
    AdRequestBuilder& AddExtra(std::string key, std::string value);
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace qv::platform
