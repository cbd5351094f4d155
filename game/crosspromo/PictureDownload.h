// The download of a described picture into an image element, with its progress on a loading
// indicator; shared by the games list's entries and the cross-promotion window.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/crosspromo/GameDescription.h"

namespace qv {

class Image;
class LoadingIndicator;

// Run by the component that shows the picture (StartRoutine), so it ends with that component.
// A failed download or a picture that does not decode leaves the indicator in place and the image
// unchanged; otherwise the indicator's node is hidden and the image shows the picture in white.
Routine DownloadPicture(ImageDescription picture, Handle<Image> image, Handle<LoadingIndicator> indicator);

}  // namespace qv
