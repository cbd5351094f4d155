// A bump pool behind SDL's allocator for the first frame's large buffers, faulted in ahead of use.
#include "engine/app/StartupMemory.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {
namespace {

// Each block starts after a header holding its size; the header keeps the block 64-byte aligned.
constexpr size_t kHeaderBytes = 64;
constexpr int kHelperThreads = 4;
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it and nothing is faulted ahead
#endif

struct Pool {
    std::mutex mutex;
    char* base = nullptr;
    size_t size = 0;
    size_t used = 0;                 // bytes handed out from the start, headers included
    std::atomic<bool> open = false;  // handing out blocks
    std::atomic<size_t> inUse = 0;
    std::vector<std::thread> helpers;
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
    pool.open = true;
    // Each helper faults in a share of whole pages. Populating writes nothing, so a block already
    // handed out and being written is left as it is.
    const size_t pages = size / page;
    for (int i = 0; i < kHelperThreads; ++i) {
        const size_t first = pages * i / kHelperThreads, last = pages * (i + 1) / kHelperThreads;
        if (last > first)
            pool.helpers.emplace_back([from = pool.base + first * page, length = (last - first) * page] {
                madvise(from, length, MADV_POPULATE_WRITE);
            });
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
