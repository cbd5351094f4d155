// The substitution passes and the short-i move over UTF-8 text.
#include "game/localization/HindiCorrector.h"

#include "engine/core/TextReplace.h"

namespace qv {
namespace {

struct State {
    std::vector<GSUB> gsub;
    bool moveShortI = false;
};

State& Current() {
    static State state;
    return state;
}

// Code points of valid UTF-8; any other byte is kept as its own unit so that nothing is lost.
struct Unit {
    char32_t code;
    std::string_view bytes;
};

std::vector<Unit> Decode(std::string_view text) {
    std::vector<Unit> units;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            units.push_back({0xFFFFFFFF, text.substr(i, 1)});
            ++i;
            continue;
        }
        char32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        units.push_back({code, text.substr(i, length)});
        i += length;
    }
    return units;
}

std::string MoveShortI(const std::string& text) {
    std::vector<Unit> units = Decode(text);
    // Words end at spaces; within each, a short-i at j + 1 trades places with the character at j.
    size_t start = 0;
    while (start <= units.size()) {
        size_t end = start;
        while (end < units.size() && units[end].code != U' ') ++end;
        for (size_t j = start; j + 1 < end; ++j)
            if (units[j + 1].code == HindiCorrector::kShortI) std::swap(units[j], units[j + 1]);
        start = end + 1;
    }
    std::string out;
    out.reserve(text.size());
    for (const Unit& u : units) out.append(u.bytes);
    return out;
}

}  // namespace

std::string HindiCorrector::Correct(std::string_view text) {
    const State& state = Current();
    std::string result(text);
    // UTF-8 is self-synchronising, so replacing byte sequences of whole characters is the same as
    // replacing the characters.
    for (const GSUB& rule : state.gsub) ReplaceAll(result, rule.source, rule.dest);
    if (state.moveShortI) result = MoveShortI(result);
    return result;
}

void HindiCorrector::Configure(std::vector<GSUB> gsub, bool moveShortI) {
    Current().gsub = std::move(gsub);
    Current().moveShortI = moveShortI;
}

const std::vector<GSUB>& HindiCorrector::gsub() { return Current().gsub; }

bool HindiCorrector::movesShortI() { return Current().moveShortI; }

}  // namespace qv
