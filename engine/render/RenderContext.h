// The window and its renderer: created together, owned together, destroyed together.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vec2.h"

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
    // Drawable size in pixels (larger than the window size on high-DPI screens).
    Vec2 pixelSize() const;
    // Window size in screen coordinates, as input events report positions.
    Vec2 windowSize() const;
    bool headless() const { return headless_; }
    // SDL's software renderer draws (always headless; in a window by choice or by the machine).
    bool software() const { return software_; }

    bool fullscreen() const;
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

    void* nativeWindow() const { return window_; }      // SDL_Window*
    void* nativeRenderer() const { return renderer_; }  // SDL_Renderer*

private:
    friend std::unique_ptr<RenderContext> CreateRenderContext(const std::string&, int, int, bool, bool, RendererChoice);
    RenderContext() = default;

    void* window_ = nullptr;
    void* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> backend_;
    bool headless_ = false;
    bool software_ = false;
    bool initialisedVideo_ = false;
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
