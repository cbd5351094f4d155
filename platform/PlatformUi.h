// Building blocks of the stand-ins' screens: anchored rectangles, rounded fills, labels, badges
// and buttons on the engine's user-interface toolkit, and the colours they share.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Text.h"  // TextAnchor and FontStyle, for the default arguments

namespace qv {
class Button;
class Image;
class Node;
class RectTransform;
struct Sprite;
}  // namespace qv

namespace qv::platform {

// Replaces "{0}" in `pattern` with `value`.
std::string FormatLabel(std::string pattern, const std::string& value);

}  // namespace qv::platform

namespace qv::platform::ui {

namespace palette {
inline constexpr Color kScrim = Color(0.03f, 0.05f, 0.09f, 0.62f);
inline constexpr Color kNight = Color::FromHex(0x111a2e);
inline constexpr Color kNightLight = Color::FromHex(0x1f2b47);
inline constexpr Color kCard = Color::FromHex(0xffffff);
inline constexpr Color kInk = Color::FromHex(0x1c2333);
inline constexpr Color kInkSoft = Color::FromHex(0x6b7385);
inline constexpr Color kLine = Color::FromHex(0xe3e7ef);
inline constexpr Color kAccent = Color::FromHex(0x2f7cf6);
inline constexpr Color kGold = Color::FromHex(0xf5b833);
inline constexpr Color kCoral = Color::FromHex(0xf0645a);
inline constexpr Color kMint = Color::FromHex(0x2fbf8f);
inline constexpr Color kViolet = Color::FromHex(0x8a63e8);
inline constexpr Color kSky = Color::FromHex(0x45b6f0);
}  // namespace palette

// A rectangle placed by anchors (normalized, (0, 0) bottom left) and offsets of its corners from them.
RectTransform* Place(Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 offsetMin = {0, 0}, Vec2 offsetMax = {0, 0});

// A rectangle of `size` whose centre sits `position` away from the anchor point.
RectTransform* PlaceAt(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);

// A white rounded rectangle drawn at the proportions of `size` (so that its corners stay round
// when stretched over a rectangle of that size), tinted by the image colour.
std::shared_ptr<const Sprite> RoundedSprite(Vec2 size, float radius);

std::shared_ptr<const Sprite> DiscSprite();

// A plain fill over the whole parent (also the background of a full-screen screen, which keeps
// taps from the game below).
Image* Backdrop(Node* parent, const std::string& name, Color color);

// A plain fill of a fixed size (lines, tracks).
Image* Fill(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Color color);

// A round fill of a fixed size.
Image* Disc(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Color color);

// A rounded fill of a fixed size.
Image* Panel(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, float radius,
             Color color);

// A label over the whole parent.
Text* Label(Node* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter, FontStyle style = FontStyle::Normal);

// A label in a rectangle of `size` centred `position` away from `anchor`.
Text* LabelAt(Node* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 position,
              Vec2 size, float fontSize, Color color, TextAnchor alignment = TextAnchor::MiddleCenter,
              FontStyle style = FontStyle::Normal);

// A gold pill with a short bold text (its child "Label"), which taps go through: the "Ad" badge
// of house ads, the rank on a leaderboard card.
Image* Badge(Node* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 position,
             Vec2 size, float fontSize);

// A rounded button with a centred bold caption (its child "Label").
Button* MakeButton(Node* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                   Vec2 position, Vec2 size, Color fill, Color ink, float fontSize = 52);

// The translucent pill that closes a full-screen screen, on a dark background.
Button* CloseButton(Node* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                    Vec2 position);

// Calls `fn` on every click for as long as `alive` has not expired (the click event lives with
// the button, so the link needs no keeping).
void OnClick(Button* button, std::weak_ptr<void> alive, std::function<void()> fn);

// The caption of a button made by MakeButton.
Text* CaptionOf(Button* button);

// Destroys a screen (at the end of the frame) and forgets it.
void DestroyScreen(Handle<Node>& screen);

}  // namespace qv::platform::ui
