// The house ads' picture of linked tiles and their close button.
#include "platform/ads/HouseAdArt.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/PlatformUi.h"

namespace qv::platform::detail {

// Draws the decorations that house ads share: a row of five numbered tiles joined by links, sized
// from one tile edge, and a close pill in the top-right corner. The picture's parts ignore
// raycasts, so they don't take taps.
Node* AddTilesArt(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, float tile) {
    static constexpr Color kColors[] = {ui::palette::kCoral, ui::palette::kGold, ui::palette::kMint,
                                        ui::palette::kSky, ui::palette::kViolet};
    // Tile centres lie one step apart: a tile of 150 gives a step of 183 and a row 4 * 183 + 150 =
    // 882 wide.
    const float step = tile * 1.22f;
    RectTransform* art = ui::PlaceAt(parent, name, anchor, position, {step * 4 + tile, tile});
    for (int i = 0; i < 4; ++i) {
        // Offsets of -1.5 to 1.5 steps put each link midway between two neighbouring tile centres.
        Image* link = ui::Fill(art->node(), "Link" + std::to_string(i), {0.5f, 0.5f}, {(i - 1.5f) * step, 0},
                               {step, tile * 0.1f}, Color(1, 1, 1, 0.35f));
        link->raycastTarget = false;
    }
    for (int i = 0; i < 5; ++i) {
        Image* t = ui::Panel(art->node(), "Tile" + std::to_string(i), {0.5f, 0.5f}, {(i - 2.0f) * step, 0},
                             {tile, tile}, tile * 0.24f, kColors[i]);
        t->raycastTarget = false;
        ui::Label(t->node(), "Number", std::to_string(i + 1), tile * 0.46f, Color::White(),
                  TextAnchor::MiddleCenter, FontStyle::Bold);
    }
    return art->node();
}

Button* AddCloseButton(Node* parent, const std::string& name, const std::string& caption) {
    return ui::CloseButton(parent, name, caption + "  \u00d7", {1, 1}, {-170, -96});
}

}  // namespace qv::platform::detail
