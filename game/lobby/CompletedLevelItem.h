// A solved level in the list: its second picture, from the packed pictures or, for a daily level,
// from its bundle (downloaded first, with a loading indicator).
#pragma once

#include "game/lobby/LevelItem.h"

namespace qv {

class Image;
class Node;

class CompletedLevelItem : public LevelItem {
    QV_COMPONENT(CompletedLevelItem)

public:
    Image* spriteImage = nullptr;
    Image* colorImage = nullptr;
    Node* loadingIndicator = nullptr;
    // Untinted sprites take the skin's list picture colour.
    bool imageColorFromSkin = true;

    void UpdateImage(bool fromBundle);

    void Dump(DumpFields& out) const override;

protected:
    void Show() override;
};

}  // namespace qv
