// The window and its renderer: created together, owned together, destroyed together.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

struct SDL_Renderer;
struct SDL_Window;

namespace qv {

class Renderer;
class SdlRenderer;

// Which SDL renderer draws a window: chosen by what the machine has (a hardware GPU gets the
// accelerated renderer; software-only OpenGL, such as llvmpipe, or none gets SDL's software
// renderer), or forced.
enum class RendererChoice { Auto, Software, Accelerated };

class RenderContext {
public:
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // Becomes Renderer::Current() while this context lives.
    Renderer& renderer();
    SdlRenderer& sdlRenderer() { return *backend_; }
    // Size of the game area in pixels (larger than in window coordinates on high-DPI screens).
    Vec2 pixelSize() const;
    // The game area inside the window's drawable pixels, and those pixels' whole size (see
    // SdlRenderer::SetAspectRange).
    Rect gameArea() const;
    Vec2 fullPixelSize() const;
    void SetAspectRange(float minAspect, float maxAspect);
    // A point in window coordinates (as mouse events give them) in game-area pixels.
    Vec2 WindowToGame(Vec2 windowPoint) const;
    // Window size in screen coordinates, as input events report positions.
    Vec2 windowSize() const;
    bool headless() const { return headless_; }
    // SDL's software renderer draws (always headless; in a window by choice or by the machine).
    bool software() const { return software_; }

    bool fullscreen() const;
    // Fills the display (the window manager's fullscreen, or without one a borderless window over
    // the display) or goes back to the window as it was.
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    // A window in exclusive fullscreen set the display to a mode of its own: this gives the display
    // back the desktop's mode (the window leaves fullscreen). A window on the desktop's mode
    // (windowed, or filling the display at that mode) is left as it is. For a process that ends
    // without destroying its window, which is what would otherwise put the mode back.
    void RestoreDisplayMode();

    SDL_Window* nativeWindow() const { return window_; }
    SDL_Renderer* nativeRenderer() const;

private:
    friend std::unique_ptr<RenderContext> CreateRenderContext(const std::string&, int, int, bool, bool, RendererChoice);
    RenderContext() = default;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> backend_;
    bool headless_ = false;
    bool software_ = false;
    bool initialisedVideo_ = false;
    // Fullscreen made by hand (a borderless window over the display) where no window manager
    // answers the request, and the window's place and size to go back to.
    bool coveringDisplay_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } savedBounds_;
};

// Creates a window of `width` x `height` and its renderer. Headless: a hidden window (the caller
// sets SDL_VIDEODRIVER=offscreen before SDL starts) with the software renderer, so that screenshots
// are the same on every machine. Windowed: a resizable high-DPI window with the renderer `choice`
// names (Auto: by what the machine has), synchronised to the display when `vsync`. The software
// renderer draws into the window's own surface, without an OpenGL texture behind it. Initialises
// SDL's video subsystem if nobody has. Null with a logged error when SDL refuses.
std::unique_ptr<RenderContext> CreateRenderContext(const std::string& title, int width, int height,
                                                   bool headless, bool vsync,
                                                   RendererChoice choice = RendererChoice::Auto);

// Auto's answer before any OpenGL loads: false when the machine has no GPU render node or asks
// for software OpenGL (LIBGL_ALWAYS_SOFTWARE), so the accelerated renderer would run on the CPU.
bool MachineMayHaveGpu();

}  // namespace qv
