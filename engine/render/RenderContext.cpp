// Window and renderer creation over SDL.
#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/detail/WindowManagerProbe.h"

namespace qv {
namespace {
constexpr const char* kTag = "render";
}

bool MachineMayHaveGpu() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::string_view(forced) != "0") return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

namespace {

// The OpenGL renderer string of an accelerated SDL renderer, empty when it is not OpenGL.
std::string OpenGlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).find("opengl") != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

// OpenGL drawn by the CPU (Mesa's llvmpipe, softpipe, swrast): SDL's software renderer is then
// faster and far lighter.
bool IsSoftwareOpenGl(const std::string& name) {
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<RenderContext> CreateRenderContext(const std::string& title, int width, int height,
                                                   bool headless, bool vsync, RendererChoice choice) {
    std::unique_ptr<RenderContext> ctx(new RenderContext());
    ctx->headless_ = headless;
    bool software = headless || choice == RendererChoice::Software ||
                    (choice == RendererChoice::Auto && !MachineMayHaveGpu());
    if (software) {
        // The software renderer draws into the window surface; without this hint SDL backs that
        // surface with an OpenGL texture, loading EGL and Mesa for nothing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(kTag, "cannot start SDL video: {}", SDL_GetError());
            return nullptr;
        }
        ctx->initialisedVideo_ = true;
    }
    Uint32 windowFlags = headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, windowFlags);
    if (!window) {
        Log::Error(kTag, "cannot create a {}x{} window: {}", width, height, SDL_GetError());
        return nullptr;  // the destructor quits video if we started it
    }
    ctx->window_ = window;
    SDL_Renderer* renderer = nullptr;
    if (!software) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        if (!renderer) {
            Log::Warning(kTag, "no accelerated renderer ({}); falling back to software", SDL_GetError());
        } else if (choice == RendererChoice::Auto) {
            const std::string gl = OpenGlRendererName(renderer);
            if (IsSoftwareOpenGl(gl)) {
                Log::Info(kTag, "OpenGL runs in software ({}); drawing with the software renderer", gl);
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            }
        }
        software = renderer == nullptr;
    }
    if (!renderer) {
        // In a window each draw runs when it is made rather than all at the present, so that a
        // close request seen between two draws ends the frame there (CloseRequest).
        if (!headless) SDL_SetHint(SDL_HINT_RENDER_BATCHING, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    }
    if (!renderer) {
        Log::Error(kTag, "cannot create a renderer: {}", SDL_GetError());
        return nullptr;
    }
    ctx->software_ = software;
    ctx->renderer_ = renderer;
    ctx->backend_ = std::make_unique<SdlRenderer>(renderer);
    Renderer::SetCurrent(ctx->backend_.get());
    return ctx;
}

RenderContext::~RenderContext() {
    backend_.reset();  // drops cached textures while the SDL renderer still exists
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialisedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Renderer& RenderContext::renderer() { return *backend_; }

SDL_Renderer* RenderContext::nativeRenderer() const { return backend_ ? backend_->native() : renderer_; }

Vec2 RenderContext::pixelSize() const { return backend_->outputSize(); }

Rect RenderContext::gameArea() const { return backend_->gameArea(); }

Vec2 RenderContext::fullPixelSize() const { return backend_->fullOutputSize(); }

void RenderContext::SetAspectRange(float minAspect, float maxAspect) { backend_->SetAspectRange(minAspect, maxAspect); }

Vec2 RenderContext::WindowToGame(Vec2 windowPoint) const {
    const Vec2 window = windowSize(), pixels = fullPixelSize();
    const Vec2 scale{window.x > 0 ? pixels.x / window.x : 1, window.y > 0 ? pixels.y / window.y : 1};
    const Rect area = gameArea();
    return {windowPoint.x * scale.x - area.x, windowPoint.y * scale.y - area.y};
}

Vec2 RenderContext::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool RenderContext::fullscreen() const {
    if (coveringDisplay_) return true;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void RenderContext::RestoreDisplayMode() {
    const Uint32 flags = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (flags != SDL_WINDOW_FULLSCREEN) return;  // the desktop's fullscreen shares the desktop's mode
    if (SDL_SetWindowFullscreen(window_, 0) != 0) Log::Warning(kTag, "cannot restore the display mode: {}", SDL_GetError());
}

void RenderContext::SetFullscreen(bool fullscreen) {
    if (headless_) return;  // an offscreen window has no display to fill
    auto* window = window_;
    if (fullscreen == this->fullscreen()) return;
    if (!fullscreen && coveringDisplay_) {
        // Back from covering the display by hand: the old frame, place and size.
        coveringDisplay_ = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, savedBounds_.w, savedBounds_.h);
        SDL_SetWindowPosition(window, savedBounds_.x, savedBounds_.y);
        return;
    }
    if (!fullscreen || detail::HasWindowManager(window)) {
        if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Warning(kTag, "cannot change fullscreen mode: {}", SDL_GetError());
        return;
    }
    // Without a window manager nobody answers a fullscreen request (SDL believes it anyway): cover
    // the display with a borderless window instead.
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
        Log::Warning(kTag, "cannot cover the display: {}", SDL_GetError());
        return;
    }
    SDL_GetWindowPosition(window, &savedBounds_.x, &savedBounds_.y);
    SDL_GetWindowSize(window, &savedBounds_.w, &savedBounds_.h);
    Log::Info(kTag, "no window manager: covering the display ({}x{}) with the window", bounds.w, bounds.h);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_RaiseWindow(window);
    coveringDisplay_ = true;
}

}  // namespace qv
