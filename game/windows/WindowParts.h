// Building blocks of the window resources: rectangles, skin-coloured shapes and texts, the game's
// buttons, and the frames of the presentations (backdrop, panel, header, centred box). Window
// prefabs of every subsystem can use them, so that all windows share one look.
#pragma once

#include <functional>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/ui/UiBuilder.h"
#include "game/catalogue/SkinColor.h"

namespace qv {

class CanvasGroup;
class CenterWindow;
class Image;
class Node;
class RectTransform;
class Text;
class UIButton;
class WideWindow;
class Window;
class WindowWithTop;

namespace WindowParts {

// Design sizes in canvas units.
inline constexpr float kButtonWidth = 640;
inline constexpr float kButtonHeight = 150;
inline constexpr float kCornerRadius = 36;
inline constexpr float kFrameWidth = 6;

// A rectangle under `parent`, placed by anchors, position and size.
using UiBuilder::AddRect;
// A rectangle filling its parent.
RectTransform* AddStretched(Node* parent, const std::string& name);
// A plain image coloured by a skin role (its alpha kept), or with rounded corners of `radius`.
Image* AddShape(Node* parent, const std::string& name, Vec2 position, Vec2 size, SkinColor role, float alpha = 1,
                float radius = 0);
// Colours the image or text on `node` (add it first) by a skin role when it starts.
void Tint(Node* node, SkinColor role);
// A text in the skin's window text colour; with a key it shows and follows the localized string.
Text* AddText(Node* parent, const std::string& name, Vec2 position, Vec2 size, float fontSize,
              const std::string& key = {}, SkinColor role = SkinColor::WindowsText);
// A rounded button with a frame, a fill, a label and the press highlight, named after its handler
// ("OkButton"); `onClick` runs on a click.
UIButton* AddButton(Node* parent, const std::string& name, Vec2 position, const std::string& labelKey,
                    std::function<void()> onClick, Vec2 size = {kButtonWidth, kButtonHeight});
// Restyles a button as a secondary action: the window's own background inside a frame, with label
// and texts in the buttons' fill colour, so that the one solid button of a window (its primary
// action) stands out. Call it while building, before the button starts.
void MakeSecondary(UIButton* button);
// The same both ways, also on a button already shown (a choice that becomes the current one).
void SetButtonStyle(UIButton* button, bool primary);
bool IsPrimary(const UIButton* button);
// A small round close button ("CloseButton") with the close icon, in the secondary style.
UIButton* AddCloseButton(Node* parent, Vec2 position, std::function<void()> onClick);
// A picture with preserved aspect (a dialog icon).
Image* AddPicture(Node* parent, const std::string& name, Vec2 position, Vec2 size, SkinColor role);

// The full-screen backdrop: black at the window's backdrop alpha, clicks go to OnOutsideClick.
CanvasGroup* AddBackdrop(Node& root, Window& window);

// The wide window's frame on `root`: backdrop, shadow strip, the panel of `panelHeight` with its
// frame lines, the content back and the content. Returns the content to fill.
Node* BuildWideFrame(Node& root, WideWindow& window, float panelHeight);
// The same with the header strip and its sliding content (which holds `icon` when given).
Node* BuildTopFrame(Node& root, WindowWithTop& window, float panelHeight, Image** icon);
// The centre window's backdrop and box of `boxSize`. Returns the box to fill.
Node* BuildCenterFrame(Node& root, CenterWindow& window, Vec2 boxSize);

}  // namespace WindowParts
}  // namespace qv
