// The back key while an ad screen is in front of the game: like a system screen, the ad takes it
// before the game sees it, and closes when its close button is there to press.
#pragma once

#include <functional>

namespace qv::platform::detail {

class AdBackKey {
public:
    // `canClose` tells whether the close button is active; `close` is posted (not called from
    // inside the key event) when it is.
    AdBackKey(std::function<bool()> canClose, std::function<void()> postClose);
    ~AdBackKey();
    AdBackKey(const AdBackKey&) = delete;
    AdBackKey& operator=(const AdBackKey&) = delete;

private:
    int catcherId_;
};

}  // namespace qv::platform::detail
