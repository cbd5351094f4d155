// Entry points of the user interface for the frame: input first (before the scene sees it),
// layout after LateUpdate, drawing after the world. Also the raycast at a screen point.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vec2.h"

namespace qv {

class Renderer;
class Graphic;
class Button;
class ScrollRect;

class UiSystem {
public:
    // Early hook, after Input is filled: lays out, then dispatches presses, drags, releases and
    // the wheel to Buttons and ScrollRects, and records which touches landed on the interface.
    // Its layout is skipped when nothing it reads can have changed since the last one (see
    // LayoutIsCurrent): the layout after the updates places what they changed.
    static void ProcessInput();
    // Layout hook: places every rectangle of every canvas, top-down. Safe to call any time
    // (automation calls it before reading rectangles of nodes made this frame).
    static void Layout();
    // Something outside the frame's phases (a download delivered, a queued call) may have changed
    // the interface: the next input pass lays it out again.
    static void MarkLayoutStale();
    // Layout passes run since the start (for tests and diagnostics).
    static uint64_t layoutsRun();
    // Draw hook, after the world: canvases by sortingOrder, each graphic with its CanvasGroup
    // alpha and its viewport clip.
    static void Draw(Renderer& renderer);
    // Draws from the graphic at (batch, item) of the layout on, skipping those before it.
    static void DrawFrom(Renderer& renderer, size_t batch, size_t item);
    // Draws the graphics from (firstBatch, firstItem) up to, not including, (endBatch, endItem).
    static void DrawRange(Renderer& renderer, size_t firstBatch, size_t firstItem, size_t endBatch, size_t endItem);
    // The last graphic that hides the whole `screen` under an opaque plain fill (a fade at full
    // black, say), whose position DrawFrom takes; false when nothing covers it all.
    static bool FindOpaqueCover(Vec2 screen, size_t& batch, size_t& item);
    // Whether the cover FindOpaqueCover found at that position is plain black, as a clear to black
    // paints the screen already (the splash's and a first fade's fill).
    static bool CoverIsBlack(size_t batch, size_t item);
    // The last plain fill over at least three quarters of `screen` at any opacity (a window's
    // dimmer, which may leave a banner uncovered), or false.
    static bool FindBackdrop(Vec2 screen, size_t& batch, size_t& item);

    // The graphics hit at a screen pixel, topmost first: raycast targets that are active, inside
    // every clip above them and not under a CanvasGroup that lets raycasts through. Uses the
    // last layout.
    static void Raycast(Vec2 screenPoint, std::vector<Graphic*>& hits);
    static std::vector<Graphic*> Raycast(Vec2 screenPoint);
    static Graphic* RaycastTop(Vec2 screenPoint);
    static bool IsPointerOverUI(Vec2 screenPoint);
    // Whether the touch with this finger began on the interface (true until the frame after it
    // ends); world input ignores such touches.
    static bool TookTouch(int fingerId);
    // The button a press at this point would press (the nearest Button above the top hit).
    static Button* ButtonAt(Vec2 screenPoint);

    // Screen size in pixels used by the layout: the override if set, else the current
    // renderer's output size, else the reference resolution.
    static void SetScreenSize(std::optional<Vec2> size);
    static Vec2 ScreenSize();
    // Raised by the layout when the screen has another size than at the last layout (the window
    // was resized or went fullscreen); what was fitted to the screen once fits itself again.
    static inline Event<> OnScreenSizeChange;

    // Forgets pointer state and the last layout (a new world, or tests).
    static void Reset();
};

}  // namespace qv
