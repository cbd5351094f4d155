// A bump pool behind SDL's allocator for the first frame's large buffers, faulted in ahead of use.
#include "engine/app/StartupMemory.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace qv {
namespace {

// Each block starts after a header holding its size; the header keeps the block 64-byte aligned.
constexpr size_t kHeaderBytes = 64;
constexpr int kHelperThreads = 4;
// The pool is faulted in by chunks of this many pages, each taken by one thread.
constexpr size_t kChunkPages = 64;

// A chunk is faulted in by a helper, or left to whoever the block over it is handed to.
enum ChunkState : unsigned char { kUntouched, kTouching, kReady };

struct Pool {
    std::mutex mutex;
    char* base = nullptr;
    size_t size = 0;
    size_t used = 0;                 // bytes handed out from the start, headers included
    std::atomic<bool> open = false;  // handing out blocks
    std::atomic<size_t> inUse = 0;
    std::vector<std::thread> helpers;
    size_t chunkBytes = 0;
    size_t chunkCount = 0;
    std::unique_ptr<std::atomic<unsigned char>[]> chunks;
    std::atomic<size_t> nextChunk = 0;  // the next chunk a helper takes, from the pool's start on
    // SDL's allocator before the pool took its place: everything outside the pool goes to it.
    SDL_malloc_func originalMalloc = nullptr;
    SDL_calloc_func originalCalloc = nullptr;
    SDL_realloc_func originalRealloc = nullptr;
    SDL_free_func originalFree = nullptr;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // lives to the end of the process: SDL frees into it until then
    return *pool;
}

size_t PageSize() {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

bool InPool(const void* p) {
    const Pool& pool = ThePool();
    const char* c = static_cast<const char*>(p);
    return pool.base && c >= pool.base && c < pool.base + pool.size;
}

// A helper's work: the chunks nobody has taken yet, in order, each page written once. Page faults
// of one area run side by side on this kernel, so the helpers do not hold up each other or the
// main thread (MADV_POPULATE_WRITE, tried first, holds the process's memory-map lock while it
// runs, and every mmap on the way to the first frame waited for it).
void TouchChunks() {
    Pool& pool = ThePool();
    const size_t page = PageSize();
    for (;;) {
        const size_t i = pool.nextChunk.fetch_add(1, std::memory_order_relaxed);
        if (i >= pool.chunkCount || !pool.open.load(std::memory_order_relaxed)) return;
        unsigned char expected = kUntouched;
        if (!pool.chunks[i].compare_exchange_strong(expected, kTouching, std::memory_order_relaxed)) continue;
        char* chunk = pool.base + i * pool.chunkBytes;
        const size_t length = std::min(pool.chunkBytes, pool.size - i * pool.chunkBytes);
        // Fresh pages read as zero: writing a zero faults each one in and changes nothing.
        for (size_t at = 0; at < length; at += page) static_cast<volatile char*>(chunk)[at] = 0;
        pool.chunks[i].store(kReady, std::memory_order_release);
        pool.chunks[i].notify_all();
    }
}

// Before a block is handed out, no helper may still write into it: the chunks under it that no
// helper took are the caller's from now on, and one a helper is writing is waited for.
void ClaimChunks(const char* from, size_t length) {
    Pool& pool = ThePool();
    if (!pool.chunks) return;
    const size_t first = static_cast<size_t>(from - pool.base) / pool.chunkBytes;
    const size_t last = std::min(pool.chunkCount, (static_cast<size_t>(from - pool.base) + length + pool.chunkBytes - 1) / pool.chunkBytes);
    for (size_t i = first; i < last; ++i) {
        unsigned char state = kUntouched;
        if (pool.chunks[i].compare_exchange_strong(state, kReady, std::memory_order_acquire)) continue;
        while (state == kTouching) {
            pool.chunks[i].wait(kTouching, std::memory_order_acquire);
            state = pool.chunks[i].load(std::memory_order_acquire);
        }
    }
}

size_t BlockSize(const void* p) {
    size_t size;
    std::memcpy(&size, static_cast<const char*>(p) - kHeaderBytes, sizeof size);
    return size;
}

void* PoolAlloc(size_t size) {
    Pool& pool = ThePool();
    if (size < StartupMemory::kMinPooledBytes || !pool.open.load(std::memory_order_acquire)) return nullptr;
    const size_t total = (kHeaderBytes + size + kHeaderBytes - 1) / kHeaderBytes * kHeaderBytes;
    std::lock_guard lock(pool.mutex);
    if (!pool.open.load(std::memory_order_relaxed) || pool.size - pool.used < total) return nullptr;
    char* block = pool.base + pool.used + kHeaderBytes;
    pool.used += total;
    std::memcpy(block - kHeaderBytes, &size, sizeof size);
    pool.inUse += size;
    ClaimChunks(block - kHeaderBytes, total);
    return block;  // fresh pages: zero, as calloc wants them
}

// Gives the whole pages of a freed block back to the system; the pool never hands them out again.
void PoolFree(void* p) {
    const size_t size = BlockSize(p);
    ThePool().inUse -= size;
    const uintptr_t page = PageSize();
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) - kHeaderBytes + page - 1) / page * page;
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + size) / page * page;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void* Malloc(size_t size) {
    if (void* block = PoolAlloc(size)) return block;
    return ThePool().originalMalloc(size);
}

void* Calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    if (void* block = PoolAlloc(count * size)) return block;
    return ThePool().originalCalloc(count, size);
}

void Free(void* p) {
    if (!p) return;
    if (InPool(p))
        PoolFree(p);
    else
        ThePool().originalFree(p);
}

void* Realloc(void* p, size_t size) {
    if (!p || !InPool(p)) return ThePool().originalRealloc(p, size);
    void* moved = Malloc(size);
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(size, BlockSize(p)));
    PoolFree(p);
    return moved;
}

}  // namespace

void StartupMemory::Begin(size_t bytes) {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (pool.base || bytes == 0) return;
    const size_t page = PageSize();
    const size_t size = (bytes + page - 1) / page * page;
    void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    pool.base = static_cast<char*>(base);
    pool.size = size;
    // What SDL allocated before keeps going back to the allocator that made it, whichever SDL was
    // built with.
    SDL_GetMemoryFunctions(&pool.originalMalloc, &pool.originalCalloc, &pool.originalRealloc, &pool.originalFree);
    if (SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) != 0) return;  // the pool stays closed
    pool.chunkBytes = kChunkPages * page;
    pool.chunkCount = (size + pool.chunkBytes - 1) / pool.chunkBytes;
    pool.chunks = std::make_unique<std::atomic<unsigned char>[]>(pool.chunkCount);  // all kUntouched
    pool.open = true;
    for (int i = 0; i < kHelperThreads; ++i) {
        try {
            pool.helpers.emplace_back(TouchChunks);
        } catch (const std::system_error&) {
            break;  // fewer helpers: what they leave is faulted in by its first writer
        }
    }
}

void StartupMemory::End() {
    Pool& pool = ThePool();
    std::vector<std::thread> helpers;
    {
        std::lock_guard lock(pool.mutex);
        if (!pool.open) return;
        pool.open = false;
        helpers.swap(pool.helpers);
    }
    for (std::thread& helper : helpers) helper.join();
    std::lock_guard lock(pool.mutex);
    const size_t page = PageSize();
    const size_t from = (pool.used + page - 1) / page * page;
    if (from < pool.size) madvise(pool.base + from, pool.size - from, MADV_DONTNEED);
    pool.used = pool.size;  // nothing more is handed out
}

bool StartupMemory::open() {
    return ThePool().open;
}

size_t StartupMemory::bytesInUse() {
    return ThePool().inUse;
}

}  // namespace qv
