// Command-line values of the SDK stand-ins turned into their settings. Each parser returns false
// and leaves `out` as it was, with `error` naming the value and what is accepted, for bad input.
#pragma once

#include <string>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/purchases/PurchaseServiceSettings.h"
#include "platform/services/GameServicesSettings.h"

namespace qv::platform {

// --ads-fill always|never|RATE, RATE a number from 0 to 1.
bool ParseAdsFill(const std::string& text, AdFill& out, std::string& error);

// --ads-latency SECONDS, from 0 to 600.
bool ParseAdsLatency(const std::string& text, float& seconds, std::string& error);

// --ads-rewarded complete|close-early
bool ParseAdsRewarded(const std::string& text, RewardedOutcome& out, std::string& error);

// --store-init ok|fail
bool ParseStoreInit(const std::string& text, StoreInit& out, std::string& error);

// --store-answer ask|buy|cancel
bool ParseStoreAnswer(const std::string& text, StoreAnswer& out, std::string& error);

// --services-signin ok|fail
bool ParseServicesSignIn(const std::string& text, SignInResult& out, std::string& error);

// A product price setting "AMOUNT CURRENCY": a non-negative amount with at most 4 decimals and
// an ISO 4217 code of three capital letters ("0.99 USD", "149 INR").
bool ParseProductPrice(const std::string& text, ProductPrice& out, std::string& error);

}  // namespace qv::platform
