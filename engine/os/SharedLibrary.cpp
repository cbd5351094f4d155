// Opening a shared library once, on demand or on a thread of its own, and finding its functions.
#include "engine/os/SharedLibrary.h"

#include <dlfcn.h>

namespace qv {

void SharedLibrary::Open() {
    void* handle = dlopen(fileName_, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error_ = std::string("cannot open ") + fileName_ + ": " + (why ? why : "unknown error");
        return;
    }
    handle_ = handle;
    opened_.store(true, std::memory_order_release);
}

void* SharedLibrary::handle() {
    std::call_once(openOnce_, [this] { Open(); });
    return handle_;
}

std::string SharedLibrary::error() {
    // Asked before any use, the answer must come from an attempt.
    handle();
    return error_;
}

void* SharedLibrary::FindSymbol(const char* name) {
    void* library = handle();
    return library ? dlsym(library, name) : nullptr;
}

std::string SharedLibrary::WhyMissing(const char* name) {
    if (!handle()) return error_;
    return std::string(fileName_) + " has no " + name;
}

void SharedLibrary::Preload() {
    std::lock_guard lock(preloadMutex_);
    if (preloadStarted_ || ready()) return;
    preloadStarted_ = true;
    preload_ = std::thread([this] { handle(); });
}

void SharedLibrary::Settle() {
    std::lock_guard lock(preloadMutex_);
    if (preload_.joinable()) preload_.join();
}

}  // namespace qv
