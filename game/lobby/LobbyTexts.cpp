// Text helpers of the lobby screens.
#include "game/lobby/LobbyTexts.h"

#include "game/windows/PauseWindow.h"

namespace qv::LobbyTexts {

// Builds the strings shown on the lobby screens. The format is scanned once from left to right and
// the inserted argument is never rescanned, so braces inside it come out as they are.
std::string Format(std::string_view format, std::string_view argument) {
    std::string out;
    out.reserve(format.size() + argument.size());
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += argument;
            // Skips two characters; the loop's own increment passes the third.
            i += 2;
        } else if ((format[i] == '{' || format[i] == '}') && i + 1 < format.size() && format[i + 1] == format[i]) {
            // Taking the pair whole turns "{{0}}" into the literal "{0}".
            out += format[i];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string Format(std::string_view format, int argument) { return Format(format, std::to_string(argument)); }

std::string Progress(int completed, int total) { return std::to_string(completed) + "/" + std::to_string(total); }

std::string ToUpper(std::string_view text) { return PauseWindow::ToUpper(text); }

}  // namespace qv::LobbyTexts
