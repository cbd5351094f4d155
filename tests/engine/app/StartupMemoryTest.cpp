// The start-up pool behind SDL's allocator: large blocks from it, zeroed, moved out by realloc and
// given back when freed; small ones and those after the start-up from malloc.
#include "engine/app/StartupMemory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

TEST(StartupMemory, HandsOutLargeBlocksUntilTheStartUpEnds) {
    constexpr size_t kLarge = 3 << 20;
    StartupMemory::Begin(2 * kLarge + StartupMemory::kMinPooledBytes);
    if (!StartupMemory::open()) GTEST_SKIP() << "the pool was used earlier in this process";
    auto* zeroed = static_cast<unsigned char*>(SDL_calloc(1, kLarge));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(StartupMemory::bytesInUse(), kLarge);
    for (size_t at : {size_t{0}, kLarge / 2, kLarge - 1}) EXPECT_EQ(zeroed[at], 0) << at;
    void* small = SDL_malloc(1000);
    EXPECT_EQ(StartupMemory::bytesInUse(), kLarge) << "a small block came from the pool";

    auto* block = static_cast<unsigned char*>(SDL_malloc(kLarge));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, kLarge);
    EXPECT_EQ(zeroed[kLarge - 1], 0) << "blocks overlap";
    // Grown past what is left, it moves to malloc with its bytes.
    block = static_cast<unsigned char*>(SDL_realloc(block, 2 * kLarge));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0x5A);
    EXPECT_EQ(block[kLarge - 1], 0x5A);
    EXPECT_EQ(StartupMemory::bytesInUse(), kLarge);

    SDL_free(zeroed);
    EXPECT_EQ(StartupMemory::bytesInUse(), 0u);
    StartupMemory::End();
    EXPECT_FALSE(StartupMemory::open());
    void* after = SDL_malloc(kLarge);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(StartupMemory::bytesInUse(), 0u) << "a block came from the pool after the start-up";
    SDL_free(after);
    SDL_free(block);
    SDL_free(small);
}

}  // namespace
}  // namespace qv
