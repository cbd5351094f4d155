// The cross-promotion window: its start, its buttons and its resource.
#include "game/crosspromo/CrossPromoWindow.h"

#include <algorithm>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/crosspromo/OrbelGames.h"
#include "game/crosspromo/PictureDownload.h"
#include "game/crosspromo/PicturePlace.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LoadingIndicator.h"
#include "game/ui/RectTransformAdjuster.h"
#include "game/ui/UIButton.h"
#include "game/windows/WindowParts.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// Fills the window that offers the promoted game and reacts to its two buttons.
// BuildCrossPromoWindow adds the component, lays out the panel and stores the pictures, indicators
// and texts it creates in the component's handles; Start then fills them from the description that
// OrbelGames holds. Without a promotion Start stops after the base class, so the window has its
// frame and buttons but gets no content.
void CrossPromoWindow::Start() {
    WideWindow::Start();
    // This is a copy, so a catalogue parsed while the window is open does not change what the
    // window works with.
    gameDescription = OrbelGames::crossPromoGameDescription();
    if (!gameDescription) return;
    StartRoutine(DownloadPicture(gameDescription->promo, promo, promoLoadingIndicator));
    StartRoutine(DownloadPicture(gameDescription->icon, icon, iconLoadingIndicator));
    if (Text* t = title.Get()) {
        std::string oneLine = gameDescription->title.ToString();
        // A title stored on two lines, "Orb" and "Run", becomes "Orb Run", because the title text
        // has wrapping off and room for one row.
        std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
        t->SetText(std::move(oneLine));
    }
    if (Text* d = description.Get()) d->SetText(gameDescription->description.ToString());
}

void CrossPromoWindow::OnPlayButtonClick() {
    SoundManager::PlaySoundFX("tap");
    // Goes by the promotion OrbelGames holds now, not by this window's copy, and records its id as
    // followed. OnCloseButtonClick records nothing, so the same game can be offered again.
    OrbelGames::VisitCrossPromo();
    Close();
}

void CrossPromoWindow::OnCloseButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
}

void CrossPromoWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    out.Add("game", gameDescription ? gameDescription->id : std::string());
}

namespace {

using namespace WindowParts;

constexpr float kPanelHeight = 1360;
constexpr Vec2 kPromoBox{900, 450};
constexpr float kIconSide = 150;

void BuildCrossPromoWindow(Node& root) {
    auto* window = root.AddComponent<CrossPromoWindow>();
    root.AddComponent<RectTransformAdjuster>();  // the play button stays above the banner
    Node* content = BuildWideFrame(root, *window, kPanelHeight);
    window->content = RectTransform::Of(content);
    const float promoY = 380;
    PicturePlace promo = PicturePlace::Add(content, "Promo", {0, promoY}, kPromoBox, 600, SkinColor::WindowsText);
    window->promo = promo.image;
    window->promoLoadingIndicator = promo.indicator;
    const float titleY = 60;
    PicturePlace icon =
        PicturePlace::Add(content, "Icon", {-375, titleY}, {kIconSide, kIconSide}, kIconSide, SkinColor::WindowsText);
    window->icon = icon.image;
    window->iconLoadingIndicator = icon.indicator;
    Text* title = AddText(content, "Title", {85, titleY}, {730, 130}, 64);
    title->fontStyle = FontStyle::Bold;
    title->alignment = TextAnchor::MiddleLeft;
    title->wrap = false;
    // With wrapping off, a long title has to shrink to fit its box; minFontSize is the limit.
    title->bestFit = true;
    title->minFontSize = 34;
    window->title = title;
    Text* description = AddText(content, "Description", {0, -175}, {900, 300}, 44);
    description->alignment = TextAnchor::MiddleCenter;
    description->bestFit = true;
    description->minFontSize = 28;
    window->description = description;
    AddButton(content, "PlayButton", {0, -500}, "CrossPromoWindow_Play", [window] { window->OnPlayButtonClick(); });
    AddCloseButton(content, {440, 610}, [window] { window->OnCloseButtonClick(); });
}

}  // namespace

void RegisterCrossPromoWindow() {
    // The name after the prefix must equal OrbelGames::kCrossPromoWindow, which is what ShowDialog
    // is given.
    Prefabs::Register(std::string(WindowsManager::kResourcePrefix) + "CrossPromoWindow",
                      BuildCrossPromoWindow);
}

}  // namespace qv
