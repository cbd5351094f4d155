// The cross-promotion window: the promoted game's promotional picture, icon, title and
// description, with a play button that opens its store page (and counts as following the
// promotion) and a close button (which does not).
#pragma once

#include <optional>

#include "engine/core/Handle.h"
#include "game/crosspromo/GameDescription.h"
#include "game/windows/WideWindow.h"

namespace qv {

class Image;
class LoadingIndicator;
class Text;

class CrossPromoWindow : public WideWindow {
    QV_COMPONENT(CrossPromoWindow)

public:
    Handle<LoadingIndicator> promoLoadingIndicator;
    Handle<LoadingIndicator> iconLoadingIndicator;
    Handle<Image> promo;
    Handle<Image> icon;
    Handle<Text> title;
    Handle<Text> description;
    std::optional<GameDescription> gameDescription;

    void OnPlayButtonClick();
    void OnCloseButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
};

// Registers "Windows/CrossPromoWindow".
void RegisterCrossPromoWindow();

}  // namespace qv
