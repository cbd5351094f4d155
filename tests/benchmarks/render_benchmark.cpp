// Frame cost of drawing a world of 200 tinted sprites with the offscreen driver and software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldRenderer.h"

namespace {

// Times the drawing of one fixed scene in two ways: with presenting counted, and with it left out.
// Each benchmark builds its own scene, stops with an error if there is no render context, and then
// draws the same world in every iteration. The world is never stepped between draws, so no update
// work enters the figures.
constexpr std::string_view kIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<path d="M32 4 L60 60 L4 60 Z" fill="currentColor"/></svg>)";

struct Scene {
    Scene() {
        // The last argument 0 keeps a driver already set in the environment; this must come before
        // the context is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        context = qv::CreateRenderContext("render benchmark", 540, 960, /*headless=*/true, /*vsync=*/false);
        // Leaves the world empty, so callers must test the context before using it.
        if (!context) return;
        auto* cam = world.CreateRoot("Camera")->AddComponent<qv::Camera>();
        cam->orthographicSize = 8;
        auto icon = qv::Sprites::FromBytes(kIconSvg, "icon");
        auto white = qv::Sprites::White();
        for (int i = 0; i < 200; ++i) {
            qv::Node* n = world.CreateRoot("Sprite");
            n->SetLocalPosition({-4.0f + (i % 10) * 0.9f, -7.0f + (i / 10) * 0.75f});
            n->SetLocalRotation(static_cast<float>(i * 7 % 360));
            auto* r = n->AddComponent<qv::SpriteRenderer>();
            r->sprite = i % 2 ? icon : white;
            if (i % 2 == 0) n->SetLocalScale(0.6f);
            r->color = qv::Color(0.2f + (i % 5) * 0.2f, 1.0f - (i % 7) * 0.1f, 0.5f, 0.9f);
            // Even sprites are white and get orders 0 and 2, odd ones are icons and get 1 and 3,
            // so each order holds 50 sprites of a single picture.
            r->sortingOrder = i % 4;
        }
    }
    // Empties the world while the context is still alive; members are destroyed in reverse order,
    // so the context goes last.
    ~Scene() { world.Clear(); }
    std::unique_ptr<qv::RenderContext> context;
    qv::World world;
};

// Draw submission and the software rasterisation of the frame.
void BM_WorldFrame200Sprites(benchmark::State& state) {
    Scene scene;
    if (!scene.context) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    qv::Renderer& renderer = scene.context->renderer();
    for (auto _ : state) {
        qv::WorldRenderer::Draw(renderer);
        renderer.Present();
    }
}
BENCHMARK(BM_WorldFrame200Sprites)->Unit(benchmark::kMicrosecond);

// Only the engine's side: ordering, transforms and geometry handed to SDL (presenting not timed).
void BM_WorldDrawSubmission200Sprites(benchmark::State& state) {
    Scene scene;
    if (!scene.context) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    qv::Renderer& renderer = scene.context->renderer();
    for (auto _ : state) {
        qv::WorldRenderer::Draw(renderer);
        // Every iteration still presents its frame, but with the clock stopped.
        state.PauseTiming();
        renderer.Present();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorldDrawSubmission200Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
