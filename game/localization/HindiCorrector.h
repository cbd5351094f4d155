// Rewrites Hindi text once, when it is loaded, for a renderer that draws Devanagari without shaping:
// an ordered table of substitutions to the font's presentation forms, then every remaining short-i
// vowel sign moved in front of the character it follows.
//
// The game's text renderer shapes Devanagari itself (HarfBuzz, script "Deva") with a font that has
// no private-use presentation forms, so text must stay in logical order: by default the table is
// empty, the short-i move is off and Correct returns its argument. A renderer without shaping
// selects its font's table with Configure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/localization/GSUB.h"

namespace qv {

class HindiCorrector {
public:
    HindiCorrector() = delete;

    static constexpr char32_t kShortI = U'\u093F';

    // Applies every rule in table order (each to the output of the ones before, ordinal,
    // non-overlapping, left to right), then, when enabled, moves each remaining short-i sign one
    // position to the left within its word (words are separated by U+0020 only).
    static std::string Correct(std::string_view text);

    // Selects the rules and whether the short-i move runs, for the font the game draws Hindi with.
    static void Configure(std::vector<GSUB> gsub, bool moveShortI);
    // The setting for the shaping renderer: no rules, no move.
    static void ConfigureForShapingRenderer() { Configure({}, false); }

    static const std::vector<GSUB>& gsub();
    static bool movesShortI();
};

}  // namespace qv
