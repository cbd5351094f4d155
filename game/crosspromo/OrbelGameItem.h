// One entry of the games list: the game's picture and icon (downloaded), its title and
// description in the current language; a tap opens its store page.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/crosspromo/GameDescription.h"

namespace qv {

class Image;
class LoadingIndicator;
class Text;

class OrbelGameItem : public Component {
    QV_COMPONENT(OrbelGameItem)

public:
    Handle<LoadingIndicator> imageLoadingIndicator;
    Handle<LoadingIndicator> iconLoadingIndicator;
    Handle<Image> image;
    Handle<Image> icon;
    Handle<Text> title;
    Handle<Text> description;
    std::optional<GameDescription> gameDescription;  // none on the template

    void OnButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;

private:
    void ShowTexts();
    ScopedConnection languageChange_;
};

}  // namespace qv
