// An ad screen's hold on the back key.
#include "platform/ads/AdBackKey.h"

#include "engine/input/Input.h"

namespace qv::platform::detail {

// Holds a key catcher for as long as the object lives: Escape is swallowed even while the ad
// cannot be closed yet, and other keys pass through.
AdBackKey::AdBackKey(std::function<bool()> canClose, std::function<void()> postClose)
    : catcherId_(Input::AddKeyCatcher([canClose = std::move(canClose), postClose = std::move(postClose)](Key key) {
          if (key != Key::Escape) return false;
          if (canClose()) postClose();
          return true;
      })) {}

AdBackKey::~AdBackKey() { Input::RemoveKeyCatcher(catcherId_); }

}  // namespace qv::platform::detail
