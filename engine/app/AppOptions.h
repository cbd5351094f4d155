// Run-time options of the program, as the command line gives them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CloseRequest.h"
#include "engine/render/RenderContext.h"

namespace qv {

// "auto", "software" or "accelerated"; nothing for anything else.
std::optional<RendererChoice> ParseRendererChoice(const std::string& text);

struct AppOptions {
    bool headless = false;
    // Screen size in pixels; 0 picks the default (headless 1080x1920, windowed a 9:16 window
    // that fits the display).
    int width = 0;
    int height = 0;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<uint64_t> seed;
    // Headless: stop after this many frames (without a script, the default is to run until quit).
    std::optional<long> frames;
    std::optional<std::filesystem::path> script;
    bool silent = false;  // no sound device even when windowed
    // Off: the loop paces itself at 60 frames a second by the clock, whichever renderer draws.
    bool vsync = false;
    RendererChoice renderer = RendererChoice::Auto;  // windowed; headless always draws in software
    // Windowed, software renderer: a frame that changes only part of the screen is drawn and
    // shown only there, over the kept frame. Off: every changed frame is drawn whole.
    bool partialFrames = true;
    // Headless: draw every frame. Off by default: nothing looks at a headless frame except a
    // screenshot, which draws the frame it takes, so skipping the software rasteriser makes
    // scripts many times faster. Benchmarks of the draw turn it on.
    bool drawEveryFrame = false;
    // Windowed: how often long work in a frame looks for a close request (CloseRequest): not in
    // a frame's first 2 ms, then every millisecond. Tests that count work look at every step.
    CloseRequest::Pacing closeCheck{std::chrono::milliseconds(2), std::chrono::milliseconds(1)};
    std::string title = "Quorvel";
    // Width/height ratios the layout is made for (0: any). In a window of another shape the game
    // draws in a centred area of the nearest allowed shape, with bars beside it; the defaults are
    // those of portrait phones and tablets, 9:21 to 3:4.
    float minAspect = 9.0f / 21.0f;
    float maxAspect = 3.0f / 4.0f;
};

// Parses "WxH" (for example "1080x1920"); false for anything else or sizes outside 16..16384.
bool ParseScreenSize(const std::string& text, int& width, int& height);

}  // namespace qv
