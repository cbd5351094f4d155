// Keeps the bottom of a frame (the world and the interface under a window's full-screen dimmer)
// as one screen-sized texture: each frame those draws are recorded into this renderer, and while
// they stay the same the texture is drawn in one copy instead of drawing them all again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace qv {

class ScreenCache : public Renderer {
public:
    // Starts recording the draws for `out`.
    void Begin(Renderer& out);
    // Draws the recorded frame bottom into the renderer given to Begin: the texture when the draws
    // equal those it holds; when they equal the last frame's, it makes the texture first; while
    // they keep changing, into a pass that only hashes the draws (the idle check's), or
    // without textures to draw into, it replays the draws.
    void End();
    // Drops the texture (a screenful of pixels) when nothing is kept.
    void Release();
    int rebuilds() const { return rebuilds_; }

    Vec2 outputSize() const override;
    void Clear(Color color) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void SetClip(std::optional<Rect> clip) override;
    void Present() override {}
    std::shared_ptr<Texture> CreateTexture(const unsigned char* rgba, int width, int height, std::string name) override;
    void SetTextureFilter(const Texture& texture, TextureFilter filter) override;
    Renderer& backend() override;
    bool drawsPixels() const override { return !out_ || out_->drawsPixels(); }
    bool SaveScreenshot(const std::string&) override { return false; }

private:
    enum class Kind { Clear, Clip, NoClip, Triangles };
    struct Op {
        Kind kind = Kind::Triangles;
        Color color;
        Rect clip;
        const Texture* texture = nullptr;
        uint64_t serial = 0;
        size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const Op&) const = default;
    };
    struct Recording {
        std::vector<Op> ops;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        Vec2 size;
        void Clear() {
            ops.clear();
            vertices.clear();
            indices.clear();
        }
        bool operator==(const Recording& o) const;
    };
    void Replay(const Recording& r, Renderer& into) const;

    Renderer* out_ = nullptr;
    Recording recording_, cached_;
    Recording previous_;  // the last frame's draws, while they were not kept
    std::shared_ptr<Texture> texture_;
    int rebuilds_ = 0;
};

}  // namespace qv
