// Opening libcurl at run time and binding the functions the HTTP client uses.
#include "engine/net/CurlLibrary.h"

#include <chrono>
#include <future>
#include <mutex>
#include <type_traits>

#include "engine/os/SharedLibrary.h"

namespace qv {
namespace {

CurlLibrary Open() {
    static SharedLibrary library(CurlLibrary::kFileName);
    CurlLibrary curl;
    if (!library.handle()) {
        curl.error = library.error();
        return curl;
    }
    // Each function by its name in the library; the first missing one makes it unusable.
    auto bind = [&](auto& function, const char* name) {
        if (!curl.error.empty()) return;
        function = library.Find<std::remove_reference_t<decltype(function)>>(name);
        if (!function) curl.error = library.WhyMissing(name);
    };
    bind(curl.global_init, "curl_global_init");
    bind(curl.version_info, "curl_version_info");
    bind(curl.easy_init, "curl_easy_init");
    bind(curl.easy_setopt, "curl_easy_setopt");
    bind(curl.easy_getinfo, "curl_easy_getinfo");
    bind(curl.easy_cleanup, "curl_easy_cleanup");
    bind(curl.easy_strerror, "curl_easy_strerror");
    bind(curl.multi_init, "curl_multi_init");
    bind(curl.multi_add_handle, "curl_multi_add_handle");
    bind(curl.multi_remove_handle, "curl_multi_remove_handle");
    bind(curl.multi_perform, "curl_multi_perform");
    bind(curl.multi_info_read, "curl_multi_info_read");
    bind(curl.multi_cleanup, "curl_multi_cleanup");
    bind(curl.multi_strerror, "curl_multi_strerror");
    bind(curl.slist_append, "curl_slist_append");
    bind(curl.slist_free_all, "curl_slist_free_all");
    // Once per process, before any other call into the library (it is not safe alongside them).
    if (curl.error.empty() && curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) curl.error = "curl_global_init failed";
    // The library stays open for the rest of the run: its functions may be called until exit.
    return curl;
}

std::mutex loadingMutex;
std::shared_future<CurlLibrary>* loading = nullptr;  // kept to the end of the process
bool held = false;

std::shared_future<CurlLibrary>& Loading(std::launch how) {
    std::lock_guard lock(loadingMutex);
    if (!loading) loading = new std::shared_future<CurlLibrary>(std::async(how, Open).share());
    return *loading;
}

}  // namespace

void CurlLibrary::HoldUntilPreload() {
    std::lock_guard lock(loadingMutex);
    held = true;
}

void CurlLibrary::Preload() { Loading(std::launch::async); }

void CurlLibrary::Settle() {
    std::shared_future<CurlLibrary>* future = nullptr;
    {
        std::lock_guard lock(loadingMutex);
        held = false;
        future = loading;
    }
    if (future && future->wait_for(std::chrono::seconds(0)) == std::future_status::timeout) future->wait();
}

const CurlLibrary& CurlLibrary::Get() { return Loading(std::launch::deferred).get(); }

const CurlLibrary* CurlLibrary::TryGet() {
    {
        std::lock_guard lock(loadingMutex);
        if (held && !loading) return nullptr;
    }
    std::shared_future<CurlLibrary>& future = Loading(std::launch::deferred);
    // Without a preload the library opens now, in the caller; a preload still running is not waited for.
    if (future.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return nullptr;
    return &future.get();
}

}  // namespace qv
