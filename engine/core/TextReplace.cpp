// Linear replacement over a new string; the unwrapping of JSON served as a string literal.
#include "engine/core/TextReplace.h"

namespace qv {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    size_t at = text.find(from);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (; at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

std::string UnwrapEscapedJson(std::string text) {
    ReplaceAll(text, "\\n", "");
    ReplaceAll(text, "\\\"", "\"");
    ReplaceAll(text, "\"{", "{");
    ReplaceAll(text, "}\"", "}");
    return text;
}

}  // namespace qv
