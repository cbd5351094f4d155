// A shared library opened with dlopen when first used, instead of at program start, so that what
// the first frame does not need is not loaded on the way to it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace qv {

// Opens its file once per process, on the first call that needs it (or on a thread of its own with
// Preload), and keeps it open to the end of the run: its functions may be called until exit.
// Every member is safe to call from any thread; a call that needs the library while a preload is
// still opening it waits for that.
class SharedLibrary {
public:
    // `fileName` is the library's soname, as its package installs it; it is searched for as dlopen does.
    explicit SharedLibrary(const char* fileName) : fileName_(fileName) {}
    // Waits for a preload still running: the process must not end while a library's own
    // initialisation runs on another thread.
    ~SharedLibrary() { Settle(); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    const char* fileName() const { return fileName_; }

    // The library's handle, opened here when it is not yet; null when it cannot be opened.
    void* handle();
    // True when the library was opened (false while it is still opening, or when it cannot be).
    bool ready() const { return opened_.load(std::memory_order_acquire); }
    // Why the library cannot be used ("cannot open ...: reason"); empty when it was opened or not tried.
    std::string error();

    // The library's function of that name, or null when the library or the function is missing.
    template <typename Function>
    Function Find(const char* name) {
        return reinterpret_cast<Function>(FindSymbol(name));
    }
    void* FindSymbol(const char* name);
    // Why the function `name` cannot be found: the library's error, or that it has no such function.
    std::string WhyMissing(const char* name);

    // Starts opening the library on a thread of its own; later calls, and calls once it is open, do nothing.
    void Preload();
    // Waits for a preload still running.
    void Settle();

private:
    void Open();

    const char* const fileName_;
    std::once_flag openOnce_;
    void* handle_ = nullptr;
    std::string error_;
    std::atomic<bool> opened_ = false;
    std::mutex preloadMutex_;
    bool preloadStarted_ = false;
    std::thread preload_;
};

}  // namespace qv

// Defines the library's function `name` (declared by the library's own header) in this program:
// it looks the library's function up once and calls it, or gives `fallback` when the library or
// the function is missing. `library` is an expression naming the SharedLibrary.
#define QV_FORWARD_TO_LIBRARY(library, result, name, params, args, fallback) \
    extern "C" result name params {                                          \
        static const auto function = (library).Find<decltype(&name)>(#name); \
        if (!function) return fallback;                                      \
        return function args;                                                \
    }

// The same for a function without a result: without the library it does nothing.
#define QV_FORWARD_TO_LIBRARY_VOID(library, name, params, args)              \
    extern "C" void name params {                                            \
        static const auto function = (library).Find<decltype(&name)>(#name); \
        if (function) function args;                                         \
    }
