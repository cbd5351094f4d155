// What an ad is loaded with: named strings passed to the network, made by AdRequestBuilder.
#pragma once

#include <map>
#include <string>

namespace qv::platform {

// Extras are named strings passed to the network ("npa" = "1" asks for non-personalised ads).
class AdRequest {
public:
    const std::map<std::string, std::string>& extras() const { return extras_; }

private:
    friend class AdRequestBuilder;
    std::map<std::string, std::string> extras_;
};

}  // namespace qv::platform
