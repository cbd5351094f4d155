// libcurl opened at run time instead of at program start. libcurl brings some thirty libraries
// (TLS, Kerberos, LDAP, ...) whose loading and symbol binding cost about as much as the rest of
// the way to the first frame, which needs no network: the game opens it on a thread of its own
// once that frame is out, and requests made before wait for it.
#pragma once

#include <curl/curl.h>

#include <string>

namespace qv {

struct CurlLibrary {
    // The library's file name (its soname), as the package installs it.
    static constexpr const char* kFileName = "libcurl.so.4";

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_version_info) version_info = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // Why the library is not usable (it or one of its functions is missing); empty when it is.
    std::string error;
    bool usable() const { return error.empty(); }

    // From now on TryGet gives null until Preload has opened the library (Get still opens it at
    // once): requests made during the start-up wait instead of loading it on the way.
    static void HoldUntilPreload();
    // Starts opening the library on a thread of its own; later calls, and calls after Get, do nothing.
    static void Preload();
    // Ends a hold, and waits for a preload still running: the process must not end during one, as
    // the exit handlers would tear down what the loading libraries' initialisation is using
    // (OpenSSL's, for one).
    static void Settle();
    // The library, opened (and initialised) once per process: awaited when a preload runs,
    // opened here otherwise.
    static const CurlLibrary& Get();
    // As Get, but null instead of waiting while a preload is still opening it, or while it is held
    // until a preload.
    static const CurlLibrary* TryGet();
};

}  // namespace qv
