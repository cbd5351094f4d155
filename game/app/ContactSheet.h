// Contact sheets of the levels (`quorvel --headless --contact-sheet DIR [--daily-site SITE]`): every
// level of every episode, and the daily levels of a published site, drawn by the game's renderer,
// its pictures in their correct order, for reviewing how the orders and pictures read.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "engine/app/AppOptions.h"

namespace qv {

class ContactSheet {
public:
    ContactSheet() = delete;

    static constexpr int kLevelsPerSheet = 6;
    static constexpr int kSheetWidth = 1800;  // pixels; 100 pixels per world unit, as on a 1080-wide phone
    static constexpr int kBlockHeight = 560;  // one level: caption, pictures in play, pictures solved

    // The sheet file of levels [first, last] (1-based positions) of an episode: "easy-01-06.png".
    static std::string SheetName(const std::string& episodeId, int first, int last, int levelsInEpisode);

    // Starts a headless application on `options` (its size becomes the sheet size; without a data
    // folder a temporary one is used), reads the catalogue and writes the sheets into `outDir`.
    // Each level is a block on one of the level skins (in cycle order): its position, id, theme
    // and English title; its pictures left to right tinted with the skin's picture colour (colour
    // pictures in their own), flipped, scaled by "s" and tilted as when solved; below, when any
    // picture grows or shrinks on solving, the pictures at half size scaled by "fs".
    // With `dailySite` (a folder written by quorvel-publish), every level bundle of the site follows
    // on "daily-…" sheets, its pictures read from the bundle.
    // Returns 0 when every sheet was written, 1 otherwise (the reason on `err`).
    static int Main(AppOptions options, const std::filesystem::path& outDir, std::ostream& err,
                    const std::filesystem::path& dailySite = {});
};

}  // namespace qv
