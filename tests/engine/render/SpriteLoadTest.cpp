// Loading sprites from the assets folder and from bytes, and SVG rasters chosen by drawn size.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/render/VectorImage.h"
#include "engine/render/detail/SurfaceTexture_sdl.h"
#include "engine/storage/AssetFiles.h"
#include "tests/support/TestTempDir.h"
#include "tests/support/RenderTestSupport.h"

namespace qv {
namespace {

constexpr const char* kCircleSvg =
    R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="24" height="12" viewBox="0 0 24 12">)"
    R"(<circle cx="6" cy="6" r="6" fill="currentColor"/></svg>)";

class SpriteLoadTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        savedRoot_ = AssetFiles::Root();
        AssetFiles::SetRoot(assets_.path());
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view, std::string_view message) {
            if (level == LogLevel::Error) errors_.emplace_back(message);
        });
    }
    void TearDown() override {
        Log::SetSink(previousSink_);
        AssetFiles::SetRoot(savedRoot_);
        Sprites::ClearCache();
        RenderFixture::TearDown();
    }
    // A PNG of a solid colour written with SDL_image.
    void WritePng(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
        ASSERT_EQ(IMG_SavePNG(s, (assets_ / name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    test::TempDir assets_;
    std::filesystem::path savedRoot_;
    Log::Sink previousSink_;
    std::vector<std::string> errors_;
};

TEST_F(SpriteLoadTest, LoadsByResourcePathPreferringSvgAndCaches) {
    WritePng("block.png", 30, 20);
    auto block = Sprites::Load("block");
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->valid());
    EXPECT_EQ(block->region, (Rect{0, 0, 30, 20}));
    EXPECT_EQ(block->name, "block");
    EXPECT_EQ(block->vector, nullptr);
    EXPECT_EQ(Sprites::Load("block"), block);

    WritePng("icon.png", 8, 8);
    std::ofstream(assets_ / "icon.svg") << kCircleSvg;
    auto icon = Sprites::Load("icon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->vector, nullptr);
    EXPECT_EQ(icon->region, (Rect{0, 0, 24, 12}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SpriteLoadTest, TrimDropsOnlyTheSpritesNothingHolds) {
    WritePng("kept.png", 4, 4);
    WritePng("left.png", 4, 4);
    auto kept = Sprites::Load("kept");
    const Sprite* left = Sprites::Load("left").get();  // the caller lets it go at once
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(left, nullptr);
    const size_t before = Sprites::cachedCount();
    Sprites::TrimUnused();
    EXPECT_EQ(Sprites::cachedCount(), before - 1);
    EXPECT_EQ(Sprites::Load("kept"), kept);  // still the same picture
    EXPECT_NE(Sprites::Load("left"), nullptr);  // read again when wanted again
}

TEST_F(SpriteLoadTest, MissingAndDamagedPicturesGiveNullAndNameThePath) {
    EXPECT_EQ(Sprites::Load("Windows/Icons/nothing"), nullptr);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("Windows/Icons/nothing"), std::string::npos);

    std::ofstream(assets_ / "broken.png") << "\x89PNG\r\n\x1a\n but not really";
    EXPECT_EQ(Sprites::Load("broken"), nullptr);
    EXPECT_NE(errors_.back().find("broken.png"), std::string::npos);

    EXPECT_EQ(Sprites::FromBytes(std::string_view("GIF89a..."), "bundle/pic"), nullptr);
    EXPECT_NE(errors_.back().find("bundle/pic"), std::string::npos);
    EXPECT_EQ(Sprites::FromBytes(std::string_view("<svg xmlns='http://www.w3.org/2000/svg'></svg>"), "empty"),
              nullptr);

    // An SVG declaring an absurd size is drawn at the largest side allowed instead of exhausting memory.
    auto huge = Sprites::FromBytes(
        std::string_view(R"(<svg xmlns="http://www.w3.org/2000/svg" width='200000' height="100000" )"
                         R"(viewBox="0 0 2 1"><rect width="2" height="1" fill="currentColor"/></svg>)"),
        "huge");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->region, (Rect{0, 0, VectorImage::kMaxSide, VectorImage::kMaxSide / 2}));
}

TEST_F(SpriteLoadTest, EverySvgSizeDeclarationIsHeldToTheRasterCap) {
    constexpr int kMax = VectorImage::kMaxSide;
    struct Case {
        const char* root;  // attributes of the root element
        Rect region;
    };
    const Case cases[] = {
        {R"(viewBox="0 0 6000 3000")", Rect{0, 0, kMax, kMax / 2}},               // sized only by its viewBox
        {R"(width="50in" height="25in" viewBox="0 0 2 1")", Rect{0, 0, kMax, kMax / 2}},  // units
        {R"(width = "8000" height= '4000' viewBox="0 0 2 1")", Rect{0, 0, kMax, kMax / 2}},  // spaces around =
        {R"(width="1in" height="0.5in" viewBox="0 0 2 1")", Rect{0, 0, 96, 48}},   // small: its own size
        {R"(width="24px" height="12px")", Rect{0, 0, 24, 12}},                      // in pixels, no viewBox
        {R"(width="10.5" height="7.25")", Rect{0, 0, 12, 8}},                       // parts of pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root +
                                R"(><rect width="6000" height="3000" fill="currentColor"/></svg>)";
        auto sprite = Sprites::FromBytes(std::string_view(svg), "bundle/big");
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->region, c.region);
        // Measured without rasterising or not, the region is the size of the picture's own raster.
        SDL_Surface* natural = RasteriseSvg(svg, 0, kMax);
        ASSERT_NE(natural, nullptr);
        EXPECT_EQ(sprite->region, (Rect{0, 0, static_cast<float>(natural->w), static_cast<float>(natural->h)}));
        SDL_FreeSurface(natural);
    }
    // Without any size the loader would take the drawing's own extent: it is fitted into a small box.
    auto unsized = Sprites::FromBytes(
        std::string_view(R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="9000" height="9000"/></svg>)"),
        "bundle/unsized");
    ASSERT_NE(unsized, nullptr);
    EXPECT_LE(std::max(unsized->region.width, unsized->region.height), 512);
}

TEST_F(SpriteLoadTest, FromBytesSniffsTheFormat) {
    WritePng("p.png", 5, 7);
    std::string png = *AssetFiles::ReadFile(assets_ / "p.png");
    auto fromPng = Sprites::FromBytes(png, "bundle/p");
    ASSERT_NE(fromPng, nullptr);
    EXPECT_EQ(fromPng->region.width, 5);
    EXPECT_EQ(fromPng->name, "bundle/p");

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 9, 4, 24, SDL_PIXELFORMAT_RGB24);
    const std::string jpgPath = (assets_ / "j.jpg").string();
    ASSERT_EQ(IMG_SaveJPG(s, jpgPath.c_str(), 90), 0);
    SDL_FreeSurface(s);
    auto fromJpg = Sprites::FromBytes(*AssetFiles::ReadFile(jpgPath), "bundle/j");
    ASSERT_NE(fromJpg, nullptr);
    EXPECT_EQ(fromJpg->region, (Rect{0, 0, 9, 4}));

    auto fromSvg = Sprites::FromBytes(std::string_view(kCircleSvg), "bundle/c");
    ASSERT_NE(fromSvg, nullptr);
    EXPECT_NE(fromSvg->vector, nullptr);
    // Rasterised only when drawn: no texture at its own size is kept beside the drawn ones.
    EXPECT_TRUE(fromSvg->valid());
    EXPECT_EQ(fromSvg->texture, nullptr);
    EXPECT_EQ(fromSvg->vector->rasterCount(), 0);
}

TEST(SpriteVectorImageTest, SizeBuckets) {
    const std::pair<int, int> cases[] = {{0, 32},     {1, 32},      {32, 32},     {33, 64},    {250, 256},
                                         {257, 384},  {1024, 1024}, {1025, 1280}, {9000, 4096}};
    for (auto [pixels, bucket] : cases) EXPECT_EQ(VectorImage::SizeBucket(pixels), bucket) << pixels;
}

TEST_F(SpriteLoadTest, SvgIsRasterisedPerSizeBucketAndReused) {
    auto icon = Sprites::FromBytes(std::string_view(kCircleSvg), "c");
    ASSERT_NE(icon, nullptr);
    Rect region;
    // 24x12 drawn at 100x50: its first raster is made at exactly the size drawn.
    const Texture* t = SpriteTexture(*icon, 100, 50, &region);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 100);
    EXPECT_EQ(t->height(), 50);
    EXPECT_EQ(region, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(icon->vector->rasterCount(), 1);
    // Other sizes use buckets: 110 pixels needs bucket 128, aspect kept, and a nearby size reuses it.
    const Texture* bucket = SpriteTexture(*icon, 110, 55, &region);
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(bucket->width(), 128);
    EXPECT_EQ(bucket->height(), 64);
    EXPECT_EQ(region, (Rect{0, 0, 128, 64}));
    EXPECT_EQ(SpriteTexture(*icon, 120, 60, nullptr), bucket);
    EXPECT_EQ(icon->vector->rasterCount(), 2);
    const Texture* big = SpriteTexture(*icon, 480, 240, &region);
    EXPECT_EQ(big->width(), 512);
    EXPECT_EQ(icon->vector->rasterCount(), 3);
    EXPECT_EQ(SpriteTexture(*icon, 100, 50, nullptr), t);
    EXPECT_EQ(icon->vector->rasterCount(), 3);

    // Bitmaps come back as they are.
    auto white = Sprites::White();
    EXPECT_EQ(SpriteTexture(*white, 300, 300, &region), white->texture.get());
    EXPECT_EQ(region, (Rect{0, 0, 1, 1}));
}

TEST_F(SpriteLoadTest, SvgKeptAtOneSizeGetsAnExactRaster) {
    auto icon = Sprites::FromBytes(std::string_view(kCircleSvg), "c");
    ASSERT_NE(icon, nullptr);
    // Growing every frame (an animation): its first size exactly, then the buckets' rasters.
    for (int px = 80; px < 90; ++px) {
        Time::BeginFrame(1.0f / 60);
        EXPECT_EQ(SpriteTexture(*icon, px, px / 2, nullptr)->width(), px == 80 ? 80 : 96) << px;
    }
    const int animated = icon->vector->rasterCount();
    // Still at 100 pixels: the bucket first, then a raster of exactly that size, copied 1:1.
    const Texture* exact = nullptr;
    for (uint64_t frame = 0; frame <= VectorImage::kStillFrames; ++frame) {
        Time::BeginFrame(1.0f / 60);
        exact = SpriteTexture(*icon, 100, 50, nullptr);
    }
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->width(), 100);
    EXPECT_EQ(exact->height(), 50);
    EXPECT_EQ(icon->vector->rasterCount(), animated + 2);  // bucket 128, then exact 100
    Time::BeginFrame(1.0f / 60);
    EXPECT_EQ(SpriteTexture(*icon, 100, 50, nullptr), exact);
    EXPECT_EQ(icon->vector->rasterCount(), animated + 2);
}

TEST_F(SpriteLoadTest, TexturesOutlivingTheirRendererAreInertAndSafe) {
    auto sprite = Sprites::White();
    ASSERT_TRUE(sprite->texture->alive());
    context_.reset();
    EXPECT_FALSE(sprite->texture->alive());
    EXPECT_EQ(sprite->texture->native(), nullptr);
    // The cache was emptied with the renderer; without a renderer a generated sprite has no texture.
    auto again = Sprites::White();
    EXPECT_NE(again, sprite);
    EXPECT_FALSE(again->valid());
    EXPECT_FALSE(Sprites::SoftCircle()->valid());
    // A renderer that comes later gets generated sprites it can draw, not the ones kept from before.
    context_ = CreateRenderContext("render test", kWidth, kHeight, /*headless=*/true, /*vsync=*/false);
    ASSERT_NE(context_, nullptr);
    EXPECT_TRUE(Sprites::White()->valid());
    EXPECT_TRUE(Sprites::SoftCircle()->valid());
    EXPECT_EQ(Sprites::SoftCircle(), Sprites::SoftCircle()) << "made once for the new renderer";
}

}  // namespace
}  // namespace qv
