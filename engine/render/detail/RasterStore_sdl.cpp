// Run-length coded rasters on disk, checked whole before use.
#include "engine/render/detail/RasterStore_sdl.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace qv {
namespace {

// Keeps one picture's pixels in a file as a header followed by runs of equal pixels. Save turns a
// surface into runs, hashes them and renames the finished file into place; Read goes through the
// file again and returns an empty Stored at the first check that fails. Load is Read followed by
// ToSurface, whose Fill spreads the runs over the new surface's rows. Fill checks no lengths
// itself: it relies on Read having made sure that the runs add up to width times height.
constexpr char kMagic[4] = {'Q', 'V', 'R', 'S'};
// Part of both the header and the key. Raise it when Header, Run or the order of the runs changes:
// the structs are written as raw memory, and an old file would otherwise be misread.
constexpr uint32_t kVersion = 2;
// Bounds what Read allocates: 16384 x 16384 is 268435456 pixels, and there are never more runs
// than pixels.
constexpr uint32_t kMaxSide = 16384;

// Fixed-size header; the file is read on the machine that wrote it, so native byte order.
struct Header {
    char magic[4];
    uint32_t version;
    uint64_t key;
    uint32_t format;
    uint32_t width;
    uint32_t height;
    uint32_t runCount;
    uint32_t madeBy;    // the SDL_image version that rasterised it (SDL_VERSIONNUM)
    uint64_t checksum;  // of the runs
};

using Run = RasterStore::Run;

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Takes the hash so far, so calls can be chained: passing one call's result to the next hashes
// both blocks as if they were joined.
uint64_t Fnv(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

// Over the runs as 64-bit words: the bytes of a run are hashed at once, which keeps checking a
// large raster cheap.
uint64_t RunsChecksum(const Run* runs, size_t count) {
    uint64_t hash = kFnvOffset;
    for (size_t i = 0; i < count; ++i) {
        uint64_t word;
        std::memcpy(&word, &runs[i], sizeof word);
        hash = (hash ^ word) * kFnvPrime;
        // A multiplication carries differences only towards higher bits; folding the high bits
        // down lets them reach the low ones too.
        hash ^= hash >> 29;
    }
    return hash;
}

// Drops the result of fclose, which is enough for reading; Save closes its file itself to see a
// late write error.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

uint64_t RasterStore::Key(std::string_view svgText, int side) {
    const uint32_t facts[] = {kVersion, static_cast<uint32_t>(side)};
    return Fnv(Fnv(kFnvOffset, svgText.data(), svgText.size()), facts, sizeof facts);
}

int RasterStore::RasteriserVersion() {
    const SDL_version* image = IMG_Linked_Version();
    return image ? SDL_VERSIONNUM(image->major, image->minor, image->patch) : 0;
}

SDL_Surface* RasterStore::Load(uint64_t key, int* madeBy) const {
    const Stored stored = Read(key);
    SDL_Surface* surface = stored ? stored.ToSurface() : nullptr;
    // Left untouched on failure, so the caller's value stays as it was.
    if (madeBy && surface) *madeBy = stored.madeBy;
    return surface;
}

void RasterStore::Stored::Fill(uint32_t* pixels, int pitch) const {
    if (pitch == width) {  // rows without a gap: one block
        for (const Run& run : runs) pixels = std::fill_n(pixels, run.length, run.pixel);
        return;
    }
    int x = 0, y = 0;
    uint32_t* row = pixels;
    for (const Run& run : runs) {
        // Runs go on from one row to the next.
        for (uint32_t left = run.length; left > 0;) {
            // Takes what is left of the run or of the row, whichever is less. With width 4 and
            // pitch 6, a run of 8 writes 4 pixels, moves on 6 and writes the other 4, leaving the
            // 2 pixels between rows alone.
            const int take = static_cast<int>(std::min<uint32_t>(left, static_cast<uint32_t>(width - x)));
            std::fill_n(row + x, take, run.pixel);
            left -= static_cast<uint32_t>(take);
            x += take;
            if (x == width) {
                x = 0;
                ++y;
                row += pitch;
            }
        }
    }
}

SDL_Surface* RasterStore::Stored::ToSurface() const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!surface) return nullptr;
    // SDL gives the pitch in bytes, Fill wants it in pixels of 4 bytes.
    Fill(static_cast<uint32_t*>(surface->pixels), surface->pitch / 4);
    return surface;
}

RasterStore::Stored RasterStore::Read(std::optional<uint64_t> key) const {
    File file(std::fopen(file_.c_str(), "rb"));
    if (!file) return {};
    Header header;
    if (std::fread(&header, sizeof header, 1, file.get()) != 1) return {};
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
        (key && header.key != *key))
        return {};
    if (header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide ||
        SDL_BYTESPERPIXEL(header.format) != 4 || SDL_ISPIXELFORMAT_FOURCC(header.format))
        return {};
    const uint64_t pixels = uint64_t{header.width} * header.height;
    // Tested before the vector is sized, so a damaged count cannot ask for more runs than the
    // picture has pixels.
    if (header.runCount == 0 || header.runCount > pixels) return {};
    std::vector<Run> runs(header.runCount);
    if (std::fread(runs.data(), sizeof(Run), runs.size(), file.get()) != runs.size()) return {};
    if (std::fgetc(file.get()) != EOF) return {};  // longer than its runs: not what was written
    if (RunsChecksum(runs.data(), runs.size()) != header.checksum) return {};
    uint64_t total = 0;
    for (const Run& run : runs) total += run.length;
    // Fewer pixels would leave part of the surface unwritten, more would make Fill write past its
    // end. The 64-bit sum cannot wrap at this number of runs.
    if (total != pixels) return {};
    return {header.key, static_cast<int>(header.madeBy), header.format, static_cast<int>(header.width),
            static_cast<int>(header.height), std::move(runs)};
}

bool RasterStore::Save(uint64_t key, SDL_Surface* surface, int madeBy) const {
    if (!surface || surface->format->BytesPerPixel != 4 || surface->w <= 0 || surface->h <= 0) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    std::vector<Run> runs;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(surface->pixels) +
                                                            static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // Runs are not cut at row ends: a 4 x 2 surface of one colour becomes a single run of
            // 8.
            if (!runs.empty() && runs.back().pixel == row[x])
                ++runs.back().length;
            else
                runs.push_back({1, row[x]});
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.key = key;
    header.format = surface->format->format;
    header.width = static_cast<uint32_t>(surface->w);
    header.height = static_cast<uint32_t>(surface->h);
    header.runCount = static_cast<uint32_t>(runs.size());
    header.madeBy = static_cast<uint32_t>(madeBy);
    header.checksum = RunsChecksum(runs.data(), runs.size());

    // Written beside the file and renamed over it: a run stopped half-way leaves the old file or
    // none, never a part of one.
    std::error_code ec;
    // An error here is not looked at, because opening the file below then fails as well.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path partial = file_;
    partial += ".part";
    {
        File out(std::fopen(partial.c_str(), "wb"));
        if (!out) return false;
        const bool written = std::fwrite(&header, sizeof header, 1, out.get()) == 1 &&
                             std::fwrite(runs.data(), sizeof(Run), runs.size(), out.get()) == runs.size();
        // Buffered bytes may reach the disk only on closing, so a full disk can show up first in
        // fclose. release() hands the file over, so that it is not closed twice.
        if (!written || std::fclose(out.release()) != 0) {
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    // Comes after the block above, so the file is already closed when it is renamed.
    std::filesystem::rename(partial, file_, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace qv
