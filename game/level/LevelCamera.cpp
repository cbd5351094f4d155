// Level camera size and colour.
#include "game/level/LevelCamera.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/catalogue/SkinInfo.h"
#include "game/profile/Profile.h"

namespace qv {

// Fits the orthographic camera to the screen and skin. The half-height stays at 9.6 up to a 16:9
// portrait shape and grows beyond it, so 1080 by 2160 gives 10.8; a non-positive side also returns
// 9.6, which avoids dividing by zero. Start connects Adjust to banner and screen size events, then
// runs it once.
float LevelCamera::HalfHeight(Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return 9.6f;
    return std::max(9.6f * screen.y / screen.x / 1.7777778f, 9.6f);
}

float LevelCamera::HalfHeight() { return HalfHeight(UiSystem::ScreenSize()); }

void LevelCamera::Start() {
    bannerShow_ = AdsManager::OnBannerShow().Connect([this] { Adjust(); });
    bannerHide_ = AdsManager::OnBannerHide().Connect([this] { Adjust(); });
    screenSize_ = UiSystem::OnScreenSizeChange.Connect([this] { Adjust(); });
    Adjust();
}

void LevelCamera::Adjust() {
    Camera* camera = node()->GetComponent<Camera>();
    if (!camera) return;
    camera->orthographicSize = HalfHeight();
    if (const SkinInfo* skin = Profile::currentSkin()) camera->backgroundColor = skin->backgroundColor;
}

}  // namespace qv
