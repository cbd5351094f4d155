// The start-up pool behind SDL's allocator: large blocks from it, zeroed, moved out by realloc and
// given back when freed; small ones and those after the start-up from malloc.
#include "engine/app/StartupMemory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

// The helpers fault the pool in while blocks are handed out and written: none of them may write
// into a block once it is handed out (they write a zero into each page they reach).
TEST(StartupMemory, HelpersLeaveBlocksInUseAlone) {
    constexpr size_t kLarge = 6 << 20;
    StartupMemory::Begin(2 * kLarge + StartupMemory::kBlockSlack);
    if (!StartupMemory::open()) GTEST_SKIP() << "the pool was used earlier in this process";
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 2; ++i) {
        auto* block = static_cast<unsigned char*>(SDL_malloc(kLarge));
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA5, kLarge);
        blocks.push_back(block);
    }
    StartupMemory::End();  // the helpers are done
    for (unsigned char* block : blocks) {
        size_t changed = 0;
        for (size_t at = 0; at < kLarge; ++at) changed += block[at] != 0xA5;
        EXPECT_EQ(changed, 0u);
        SDL_free(block);
    }
}

}  // namespace
}  // namespace qv
