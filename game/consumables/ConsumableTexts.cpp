// Localized texts, numbered-argument formatting and word forms of the consumable windows.
#include "game/consumables/ConsumableTexts.h"

#include "game/localization/Strings.h"
#include "game/ui/MyUtils.h"

namespace qv::ConsumableTexts {

// Looks up texts by key, fills their numbered placeholders and picks the word form that goes with
// a count. FormatCount combines the three steps.
std::string Get(std::string_view key) {
    return Strings::Get(key).ToString();
}

std::string Format(std::string format, std::initializer_list<std::string> args) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size();) {
        if (format[i] == '{') {
            const size_t close = format.find('}', i + 1);
            // Accepts one or two digits between the braces: "{12}" has its closing brace 3 places
            // on, while "{}" and "{123}" fail and are copied as plain text.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                bool digits = true;
                size_t index = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    digits = digits && format[k] >= '0' && format[k] <= '9';
                    index = index * 10 + static_cast<size_t>(format[k] - '0');
                }
                // `index` is meaningless if a non-digit was met, so `digits` is tested first. A
                // number without a matching argument leaves the placeholder in the output.
                if (digits && index < args.size()) {
                    out += *(args.begin() + index);
                    // Continues after the brace, so braces inside an inserted argument are not
                    // expanded again.
                    i = close + 1;
                    continue;
                }
            }
        }
        out += format[i++];
    }
    return out;
}

std::string FormatKey(std::string_view key, std::initializer_list<std::string> args) {
    return Format(Get(key), args);
}

std::string Plural(std::string_view stem, int count) {
    const std::string s(stem);
    return MyUtils::GetNumericEnding(count, Get(s + "_One"), Get(s + "_Two"), Get(s + "_Five"));
}

std::string FormatCount(std::string_view key, int count, std::string_view stem) {
    const std::string n = std::to_string(count);
    const std::string word = Plural(stem, count);
    std::string format = Get(key);
    const std::string spaced = "{0} {1}";
    // Swaps the plain space for a non-breaking one so that a line break can't part the number from
    // its word. Only the first exact "{0} {1}" is changed; other layouts stay as they are.
    if (const size_t at = format.find(spaced); at != std::string::npos)
        format.replace(at, spaced.size(), "{0}\u00a0{1}");
    return Format(std::move(format), {n, word});
}

}  // namespace qv::ConsumableTexts
