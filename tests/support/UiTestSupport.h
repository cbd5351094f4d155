// A world with the interface's hooks installed, a renderer that records what is drawn, and
// helpers to build canvases and feed pointer input frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace qv::test {

// Draw calls are kept as data, so a test can check what the interface emitted without a window or
// a GPU. UiFixture hooks input processing, layout and drawing into a World, and each pointer
// helper feeds one event and then runs one frame over it. The Draw hook empties the recorded list
// first, so draws holds the latest frame only. Input and UiSystem state is shared by the whole
// process, so the fixture resets it before and after each test.
class RecordingRenderer : public Renderer {
public:
    struct Draw {
        const Texture* texture = nullptr;
        std::vector<Vertex> vertices;
        std::optional<Rect> clip;
    };

    Vec2 size{1080, 1920};
    std::vector<Draw> draws;
    std::optional<Rect> clip;
    int texturesCreated = 0;
    std::map<const Texture*, std::vector<unsigned char>> pixels;

    Vec2 outputSize() const override { return size; }
    void Clear(Color) override {}
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int>) override {
        // The span only borrows the caller's vertices, so they are copied. The clip in force is
        // stored with the draw because a later SetClip overwrites the member.
        draws.push_back(Draw{texture, std::vector<Vertex>(vertices.begin(), vertices.end()), clip});
    }
    void SetClip(std::optional<Rect> c) override { clip = c; }
    void Present() override {}
    std::shared_ptr<Texture> CreateTexture(const unsigned char* rgba, int width, int height, std::string name) override {
        ++texturesCreated;
        auto t = std::make_shared<Texture>(nullptr, width, height, std::move(name));
        // Four bytes per pixel: a 2 by 3 image copies 24 bytes. The key is a bare address that
        // does not keep the texture alive, so look pixels up while the texture is still held.
        pixels[t.get()].assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        return t;
    }
    bool SaveScreenshot(const std::string&) override { return false; }

    // Screen-space bounds of a recorded draw's vertices.
    static Rect Bounds(const Draw& d) {
        // Seeding from the first vertex keeps the origin out of the box, and requires the draw to
        // have at least one vertex.
        float x0 = d.vertices[0].position.x, x1 = x0, y0 = d.vertices[0].position.y, y1 = y0;
        for (const Vertex& v : d.vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        // Corners (100, 50) and (300, 90) give {100, 50, 200, 40}.
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// Rectangles and images for the fixtures' scenes.
using UiBuilder::AddImage;
using UiBuilder::AddRect;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        UiSystem::Reset();
        UiSystem::SetScreenSize(Vec2{1080, 1920});
        world_.AddHook(FrameHook::Early, [] { UiSystem::ProcessInput(); });
        world_.AddHook(FrameHook::Layout, [] { UiSystem::Layout(); });
        world_.AddHook(FrameHook::Draw, [this] {
            // Only the draws start afresh; texturesCreated and pixels keep growing through the
            // test.
            renderer_.draws.clear();
            UiSystem::Draw(renderer_);
        });
    }
    void TearDown() override {
        world_.Clear();
        UiSystem::Reset();
        // Withdraws the size forced in SetUp, so it does not carry over into the next test.
        UiSystem::SetScreenSize(std::nullopt);
        Input::Reset();
    }

    Node* MakeCanvas(const std::string& name, int sortingOrder = 0, float match = 0) {
        Node* root = world_.CreateRoot(name);
        auto* canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        canvas->matchWidthOrHeight = match;
        root->AddComponent<RectTransform>();
        return root;
    }
    void Frame() { world_.Frame(1.0f / 60); }
    void Press(Vec2 p, int finger = 0) {
        // The input frame is opened before the event is fed, so the press belongs to the world
        // frame that follows.
        Input::BeginFrame();
        Input::PressPointer(finger, p);
        Frame();
    }
    void MoveTo(Vec2 p, int finger = 0) {
        Input::BeginFrame();
        Input::MovePointer(finger, p);
        Frame();
    }
    void Release(Vec2 p, int finger = 0) {
        Input::BeginFrame();
        Input::ReleasePointer(finger, p);
        Frame();
    }
    void Tap(Vec2 p) {
        // Press and release go into two separate frames, both with finger 0.
        Press(p);
        Release(p);
    }
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Input::BeginFrame();
            Frame();
        }
    }

    World world_;
    RecordingRenderer renderer_;
};

inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float tolerance = 0.05f) {
    // Checks both directions, so no absolute value is needed. With the default tolerance, 100.04
    // matches 100 and 100.06 does not.
    auto off = [&](float a, float b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.x, expected.x) || off(actual.y, expected.y) || off(actual.width, expected.width) ||
        off(actual.height, expected.height))
        return ::testing::AssertionFailure() << "got {" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                             << actual.height << "}, expected {" << expected.x << ", " << expected.y
                                             << ", " << expected.width << ", " << expected.height << "}";
    return ::testing::AssertionSuccess();
}

}  // namespace qv::test
