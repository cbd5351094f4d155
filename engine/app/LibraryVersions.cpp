// Asks each linked library for its own version number.
#include "engine/app/LibraryVersions.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <zip.h>

#include "engine/net/CurlLibrary.h"
#include "engine/net/LibzipOnDemand.h"
#include "engine/os/SharedLibrary.h"

namespace qv {
namespace {

// Builds the version list by asking each library at run time, turning the SDL family's
// three-number versions into dotted text such as 2.0.10 and taking the strings of SQLite, curl and
// libzip as they come. SDL_image, SDL_ttf, SDL_mixer, curl and libzip keep their row when they
// cannot be reached, with "not available" as the version, so the list keeps its length and order.
std::string Format(const SDL_version& v) {
    return fmt::format("{}.{}.{}", v.major, v.minor, v.patch);
}

}  // namespace

std::vector<LibraryVersion> LibraryVersions::Loaded() {
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    // Opened at run time, like curl: each may be missing.
    const SDL_version* image = IMG_Linked_Version();
    const SDL_version* ttf = TTF_Linked_Version();
    const SDL_version* mixer = Mix_Linked_Version();
    const CurlLibrary& library = CurlLibrary::Get();
    // version_info is called only when usable() holds; otherwise curl stays null and its row gives
    // library.error as the reason.
    const curl_version_info_data* curl = library.usable() ? library.version_info(CURLVERSION_NOW) : nullptr;
    return {
        {"SDL2", Format(sdl)},
        {"SDL2_image", image ? Format(*image) : "not available"},
        {"SDL2_ttf", ttf ? Format(*ttf) : "not available"},
        {"SDL2_mixer", mixer ? Format(*mixer) : "not available"},
        {"SQLite", sqlite3_libversion()},
        {"curl", curl && curl->version ? curl->version : "not available (" + library.error + ")"},
        {"libzip", LibzipLibrary().handle() ? zip_libzip_version() : "not available"},
    };
}

}  // namespace qv
