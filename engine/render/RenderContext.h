// The window and its renderer: created together, owned together, destroyed together.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec2.h"

struct SDL_Renderer;
struct SDL_Window;

namespace qv {

class Renderer;
class SdlRenderer;

class RenderContext {
public:
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Becomes Renderer::Current() while this context lives.
    Renderer& renderer();
    // Drawable size in pixels (larger than the window size on high-DPI screens).
    Vec2 pixelSize() const;
    // Window size in screen coordinates, as input events report positions.
    Vec2 windowSize() const;
    bool headless() const { return headless_; }

    bool fullscreen() const;
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

    SDL_Window* nativeWindow() const { return window_; }
    SDL_Renderer* nativeRenderer() const { return renderer_; }

private:
    friend std::unique_ptr<RenderContext> CreateRenderContext(const std::string&, int, int, bool, bool);
    RenderContext() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> backend_;
    bool headless_ = false;
    bool initialisedVideo_ = false;
};

// Creates a window of `width` x `height` and its renderer. Headless: a hidden window (the caller
// sets SDL_VIDEODRIVER=offscreen before SDL starts) with the software renderer, so that screenshots
// are the same on every machine. Windowed: a resizable high-DPI window with an accelerated renderer,
// synchronised to the display when `vsync`. Initialises SDL's video subsystem if nobody has.
// Null with a logged error when SDL refuses.
std::unique_ptr<RenderContext> CreateRenderContext(const std::string& title, int width, int height,
                                                   bool headless, bool vsync);

}  // namespace qv
