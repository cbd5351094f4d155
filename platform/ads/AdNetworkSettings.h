// How the house-ad network behaves: fill, latency, failures, the simulated viewer of rewarded
// videos, the screens' timings and their texts.
#pragma once

#include <string>

namespace qv::platform {

enum class AdFillMode { Always, Never, Rate };

// Which loads are answered with an ad. With Rate, each load is filled with probability `rate`
// drawn from the shared seeded random numbers.
struct AdFill {
    AdFillMode mode = AdFillMode::Always;
    double rate = 1;
};

// What the simulated viewer does with a rewarded video. Complete: watches to the end (the
// reward is granted) and the video closes itself shortly after. CloseEarly: closes it before the
// end (no reward). The player can always tap the close button first.
enum class RewardedOutcome { Complete, CloseEarly };

struct AdLabels {
    std::string adBadge = "Ad";
    std::string bannerTitle = "Quorvel";
    std::string bannerText = "A new picture puzzle every day";
    std::string bannerAction = "Open";
    std::string interstitialTitle = "Put the pictures in order";
    std::string interstitialText = "Find the rule, link the pictures, solve the puzzle.";
    std::string interstitialAction = "Learn more";
    std::string rewardedTitle = "Rewarded video";
    std::string rewardedCountdown = "Reward in {0} s";  // {0}: whole seconds left
    std::string rewardedEarned = "Reward earned";
    std::string close = "Close";
};

struct AdNetworkSettings {
    AdFill fill;
    // Real seconds from a load to its answer (after the network has initialised).
    float latency = 0.5f;
    // Real seconds from Initialize to its completion.
    float initDelay = 0.2f;
    // When not empty, every load fails with this text (a network error), whatever the fill.
    std::string loadError;
    // Text of the failure when a load is not filled.
    std::string noFillMessage = "No fill";
    RewardedOutcome rewardedOutcome = RewardedOutcome::Complete;
    // Real seconds the simulated viewer waits before closing a rewarded video early.
    float closeEarlyAfter = 1.0f;
    // Real seconds the finished video stays up before it closes itself (Complete).
    float closeAfterReward = 1.0f;
    // Real seconds of a rewarded video.
    float rewardedDuration = 5.0f;
    // Real seconds before an interstitial's close button appears.
    float interstitialCloseDelay = 2.0f;
    // Banner height as a part of the screen height.
    float bannerHeightFraction = 0.08f;
    std::string rewardType = "reward";
    double rewardAmount = 1;
    // Sorting order of the ads' canvas, above the game's layers.
    int sortingOrder = 1000;
    AdLabels labels;
};

}  // namespace qv::platform
