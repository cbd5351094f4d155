// Layout adapters: canvas match, safe area, banner lift, real-time particles, loading progress.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdsManager.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/ui/CanvasAdjuster.h"
#include "game/ui/LoadingIndicator.h"
#include "game/ui/RectTransformAdjuster.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UnscaledTimeParticle.h"

namespace qv {

// ---- CanvasAdjuster

float CanvasAdjuster::MatchFor(Vec2 screen) {
    // A screen without height gets 0 here, before the division below.
    if (screen.y <= 0) return 0;
    const float a = screen.x / screen.y;
    if (a < 0.5625f) return 0;
    if (a > 0.7f) return 1;
    // Only ratios from 0.5625 to 0.7, both included, get here. At the same ratio of 0.625, a
    // 1200x1920 screen gives 1 and an 800x1280 screen gives 0; 1080x1920 sits exactly on the lower
    // bound and gives 1.
    return screen.y >= 1920 ? 1.0f : 0.0f;
}

void CanvasAdjuster::Start() {
    scaler = node()->GetComponent<Canvas>();
    screenSize_ = UiSystem::OnScreenSizeChange.Connect([this] { Apply(); });
    // The event reports only later changes, so the first match is set here, once `scaler` is
    // known.
    Apply();
}

void CanvasAdjuster::Apply() {
    if (Canvas* canvas = scaler.Get()) canvas->matchWidthOrHeight = MatchFor(UiSystem::ScreenSize());
}

// ---- SafeArea

namespace {
std::function<Rect()>& SafeAreaSource() {
    static std::function<Rect()> source;
    return source;
}
}  // namespace

// One source serves every SafeArea. An empty function brings back the whole screen as the area.
void SafeArea::SetDeviceSafeAreaSource(std::function<Rect()> source) { SafeAreaSource() = std::move(source); }

Rect SafeArea::DeviceSafeArea() {
    if (auto& source = SafeAreaSource()) return source();
    const Vec2 screen = UiSystem::ScreenSize();
    return {0, 0, screen.x, screen.y};
}

void SafeArea::Awake() {
    panel = RectTransform::Of(node());
    screenSize_ = UiSystem::OnScreenSizeChange.Connect([this] { Refresh(); });
    Refresh();
}

void SafeArea::Start() { Refresh(); }
void SafeArea::Update() { Refresh(); }

Rect SafeArea::ComputeSafeArea() const {
    Rect area = DeviceSafeArea();
    // On a long screen the bottom inset is a fixed 85 pixels, whatever y the source gave. A full
    // 1080x2400 area becomes y 85 and height 2315, so its top edge stays at 2400.
    if (isLong) {
        area.y = 85;
        area.height -= 85;
    }
    return area;
}

void SafeArea::Refresh() {
    // Every frame, so that a window that changes shape is followed.
    const Vec2 screen = UiSystem::ScreenSize();
    // Must be set before ComputeSafeArea, which reads it. 1080x2400 has a ratio of 0.45 and counts
    // as long; 1080x1920 is exactly 0.5625 and does not.
    isLong = screen.y > 0 && screen.x / screen.y < 0.5625f;
    const Rect area = ComputeSafeArea();
    // This runs every frame, so the anchors are written only when the area differs from the last
    // one.
    if (!(area == lastSafeArea)) ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(Rect area) {
    // Stored ahead of the checks, so an area they turn down is not tried again until a different
    // one comes.
    lastSafeArea = area;
    if (area.width == 0 || area.height == 0) return;
    RectTransform* rt = panel.Get();
    const Vec2 screen = UiSystem::ScreenSize();
    if (!rt || screen.x <= 0 || screen.y <= 0) return;
    // Anchors are fractions of the screen: a bottom edge at 85 on a height of 2400 gives about
    // 0.035.
    rt->anchorMin = {area.x / screen.x, area.y / screen.y};
    rt->anchorMax = {(area.x + area.width) / screen.x, (area.y + area.height) / screen.y};
}

void SafeArea::Dump(DumpFields& out) const {
    out.Add("isLong", isLong);
    out.AddRaw("lastSafeArea", fmt::format("[{},{},{},{}]", DumpFields::Number(lastSafeArea.x),
                                           DumpFields::Number(lastSafeArea.y), DumpFields::Number(lastSafeArea.width),
                                           DumpFields::Number(lastSafeArea.height)));
}

// ---- RectTransformAdjuster

void RectTransformAdjuster::Start() {
    rectTransform = RectTransform::Of(node());
    bannerShow_ = AdsManager::OnBannerShow().Connect([this] { Adjust(); });
    bannerHide_ = AdsManager::OnBannerHide().Connect([this] { Adjust(); });
    screenSize_ = UiSystem::OnScreenSizeChange.Connect([this] { Adjust(); });  // the banner's height follows the screen
    // A banner may already be up by now, and its show event would not come again for this node.
    Adjust();
}

void RectTransformAdjuster::Adjust() {
    // Lifts the bottom edge by the banner's height and sets it back to 0 once the banner is
    // hidden.
    if (RectTransform* rt = rectTransform.Get())
        rt->SetOffsetMin({0, AdsManager::isBannerShown() ? static_cast<float>(AdsManager::bannerHeight()) : 0.0f});
}

void RectTransformAdjuster::OnDestroy() {
    bannerShow_.Disconnect();
    bannerHide_.Disconnect();
}

// ---- UnscaledTimeParticle

void UnscaledTimeParticle::Awake() {
    particles = node()->GetComponent<ParticleSystem>();
    std::vector<ParticleSystem*> all;
    // The list is taken once, so particle systems added under the node later are not driven from
    // here.
    node()->GetComponentsInChildren<ParticleSystem>(all, true);
    for (ParticleSystem* p : all) systems_.push_back(p);
}

void UnscaledTimeParticle::Update() {
    if (!play) return;
    // Each system already advances itself by its own clock; add what game time left out, so that
    // in all it moves by the real time of the frame.
    for (auto& handle : systems_) {
        ParticleSystem* p = handle.Get();
        if (!p || !p->isActiveAndEnabled()) continue;
        const float own = p->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        // With 0.02 s of real time and 0.01 s of game time, a system on game time gets the other
        // 0.01 s, and one on unscaled time gets nothing. While game time stands still the whole
        // 0.02 s is added.
        const float missing = Time::unscaledDeltaTime() - own;
        if (missing > 0) p->Simulate(missing);
    }
}

// ---- LoadingIndicator

void LoadingIndicator::SetProgress(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // `mProgress` starts at -1, outside the clamped range, so the first call writes the text even
    // for 0.
    if (v == mProgress) return;
    mProgress = v;
    // Rounded down, so 0.999 still reads 99% and 100% appears only at full progress.
    if (Text* t = value.Get()) t->SetText(std::to_string(static_cast<int>(std::floor(mProgress * 100))) + "%");
}

void LoadingIndicator::Start() {
    ShowLabel();
    // The caption is looked up again on each language change, since the text set before stays in
    // the old language.
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { ShowLabel(); });
}

void LoadingIndicator::OnDestroy() { languageChange_.Disconnect(); }

void LoadingIndicator::ShowLabel() {
    if (Text* t = label.Get()) t->SetText(Strings::Get("LoadingIndicator_Label").ToString());
}

// Reads -1 until SetProgress is first called.
void LoadingIndicator::Dump(DumpFields& out) const { out.Add("progress", mProgress); }

}  // namespace qv
