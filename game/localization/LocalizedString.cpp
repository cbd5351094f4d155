// Reading a localized text from JSON and the look-up with its English fallback.
#include "game/localization/LocalizedString.h"

#include "engine/core/Log.h"
#include "engine/json/JsonValue.h"
#include "game/localization/HindiCorrector.h"
#include "game/localization/Localizing.h"

namespace qv {
namespace {

// Turns JSON objects into per-language texts and looks them up. FromJson cleans each text on the
// way in, first its spaces and then, for Hindi, its glyph order, and stores it through SetValue.
// The look-ups share Find, a linear search of values, and only ToString falls back to another
// language.
std::string WithOrdinarySpaces(std::string text) {
    static constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Near the end compare sees only the bytes that are left, so a lone last 0xC2 does not
        // match and is copied as it is.
        if (text.compare(i, kNoBreakSpace.size(), kNoBreakSpace) == 0) {
            out += ' ';
            i += kNoBreakSpace.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

std::optional<LocalizedString> LocalizedString::FromJson(const JsonValue& object, std::string* error,
                                                         std::vector<std::string>* skipped) {
    if (!object.IsObject()) {
        if (error) *error = "expected an object of texts by language";
        return std::nullopt;
    }
    LocalizedString result;
    std::vector<std::string_view> unreadable;
    for (const JsonMember& member : object.Members()) {
        // Strings, numbers and booleans all have a text; AsString gives it.
        if (!member.value.IsString() && !member.value.IsNumber() && !member.value.IsBool()) {
            // An unreadable "key" member lands here too, and the key then stays empty.
            unreadable.push_back(member.key);
            continue;
        }
        if (member.key == "key") {
            result.key = member.value.AsString();
            continue;
        }
        // Spaces are replaced before the Hindi correction, because its short-i move ends words at
        // U+0020 only; a no-break space left in would join two words.
        std::string text = WithOrdinarySpaces(member.value.AsString());
        if (member.key == "hi") text = HindiCorrector::Correct(text);
        // A language given twice keeps its first position and its last text.
        result.SetValue(member.key, text);
    }
    // Logged after the loop, so the line can name the string's key wherever it stands.
    for (std::string_view name : unreadable) {
        Log::Warning("localization", "text \"{}\": member \"{}\" holds no text and is skipped",
                     result.key, name);
        if (skipped) skipped->emplace_back(name);
    }
    return result;
}

// The pointer leads into values, so it holds only until values is next changed.
const std::string* LocalizedString::Find(std::string_view language) const {
    for (const auto& [code, text] : values)
        if (code == language) return &text;
    return nullptr;
}

std::string LocalizedString::ToString() const {
    // Presence decides, not content: an empty text in the current language is returned as ""
    // without trying English.
    if (const std::string* text = Find(Localizing::currentLanguage())) return *text;
    if (const std::string* text = Find(Localizing::defaultLanguage())) return *text;
    return "";
}

// An absent language and an empty text look the same here; HasValue tells them apart.
std::string LocalizedString::GetValue(std::string_view language) const {
    const std::string* text = Find(language);
    return text ? *text : std::string();
}

bool LocalizedString::HasValue(std::string_view language) const { return Find(language) != nullptr; }

void LocalizedString::SetValue(std::string_view language, std::string_view value) {
    for (auto& [code, text] : values) {
        if (code == language) {
            text = value;
            return;
        }
    }
    values.emplace_back(language, value);
}

}  // namespace qv
