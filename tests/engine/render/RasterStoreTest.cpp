// Rasters kept on disk between runs: read back pixel for pixel, refused when stale or damaged, and
// used by a picture for its first raster.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/VectorImage.h"
#include "engine/render/detail/RasterStore_sdl.h"
#include "engine/render/detail/SurfaceTexture_sdl.h"
#include "tests/support/RenderTestSupport.h"
#include "tests/support/TestTempDir.h"

namespace qv {
namespace {

// Round shapes with soft edges: many short runs of in-between pixels as well as long plain ones.
const std::string kPictureSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="12" viewBox="0 0 24 12">)"
    R"(<circle cx="6" cy="6" r="5" fill="#ffffff"/><circle cx="17" cy="6" r="4" fill="#3080c0" opacity="0.5"/></svg>)";

std::vector<uint32_t> Pixels(SDL_Surface* surface) {
    std::vector<uint32_t> out;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(surface->pixels) +
                                                            static_cast<size_t>(y) * surface->pitch);
        out.insert(out.end(), row, row + surface->w);
    }
    return out;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class RasterStoreTest : public test::RenderFixture {
protected:
    std::filesystem::path File() const { return dir_.path() / "cache" / "picture.raster"; }
    test::TempDir dir_;
};

TEST_F(RasterStoreTest, ReadsBackTheSamePixelsUnderItsKeyOnly) {
    SDL_Surface* raster = RasteriseSvg(kPictureSvg, 97);  // an odd size: rows of uneven runs
    ASSERT_NE(raster, nullptr);
    const RasterStore store(File());
    const uint64_t key = RasterStore::Key(kPictureSvg, 97);
    ASSERT_TRUE(store.Save(key, raster));  // its folder is made as needed
    SDL_Surface* back = store.Load(key);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, raster->w);
    EXPECT_EQ(back->h, raster->h);
    EXPECT_EQ(back->format->format, raster->format->format);
    EXPECT_EQ(Pixels(back), Pixels(raster));
    SDL_FreeSurface(back);
    // Another size or another picture is another raster.
    EXPECT_EQ(store.Load(RasterStore::Key(kPictureSvg, 98)), nullptr);
    EXPECT_EQ(store.Load(RasterStore::Key(kPictureSvg + " ", 97)), nullptr);
    SDL_FreeSurface(raster);
}

TEST_F(RasterStoreTest, RefusesADamagedFile) {
    SDL_Surface* raster = RasteriseSvg(kPictureSvg, 64);
    ASSERT_NE(raster, nullptr);
    const RasterStore store(File());
    const uint64_t key = RasterStore::Key(kPictureSvg, 64);
    ASSERT_TRUE(store.Save(key, raster));
    SDL_FreeSurface(raster);
    const std::string good = ReadAll(File());
    constexpr size_t kHeaderSize = 48, kWidthAt = 20;
    ASSERT_GT(good.size(), kHeaderSize + 16);
    auto changed = [&good](size_t at, int delta) {
        std::string bytes = good;
        bytes.at(at) = static_cast<char>(bytes.at(at) + delta);
        return bytes;
    };
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", std::string()},
        {"cut in its header", good.substr(0, 10)},
        {"cut in its runs", good.substr(0, good.size() - 3)},
        {"longer than written", good + "x"},
        {"a pixel changed", changed(good.size() - 1, 0x40)},
        {"a run made longer", changed(kHeaderSize, 1)},
        {"another width", changed(kWidthAt, 1)},
        {"another magic", changed(0, 1)},
    };
    for (const auto& [name, bytes] : damaged) {
        WriteAll(File(), bytes);
        SDL_Surface* back = store.Load(key);
        EXPECT_EQ(back, nullptr) << name;
        if (back) SDL_FreeSurface(back);
    }
    std::filesystem::remove(File());
    EXPECT_EQ(store.Load(key), nullptr) << "missing";
}

TEST_F(RasterStoreTest, APictureTakesItsFirstRasterFromTheStoreAndKeepsANewOne) {
    constexpr int kSide = 100;
    // A stored raster under the picture's key is used as it is: a plain square, not the picture.
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(square, nullptr, SDL_MapRGBA(square->format, 255, 255, 255, 255));
    ASSERT_TRUE(RasterStore(File()).Save(RasterStore::Key(kPictureSvg, kSide), square));
    SDL_FreeSurface(square);
    VectorImage stored(kPictureSvg, "picture");
    stored.KeepFirstRasterIn(File());
    const Texture* fromStore = stored.RasterFor(renderer(), kSide);
    ASSERT_NE(fromStore, nullptr);
    EXPECT_EQ(fromStore->width(), kSide);
    EXPECT_EQ(fromStore->height(), kSide);  // the picture itself is twice as wide as high
    EXPECT_EQ(fromStore->opaqueWhiteInterior(), (TexelRect{0, 0, kSide, kSide}));

    // At another size the picture is rasterised, and that raster replaces the stored one.
    VectorImage resized(kPictureSvg, "picture");
    resized.KeepFirstRasterIn(File());
    const Texture* made = resized.RasterFor(renderer(), 80);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width(), 80);
    EXPECT_EQ(made->height(), 40);
    const RasterStore store(File());
    EXPECT_EQ(store.Load(RasterStore::Key(kPictureSvg, kSide)), nullptr);
    SDL_Surface* kept = store.Load(RasterStore::Key(kPictureSvg, 80));
    ASSERT_NE(kept, nullptr);
    SDL_Surface* fresh = RasteriseSvg(kPictureSvg, 80);
    EXPECT_EQ(Pixels(kept), Pixels(fresh));
    SDL_FreeSurface(kept);
    SDL_FreeSurface(fresh);
    // Only the first raster goes through the store.
    ASSERT_NE(resized.RasterFor(renderer(), 300), nullptr);
    kept = store.Load(RasterStore::Key(kPictureSvg, 80));
    EXPECT_NE(kept, nullptr);
    if (kept) SDL_FreeSurface(kept);
}

// The stored raster is drawn as it is until SDL_image is open; then one that another version
// made is made again and stored in its place, and one this version made stays.
TEST_F(RasterStoreTest, AStoredRasterOfAnotherRasteriserIsMadeAgain) {
    constexpr int kSide = 100;
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(square, nullptr, SDL_MapRGBA(square->format, 255, 255, 255, 255));
    const int current = RasterStore::RasteriserVersion();  // opens SDL_image
    ASSERT_GT(current, 0);
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another SDL_image" : "this SDL_image");
        ASSERT_TRUE(RasterStore(File()).Save(RasterStore::Key(kPictureSvg, kSide), square, current + another));
        VectorImage picture(kPictureSvg, "picture");
        picture.KeepFirstRasterIn(File());
        const Texture* stored = picture.RasterFor(renderer(), kSide);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->height(), kSide);  // the square
        const Texture* next = picture.RasterFor(renderer(), kSide);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->height(), another ? kSide / 2 : kSide);  // the picture is twice as wide as high
        int madeBy = 0;
        SDL_Surface* kept = RasterStore(File()).Load(RasterStore::Key(kPictureSvg, kSide), &madeBy);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->h, another ? kSide / 2 : kSide);
        EXPECT_EQ(madeBy, current);
        SDL_FreeSurface(kept);
    }
    SDL_FreeSurface(square);
}

}  // namespace
}  // namespace qv
