// Downloading a catalogue picture: progress every frame, then a nearest-filtered texture of the
// described size.
#include "game/crosspromo/PictureDownload.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "game/crosspromo/OrbelGames.h"
#include "game/ui/LoadingIndicator.h"

namespace qv {

// The coroutine polls a single request once per frame and touches the image only after the bytes
// have become a sprite. It keeps its own copy of the description and reaches both elements through
// handles, which it resolves again at each use.
Routine DownloadPicture(ImageDescription picture, Handle<Image> image, Handle<LoadingIndicator> indicator) {
    const std::string url = picture.url.ToString();
    if (url.empty()) {
        Log::Warning("crosspromo", "a picture has no address");
        co_return;
    }
    std::shared_ptr<HttpRequest> request = OrbelGames::http().Get(url);
    while (!request->isDone()) {
        // Either element may be gone after a suspension, so a missing indicator only skips the
        // progress and the download goes on.
        if (LoadingIndicator* loading = indicator.Get()) loading->SetProgress(request->progress());
        co_await NextFrame();
    }
    if (!request->error().empty()) {
        Log::Warning("crosspromo", "picture {} could not be downloaded: {}", url, request->error());
        co_return;
    }
    std::shared_ptr<const Sprite> sprite =
        Sprites::FromBitmapBytes(request->bytes(), url, picture.width, picture.height, TextureFilter::Nearest);
    if (!sprite) co_return;
    if (LoadingIndicator* loading = indicator.Get()) loading->node()->SetActive(false);
    if (Image* target = image.Get()) {
        // PicturePlace::Add leaves the image fully clear, so the sprite would stay invisible
        // without this colour.
        target->color = Color::White();
        target->sprite = std::move(sprite);
    }
}

}  // namespace qv
