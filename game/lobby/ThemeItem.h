// A tile of the themes list: the picture of the theme's first level, its title and its count.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace qv {

class Image;
class LevelProfile;
class Node;
class Text;
class ThemeProfile;

class ThemeItem : public Component {
    QV_COMPONENT(ThemeItem)

public:
    Event<ThemeItem*> OnSelect;
    Text* title = nullptr;
    Text* count = nullptr;
    Image* spriteImage = nullptr;
    Image* colorImage = nullptr;
    Node* loadingIndicator = nullptr;
    int index = -1;
    ThemeProfile* theme = nullptr;
    std::shared_ptr<LevelProfile> level;

    // Bound to the tile's button.
    void OnButtonClick();
    void UpdateImage(bool fromBundle);

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateTitle();
    ScopedConnection click_;
    ScopedConnection languageChange_;
};

}  // namespace qv
