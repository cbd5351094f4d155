// Cost of a whole headless frame (input, updates, routines, tweens, layout, draw submission and
// software rasterisation) for a scene of 200 tinted sprites and 20 texts, and the cost of the
// world's phases alone in a scene where most nodes are inactive.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestTempDir.h"

namespace {

// Turns its node a little every frame, so that the frame has real update work.
class Spinner : public qv::Component {
protected:
    void Update() override { node()->SetLocalRotation(node()->localRotation() + 1.0f); }
};

void BuildScene(qv::World& world) {
    auto* cam = world.CreateRoot("Camera")->AddComponent<qv::Camera>();
    cam->orthographicSize = 8;
    auto white = qv::Sprites::White();
    for (int i = 0; i < 200; ++i) {
        qv::Node* n = world.CreateRoot("Sprite" + std::to_string(i));
        n->SetLocalPosition({-4.0f + (i % 10) * 0.9f, -7.0f + (i / 10) * 0.75f});
        n->SetLocalScale(0.5f / white->worldSize().x);
        auto* r = n->AddComponent<qv::SpriteRenderer>();
        r->sprite = white;
        r->color = qv::Color(0.2f + (i % 5) * 0.2f, 1.0f - (i % 7) * 0.1f, 0.5f, 0.9f);
        r->sortingOrder = i % 4;
        n->AddComponent<Spinner>();
    }
    qv::Node* canvas = world.CreateRoot("Canvas");
    canvas->AddComponent<qv::Canvas>();
    qv::RectTransform::Of(canvas);
    for (int i = 0; i < 20; ++i) {
        qv::Node* n = canvas->AddChild("Text" + std::to_string(i));
        auto* rt = qv::RectTransform::Of(n);
        rt->sizeDelta = {900, 80};
        rt->anchoredPosition = {0, 800.0f - i * 85.0f};
        auto* t = n->AddComponent<qv::Text>();
        t->SetText("Level " + std::to_string(i + 1) + ": колесо, स्तर");
        t->fontSize = 56;
    }
}

void BM_HeadlessFrame200Sprites20Texts(benchmark::State& state) {
    qv::test::TempDir temp;
    const auto& dir = temp.path();
    qv::AppOptions options;
    options.headless = true;
    options.width = 540;
    options.height = 960;
    options.dataDir = dir;
    options.drawEveryFrame = true;  // the draw is part of what is measured
    qv::Application app(options);
    if (!app.Init()) {
        state.SkipWithError("headless application did not start");
        return;
    }
    BuildScene(app.world());
    for (int i = 0; i < 3; ++i) app.RunFrame();  // first rasterisation of the texts
    for (auto _ : state) app.RunFrame();
    app.Shutdown();
}
BENCHMARK(BM_HeadlessFrame200Sprites20Texts)->Unit(benchmark::kMicrosecond);

// Overrides no phase: it costs the frame nothing but a place in the tree.
class Marker : public qv::Component {};

// Counts its updates, so the benchmark can check that the active nodes did run.
class Counter : public qv::Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// World phases only (no rendering): 2,000 inactive nodes, each with an updating component that
// must not run, beside 200 active nodes with one updating and one idle component each.
void BM_WorldFrame2000Inactive200Active(benchmark::State& state) {
    qv::World world;
    qv::Node* hidden = world.CreateRoot("Hidden");
    for (int i = 0; i < 2000; ++i) {
        qv::Node* n = hidden->AddChild("Inactive" + std::to_string(i));
        n->AddComponent<Counter>();
        n->AddComponent<Marker>();
        n->SetActive(false);
    }
    std::vector<Counter*> active;
    qv::Node* shown = world.CreateRoot("Shown");
    for (int i = 0; i < 200; ++i) {
        qv::Node* n = shown->AddChild("Active" + std::to_string(i));
        active.push_back(n->AddComponent<Counter>());
        n->AddComponent<Marker>();
    }
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);  // starts and first updates
    const int before = active.front()->updates;
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    if (active.front()->updates - before != static_cast<int>(state.iterations()))
        state.SkipWithError("an active component missed an update");
}
BENCHMARK(BM_WorldFrame2000Inactive200Active)->Unit(benchmark::kMicrosecond);

}  // namespace
